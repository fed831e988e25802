/*
 * Binds dialog controls to entries of a wxFileConfig settings file. Each AddString, AddInt or
 * AddBool call stores one heap record (key, resolved type, default) in m_bindings. LoadControls
 * and SaveControls walk that list in registration order and dispatch on each control's runtime
 * class to typed Read and Write helpers, all of which put the group path set by SetGroup before
 * the key. OptionValue is a short-lived converter between text and a 32-bit integer, used when a
 * text field feeds an integer or a number must be stored as text.
 */
#include "widgets/options_config.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "core/text.h"
#include "core/wx_text.h"

// Growth step of the binding list.
enum { OPTION_BINDINGS_GROW = 10 };

// Shared, writable empty text that OptionValue points at when it owns nothing; Free recognises it
// by address and never frees it.
static char s_emptyText[1] = { '\0' };

// Saturates rather than wraps: 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
static int32_t ClampToInt32(long long n)
{
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

// ---------------------------------------------------------------------------------------------------
// OptionBinding and OptionValue

void OptionBinding_Free(OptionBinding* binding)
{
    if (binding == nullptr)
        return;
    free(binding->key);
    free(binding->defaultText);
    binding->key = nullptr;
    binding->defaultText = nullptr;
}

// Frees the key and default text, then the record itself; this is the element release function
// handed to the pointer array.
static void OptionBinding_Release(void* item)
{
    OptionBinding_Free(static_cast<OptionBinding*>(item));
    free(item);
}

OptionValue::OptionValue() : text(s_emptyText), value(0), nonZero(false) {}

void OptionValue::SetInt(int32_t n)
{
    // Any earlier text is released first, so repeated SetInt or SetString calls do not leak.
    Free();
    char buf[30];
    // Thirty bytes hold any 32-bit decimal with its sign and terminator.
    snprintf(buf, sizeof buf, "%d", static_cast<int>(n));
    char* copy = Str_Dup(buf);
    // A failed copy leaves the shared empty text, but value still holds n.
    text = copy != nullptr ? copy : s_emptyText;
    value = n;
    nonZero = n != 0;
}

void OptionValue::SetString(const char* source)
{
    Free();
    if (source == nullptr)
        source = "";
    size_t len = strlen(source);
    // Only trailing white space is cut, so "42  \n" keeps "42" while leading blanks stay in the
    // text.
    while (len > 0 && isspace(static_cast<unsigned char>(source[len - 1])))
        len--;
    char* copy = Str_NewCopyN(source, static_cast<int>(len));
    text = copy != nullptr ? copy : s_emptyText;
    // The value comes from the trimmed copy, so a failed copy yields the empty text and a value of
    // 0.
    value = Str_ToIntSafe(text);
    nonZero = value != 0;
}

void OptionValue::Free()
{
    // Only heap text is freed; the shared empty text is never passed to free.
    if (text != s_emptyText)
        free(text);
    text = s_emptyText;
}

// ---------------------------------------------------------------------------------------------------
// C_OptionsConfig

// A relative name is taken from the working directory now, so that neither the toolkit's habit of
// putting relative settings files in the home directory nor a later change of directory moves the file.
// A symbolic link is followed, so that the link stays and the file it points to gets the settings.
static wxString SettingsPath(const wxString& localFile)
{
    wxFileName name(localFile);
    name.MakeAbsolute();
    wxFileName target = name.ResolveLink();
    // When resolving gives no usable name, the absolute name is used as it is.
    return target.IsOk() ? target.GetFullPath() : name.GetFullPath();
}

C_OptionsConfig::C_OptionsConfig(const wxString& localFile, const wxString& appName, const wxString& vendorName)
    : wxFileConfig(appName, vendorName, SettingsPath(localFile), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH)
{
    // Values holding "$" or "%" are read back exactly as written instead of being expanded as
    // environment variables.
    SetExpandEnvVars(false);
    PtrArray_Init(&m_bindings, -1, OPTION_BINDINGS_GROW);
    // This is the class's own SetGroup, which builds the prefix used by every typed read and
    // write; wxFileConfig's current path is not changed by it.
    SetGroup("OPTIONS");
}

C_OptionsConfig::~C_OptionsConfig()
{
    // Each binding record is released with its key and default text; the controls are not, as they
    // belong to the dialog. wxFileConfig's destructor then writes the file.
    PtrArray_DestroyWith(&m_bindings, OptionBinding_Release);
}

bool C_OptionsConfig::AddBinding(const char* key, wxWindow* control, int type, int ownType,
                                 const char* defaultText, int32_t defaultInt, bool defaultBool)
{
    if (key == nullptr)
        return false;
    // calloc zeroes the record, so defaultText stays null for non-string bindings and freeing it
    // later does nothing.
    OptionBinding* binding = static_cast<OptionBinding*>(calloc(1, sizeof(OptionBinding)));
    if (binding == nullptr)
        return false;
    binding->control = control;
    // OPTION_TYPE_OWN resolves to the calling Add's type; any other type is kept as given, so the
    // stored type may differ from the type the default was given for.
    binding->type = type == OPTION_TYPE_OWN ? ownType : type;
    binding->key = Str_Dup(key);
    bool ok = binding->key != nullptr;
    if (ok && ownType == OPTION_TYPE_STRING) {
        binding->defaultText = Str_Dup(defaultText);
        ok = binding->defaultText != nullptr;
    }
    // Defaults follow the Add's own type, not the stored one, so only the default matching ownType
    // can be non-zero.
    binding->defaultInt = ownType == OPTION_TYPE_INT ? defaultInt : 0;
    binding->defaultBool = ownType == OPTION_TYPE_BOOL && defaultBool ? 1 : 0;
    if (ok)
        ok = PtrArray_Add(&m_bindings, binding) == PTRARRAY_OK;
    // On any failure the partly built record is released here, so nothing is kept.
    if (!ok)
        OptionBinding_Release(binding);
    return ok;
}

bool C_OptionsConfig::AddString(const char* key, wxWindow* control, const char* defaultText, int type)
{
    return AddBinding(key, control, type, OPTION_TYPE_STRING, defaultText, 0, false);
}

bool C_OptionsConfig::AddInt(const char* key, wxWindow* control, int defaultValue, int type)
{
    return AddBinding(key, control, type, OPTION_TYPE_INT, nullptr, defaultValue, false);
}

bool C_OptionsConfig::AddInt(const char* key, wxWindow* control, unsigned int defaultValue, int type)
{
    // An unsigned default above 2147483647 is clamped rather than turned negative.
    return AddBinding(key, control, type, OPTION_TYPE_INT, nullptr, ClampToInt32(defaultValue), false);
}

bool C_OptionsConfig::AddInt(const char* key, wxWindow* control, long defaultValue, int type)
{
    return AddBinding(key, control, type, OPTION_TYPE_INT, nullptr, ClampToInt32(defaultValue), false);
}

bool C_OptionsConfig::AddBool(const char* key, wxWindow* control, bool defaultValue, int type)
{
    return AddBinding(key, control, type, OPTION_TYPE_BOOL, nullptr, 0, defaultValue);
}

int C_OptionsConfig::GetCount() const
{
    return PtrArray_Count(&m_bindings);
}

void C_OptionsConfig::SetGroup(const wxString& name)
{
    // "OPTIONS  " becomes the name "OPTIONS" and the prefix "/OPTIONS/"; an empty name gives the
    // prefix "//".
    m_groupName = name;
    m_groupName.Trim(true);
    m_groupPath = "/" + m_groupName + "/";
}

wxString C_OptionsConfig::GetGroup() const
{
    return m_groupName;
}

// --- typed access ---

wxString C_OptionsConfig::ReadString(const wxString& key, const wxString& defaultValue)
{
    return Read(m_groupPath + key, defaultValue);
}

long C_OptionsConfig::ReadInt(const wxString& key, long defaultValue)
{
    long value = defaultValue;
    // Read fails for a missing entry or for text that is no number, and the default is used; the
    // clamp that follows applies to the default as well.
    if (!Read(m_groupPath + key, &value))
        value = defaultValue;
    return ClampToInt32(value);
}

// Any integer other than 0 is true. Read as an integer rather than through the toolkit's boolean
// read, which reports every value but 0 and 1 in a log box.
bool C_OptionsConfig::ReadBool(const wxString& key, bool defaultValue)
{
    // A stored "2" or "-1" reads as true; text that is no number gives the default.
    return ReadInt(key, defaultValue ? 1 : 0) != 0;
}

bool C_OptionsConfig::WriteString(const wxString& key, const wxString& value)
{
    return Write(m_groupPath + key, value);
}

bool C_OptionsConfig::WriteInt(const wxString& key, long value)
{
    return Write(m_groupPath + key, value);
}

bool C_OptionsConfig::WriteBool(const wxString& key, bool value)
{
    return Write(m_groupPath + key, value);
}

// --- one control ---

void C_OptionsConfig::LoadTextCtrl(const wxString& key, const wxString& defaultText, wxTextCtrl* text)
{
    text->SetValue(ReadString(key, defaultText));
}

void C_OptionsConfig::LoadCheckBox(const wxString& key, bool defaultValue, wxCheckBox* check)
{
    check->SetValue(ReadBool(key, defaultValue));
}

void C_OptionsConfig::LoadRadioButton(const wxString& key, bool defaultValue, wxRadioButton* radio)
{
    radio->SetValue(ReadBool(key, defaultValue));
}

// Clamps n to 0..count-1.
static int ClampIndex(long n, int count)
{
    // Callers make sure count is at least 1, so the result is always a valid index: with 5 rows, 7
    // gives 4 and -3 gives 0.
    if (n < 0)
        return 0;
    if (n >= count)
        return count - 1;
    return static_cast<int>(n);
}

static void PlaceGridCursor(wxGrid* grid, long row)
{
    // Without rows or columns there is no cell to put the cursor on.
    if (grid->GetNumberRows() < 1 || grid->GetNumberCols() < 1)
        return;
    int r = ClampIndex(row, grid->GetNumberRows());
    // The cursor goes to column 0 of the row, and the grid scrolls so that cell is shown.
    grid->SetGridCursor(r, 0);
    grid->MakeCellVisible(r, 0);
}

static void SelectNotebookPage(wxNotebook* notebook, long page)
{
    if (notebook->GetPageCount() < 1)
        return;
    notebook->SetSelection(static_cast<size_t>(ClampIndex(page, static_cast<int>(notebook->GetPageCount()))));
}

void C_OptionsConfig::LoadGridRow(const wxString& key, int defaultRow, wxGrid* grid)
{
    // A stored row beyond the grid's current size is clamped, not rejected.
    PlaceGridCursor(grid, ReadInt(key, defaultRow));
}

void C_OptionsConfig::LoadNotebookPage(const wxString& key, int defaultPage, wxNotebook* notebook)
{
    SelectNotebookPage(notebook, ReadInt(key, defaultPage));
}

void C_OptionsConfig::SaveTextCtrl(const wxString& key, wxTextCtrl* text)
{
    WriteString(key, text->GetValue());
}

void C_OptionsConfig::SaveCheckBox(const wxString& key, wxCheckBox* check)
{
    WriteBool(key, check->GetValue());
}

void C_OptionsConfig::SaveRadioButton(const wxString& key, wxRadioButton* radio)
{
    WriteBool(key, radio->GetValue());
}

void C_OptionsConfig::SaveGridRow(const wxString& key, wxGrid* grid)
{
    WriteInt(key, grid->GetGridCursorRow());
}

void C_OptionsConfig::SaveNotebookPage(const wxString& key, wxNotebook* notebook)
{
    // A notebook with no selection stores wxNOT_FOUND (-1), which loading clamps back to page 0.
    WriteInt(key, notebook->GetSelection());
}

// --- the whole dialog ---

void C_OptionsConfig::LoadControls()
{
    // Controls are filled in registration order, so a control registered twice is filled twice and
    // the later binding wins.
    for (int i = 0; i < PtrArray_Count(&m_bindings); i++)
        LoadBinding(static_cast<const OptionBinding*>(PtrArray_Get(&m_bindings, i)));
}

void C_OptionsConfig::SaveControls()
{
    for (int i = 0; i < PtrArray_Count(&m_bindings); i++)
        SaveBinding(static_cast<const OptionBinding*>(PtrArray_Get(&m_bindings, i)));
}

// The integer default of a binding: its own for integer bindings, the leading number of the default
// text for string bindings.
static int32_t DefaultInt(const OptionBinding* b)
{
    // A default text "3 rows" gives 3 for a check box, radio button, grid or notebook bound as a
    // string.
    return b->type == OPTION_TYPE_STRING ? Str_ToIntSafe(b->defaultText) : b->defaultInt;
}

void C_OptionsConfig::LoadBinding(const OptionBinding* b)
{
    if (b->type < OPTION_TYPE_STRING || b->type > OPTION_TYPE_BOOL)
        return;
    wxString key = Text_ToWx(b->key);
    // The control's runtime class picks the loader. The tested classes are distinct, so at most
    // one branch matches, and a control of any other class is left alone.
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(b->control)) {
        // An integer binding reads through ReadInt, so a stored non-number shows the default; a
        // boolean binding shows the stored text itself, defaulting to "1" or "0".
        if (b->type == OPTION_TYPE_STRING)
            LoadTextCtrl(key, Text_ToWx(b->defaultText), text);
        else if (b->type == OPTION_TYPE_INT)
            text->SetValue(wxString::Format("%ld", ReadInt(key, b->defaultInt)));
        else
            LoadTextCtrl(key, b->defaultBool ? "1" : "0", text);
    } else if (wxCheckBox* check = dynamic_cast<wxCheckBox*>(b->control)) {
        // String and integer bindings give a check box the truth of their default: non-zero means
        // checked.
        bool def = b->type == OPTION_TYPE_BOOL ? b->defaultBool != 0 : DefaultInt(b) != 0;
        LoadCheckBox(key, def, check);
    } else if (wxRadioButton* radio = dynamic_cast<wxRadioButton*>(b->control)) {
        bool def = b->type == OPTION_TYPE_BOOL ? b->defaultBool != 0 : DefaultInt(b) != 0;
        LoadRadioButton(key, def, radio);
    } else if (wxGrid* grid = dynamic_cast<wxGrid*>(b->control)) {
        // A boolean binding cannot name a row: it always puts the cursor on the first one.
        if (b->type == OPTION_TYPE_BOOL)
            PlaceGridCursor(grid, 0);
        else
            LoadGridRow(key, DefaultInt(b), grid);
    } else if (wxNotebook* notebook = dynamic_cast<wxNotebook*>(b->control)) {
        if (b->type == OPTION_TYPE_BOOL)
            SelectNotebookPage(notebook, 0);
        else
            LoadNotebookPage(key, DefaultInt(b), notebook);
    }
}

// Writes an integer in the binding's type: as its decimal text, as the integer, or as value != 0.
void C_OptionsConfig::SaveBinding(const OptionBinding* b)
{
    if (b->type < OPTION_TYPE_STRING || b->type > OPTION_TYPE_BOOL)
        return;
    wxString key = Text_ToWx(b->key);
    // n gathers the control's state as one integer before it is written in the binding's type.
    long n;
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(b->control)) {
        if (b->type == OPTION_TYPE_STRING) {
            SaveTextCtrl(key, text);
            return;
        }
        // An integer or boolean binding writes the text's leading number: " 42 px" gives 42, and
        // text without digits gives 0.
        OptionValue value;
        value.SetString(Text_FromWx(text->GetValue()).c_str());
        n = value.value;
        // OptionValue has no destructor, so its text is freed here by hand.
        value.Free();
    } else if (wxCheckBox* check = dynamic_cast<wxCheckBox*>(b->control)) {
        n = check->GetValue() ? 1 : 0;
    } else if (wxGrid* grid = dynamic_cast<wxGrid*>(b->control)) {
        n = grid->GetGridCursorRow();
    } else if (wxNotebook* notebook = dynamic_cast<wxNotebook*>(b->control)) {
        n = notebook->GetSelection();
    } else if (wxRadioButton* radio = dynamic_cast<wxRadioButton*>(b->control)) {
        n = radio->GetValue() ? 1 : 0;
    } else {
        return;
    }
    // Only a control other than a text field reaches here with a string type, so a checked box
    // bound as a string stores "1".
    if (b->type == OPTION_TYPE_STRING) {
        OptionValue value;
        value.SetInt(ClampToInt32(n));
        WriteString(key, Text_ToWx(value.text));
        value.Free();
    } else if (b->type == OPTION_TYPE_INT) {
        WriteInt(key, n);
    } else {
        // Any non-zero state is true, so a grid cursor on row 3 bound as a boolean stores true.
        WriteBool(key, n != 0);
    }
}
