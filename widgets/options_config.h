// The options settings binder: a settings file that knows which dialog control shows which setting. The
// owner registers each control once with a key, a value type and a default, then fills the whole dialog
// from the file with LoadControls and writes it back with SaveControls. Every key lives in one group.
#pragma once

#include <cstdint>
#include <wx/fileconf.h>
#include <wx/string.h>

#include "core/ptr_array.h"

class wxCheckBox;
class wxGrid;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;
class wxWindow;

// Value types of a binding. OPTION_TYPE_OWN, given to an Add operation, stands for that operation's own
// type; a stored binding holds 1, 2 or 3, or what the owner gave if it was none of these (such a
// binding stays registered but is neither loaded nor saved).
enum {
    OPTION_TYPE_STRING = 1, // stored as text
    OPTION_TYPE_INT = 2,    // stored as a decimal integer
    OPTION_TYPE_BOOL = 3,   // stored as 1 or 0
    OPTION_TYPE_OWN = 4
};

// One registered control. C heap; the binder owns it.
struct OptionBinding {
    wxWindow* control;  // the bound control, not owned
    char* key;          // C heap copy of the key
    int type;           // OPTION_TYPE_*
    char* defaultText;  // C heap copy of the default (string bindings), else null
    int32_t defaultInt; // default of integer bindings, else 0
    uint8_t defaultBool; // default of boolean bindings, else 0
};

// Frees the binding's key and default text (not the record); a null binding does nothing.
void OptionBinding_Free(OptionBinding* binding);

// A value in its two forms while it is converted; never stored. Free() releases the text.
struct OptionValue {
    char* text;   // C heap text of the value, or a shared "" when a copy could not be made
    int32_t value; // the integer value
    bool nonZero;  // value != 0

    OptionValue();
    void SetInt(int32_t n);         // value n, text n in decimal
    // Text: a copy without trailing white space; value: the leading decimal integer (blanks and a sign
    // before the digits allowed), clamped to 32 bits, 0 when there is none. A null text counts as "".
    void SetString(const char* source);
    void Free();
};

class C_OptionsConfig : public wxFileConfig {
public:
    // Opens the settings file at exactly this path (a relative one from the current working directory,
    // never from the home directory; no environment variables are expanded in it or in its values)
    // and selects the group "OPTIONS". The file is written when the object is destroyed.
    C_OptionsConfig(const wxString& localFile, const wxString& appName, const wxString& vendorName);
    ~C_OptionsConfig() override;

    // --- registering controls (false, and nothing kept, for a null key or default text, or when
    // memory runs out) ---
    bool AddString(const char* key, wxWindow* control, const char* defaultText, int type);
    bool AddInt(const char* key, wxWindow* control, int defaultValue, int type);
    // The defaults of these two are clamped to the 32-bit signed range.
    bool AddInt(const char* key, wxWindow* control, unsigned int defaultValue, int type);
    bool AddInt(const char* key, wxWindow* control, long defaultValue, int type);
    bool AddBool(const char* key, wxWindow* control, bool defaultValue, int type);
    int GetCount() const;

    // --- the whole dialog ---
    // Fills every bound text field, check box, radio button, grid (cursor row) and notebook (page)
    // from the file; a missing entry gives the binding's default. The file is not changed.
    void LoadControls();
    // Writes every bound control's state to the file (on disk at destruction or Flush).
    void SaveControls();

    // --- group: trailing white space is removed from the name ---
    void SetGroup(const wxString& name);
    wxString GetGroup() const;

    // --- typed access to "/<group>/<key>"; reads answer the default when the entry is missing (the
    // integer reads also when it is no number) and clamp integers to 32 bits; writes answer the
    // toolkit's success flag ---
    wxString ReadString(const wxString& key, const wxString& defaultValue);
    long ReadInt(const wxString& key, long defaultValue);
    bool ReadBool(const wxString& key, bool defaultValue);
    bool WriteString(const wxString& key, const wxString& value);
    bool WriteInt(const wxString& key, long value);
    bool WriteBool(const wxString& key, bool value);

    // --- one control ---
    void LoadTextCtrl(const wxString& key, const wxString& defaultText, wxTextCtrl* text);
    void LoadCheckBox(const wxString& key, bool defaultValue, wxCheckBox* check);
    void LoadRadioButton(const wxString& key, bool defaultValue, wxRadioButton* radio);
    // Rows and pages are clamped to what the control holds; a grid without rows or columns and a
    // notebook without pages are left alone.
    void LoadGridRow(const wxString& key, int defaultRow, wxGrid* grid);
    void LoadNotebookPage(const wxString& key, int defaultPage, wxNotebook* notebook);
    void SaveTextCtrl(const wxString& key, wxTextCtrl* text);
    void SaveCheckBox(const wxString& key, wxCheckBox* check);
    void SaveRadioButton(const wxString& key, wxRadioButton* radio);
    void SaveGridRow(const wxString& key, wxGrid* grid);
    void SaveNotebookPage(const wxString& key, wxNotebook* notebook);

    wxString m_groupPath; // "/" + group name + "/": put before every key
    wxString m_groupName; // the group name
    PtrArray m_bindings;  // of OptionBinding*, in registration order; owns them

private:
    bool AddBinding(const char* key, wxWindow* control, int type, int ownType, const char* defaultText,
                    int32_t defaultInt, bool defaultBool);
    void LoadBinding(const OptionBinding* binding);
    void SaveBinding(const OptionBinding* binding);
};
