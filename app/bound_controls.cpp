#include "app/bound_controls.h"

#include "app/main_frame.h"
#include "config/cli_msg.h"
#include "config/show_filter.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_table.h"
#include "config/pack_document.h"
#include "core/line_sink.h"
#include "core/wx_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(C_VantrelTextCtrl, wxTextCtrl);
wxIMPLEMENT_DYNAMIC_CLASS(C_VantrelSpinCtrl, wxSpinCtrl);
wxIMPLEMENT_DYNAMIC_CLASS(C_VantrelCheckBox, wxCheckBox);
wxIMPLEMENT_DYNAMIC_CLASS(C_VantrelGrid, wxGrid);

namespace {

enum { STATUS_TEXT_MAX = 1023 };

ConfigTreeNode* GroupMember(ConfigTreeNode* master, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&master->groupMembers, i));
}

// The node's value of instance 0 read as a decimal number.
int32_t FirstValue(ConfigTreeNode* node)
{
    return cli_atoi(cli_node_text(node, 0));
}

// A table whose rows its handler owns: its value box shows row 0 read as a number and is no value of
// its own, so it never writes a row and never counts as a change.
bool IsTableNode(ConfigTreeNode* node)
{
    return node->valueType == KEYTYPE_NONE;
}

// The standard integer conversion: leading blanks and a sign, digits up to the first other character,
// 0 without digits.
int ReadDecimal(const char* text)
{
    return static_cast<int>(strtol(text, nullptr, 10));
}

int ValueType(ConfigTreeNode* node)
{
    if (cli_node_kind(node) == CLI_KIND_KEY && cli_key_valid(node->keyIndex))
        return g_keyTable[node->keyIndex].type;
    return node->valueType;
}

// A password is never shown on the console or the status line, not even a refused one.
std::string Shown(ConfigTreeNode* node, const std::string& text)
{
    return ValueType(node) == KEYTYPE_PASS ? std::string("********") : text;
}

// Stores one instance of the node from a control's text. Answers "" when the value layer took it, or
// when it refused a text that is the stored one anyway (a value the layer shows but would not take
// back, which no edit has touched); otherwise why the text was refused, with the store unchanged. A
// text longer than a text key holds is refused here, before the store would cut it.
std::string StoreText(ConfigTreeNode* node, int instance, const std::string& text)
{
    int type = ValueType(node);
    int width = cli_node_width(node);
    if ((type == KEYTYPE_STR || type == KEYTYPE_PASS) && width > 0 && text.size() > static_cast<size_t>(width)) {
        char reason[64];
        snprintf(reason, sizeof reason, "longer than %d bytes", width);
        return reason;
    }
    // g_cliError keeps the last refusal's id: it is put back unless this text brought a new one.
    int32_t previous = g_cliError;
    g_cliError = 0;
    bool stored = cli_node_set_text(node, instance, text.c_str()) != 0;
    int32_t error = g_cliError;
    if (error == 0)
        g_cliError = previous;
    if (stored || text == cli_node_text(node, instance))
        return "";
    if (error == 0)
        return "not a value this option takes";
    std::string reason = cli_msg_text(error);
    if (error == CLI_MSG_OUT_OF_RANGE && cli_node_kind(node) == CLI_KIND_KEY &&
        cli_key_valid(node->keyIndex) && g_keyTable[node->keyIndex].hasRange != 0) {
        char range[64];
        snprintf(range, sizeof range, " (%d - %d)", g_keyTable[node->keyIndex].minValue,
                 g_keyTable[node->keyIndex].maxValue);
        reason += range;
    }
    return reason;
}

// Names a refused text and the value the option keeps: on the console, and as the plain text that the
// status line shows (answered). A grid cell is named by its row.
std::string ReportRefusal(ConfigTreeNode* node, int row, const std::string& text, const std::string& reason)
{
    std::string where = Page_GetItemPath(node);
    if (row >= 0)
        where += " row " + std::to_string(row);
    std::string kept = Shown(node, cli_node_text(node, row >= 0 ? row : 0));
    std::string typed = Shown(node, text);
    Console_PrintfTimestamped("$r%s$< [%s] refused: %s; it keeps [$y%s$<]\n", Console_Literal(where.c_str()).c_str(),
                              Console_Literal(typed.c_str()).c_str(), Console_Literal(reason.c_str()).c_str(),
                              Console_Literal(kept.c_str()).c_str());
    return where + " [" + typed + "] refused: " + reason + "; it keeps [" + kept + "]";
}

// Stores a text for one instance; a refusal is reported and told to the owner. Answers the status text
// of the refusal, "" when the text was taken.
std::string StoreReported(C_VantrelItem& item, ConfigTreeNode* node, int row, const std::string& text)
{
    std::string reason = StoreText(node, row >= 0 ? row : 0, text);
    if (reason.empty())
        return "";
    std::string status = ReportRefusal(node, row, text, reason);
    if (item.m_owner != nullptr)
        item.m_owner->NoteRefusal(status);
    return status;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Bound editor

C_BoundEditor::~C_BoundEditor() = default;

void C_BoundEditor::BindFocusStatus(wxWindow* window)
{
    if (window == nullptr)
        return;
    window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        ShowFocusStatus();
        event.Skip();
    });
}

void C_BoundEditor::SetUpItem(int kind, int id, bool isEditor)
{
    m_item.m_kind = kind;
    m_item.m_controlId = id;
    Window()->SetToolTip(Text_ToWx(m_item.m_tooltip));
    if (isEditor && m_item.m_owner != nullptr)
        m_item.m_owner->m_pages.SetEditor(m_item.m_node, Window());
}

C_BoundEditor* Bound_Of(wxWindow* window)
{
    return dynamic_cast<C_BoundEditor*>(window);
}

wxColour Item_RefusedTextColour()
{
    return wxColour(0xCC, 0x00, 0x00);
}

wxColour Item_RefusedBackgroundColour()
{
    return wxColour(0xFF, 0xE0, 0xE0);
}

// ---------------------------------------------------------------------------------------------------
// Item record

C_VantrelItem::C_VantrelItem()
    : m_owner(nullptr), m_node(nullptr), m_kind(ITEM_TEXT), m_intValue(0), m_boolValue(0), m_controlId(0)
{
}

C_VantrelItem::C_VantrelItem(C_VantrelFrame* owner, ConfigTreeNode* node)
    : m_owner(owner), m_node(node), m_kind(ITEM_TEXT), m_intValue(0), m_boolValue(0), m_controlId(0)
{
    // Names as the owner's pages show them (aliases, as at the start, without an owner).
    bool aliases = owner == nullptr || owner->m_view.aliasNames;
    if (node != nullptr && node->groupMaster == node && PtrArray_Count(&node->groupMembers) >= 2) {
        m_statusText = "Table: ";
        for (int i = 0; i < PtrArray_Count(&node->groupMembers); i++) {
            ConfigTreeNode* member = GroupMember(node, i);
            if (i > 0) {
                m_tooltip += "\n";
                m_statusText += " | ";
            }
            m_tooltip += Page_GetDisplayName(member, aliases);
            m_tooltip += ": ";
            m_tooltip += cli_node_description(member);
            m_statusText += cli_node_description(member);
        }
        return;
    }
    m_tooltip = GetHint(node);
    m_statusText = std::string(Page_GetDisplayName(node, aliases)) + ": " + m_tooltip;
}

C_VantrelItem::~C_VantrelItem() = default;

std::string C_VantrelItem::GetHint(ConfigTreeNode* node)
{
    std::string hint = cli_node_description(node);
    if (cli_node_kind(node) == CLI_KIND_KEY && cli_key_valid(node->keyIndex)) {
        const KeyInfoRow& row = g_keyTable[node->keyIndex];
        if (row.hasRange != 0) {
            char range[64];
            snprintf(range, sizeof range, " (%d - %d)", row.minValue, row.maxValue);
            hint += range;
        }
    }
    return hint;
}

void C_VantrelItem::ShowStatus()
{
    if (m_owner != nullptr && !m_owner->m_pagesBusy && m_owner->GetStatusBar() != nullptr)
        m_owner->SetStatusText(Text_ToWx(m_refusal.empty() ? m_statusText : m_refusal), 0);
}

void C_VantrelItem::ShowStatusF(const char* format, ...)
{
    char buffer[STATUS_TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (m_owner != nullptr && !m_owner->m_pagesBusy && m_owner->GetStatusBar() != nullptr)
        m_owner->SetStatusText(Text_ToWx(buffer), 0);
}

// ---------------------------------------------------------------------------------------------------
// Text field

C_VantrelTextCtrl::C_VantrelTextCtrl()
{
    m_item.m_kind = ITEM_TEXT;
}

C_VantrelTextCtrl::C_VantrelTextCtrl(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                                     const wxString& value, const wxPoint& pos, const wxSize& size)
    // A password key's value is never shown in the clear on screen.
    : C_BoundControl<wxTextCtrl>(parent, wxID_ANY, value, pos, size,
                                 node != nullptr && node->valueType == KEYTYPE_PASS ? wxTE_PASSWORD : 0,
                                 wxDefaultValidator, "text")
{
    m_item = C_VantrelItem(owner, node);
    SetUpItem(ITEM_TEXT, id, true);
    m_item.m_textValue = Text_FromWx(value);
    // The field takes no more characters than its option holds: nothing typed is cut off unseen.
    int width = node != nullptr ? cli_node_width(node) : 0;
    if (width > 0)
        SetMaxLength(static_cast<unsigned long>(width));
    BindStatusEvents();
    Bind(wxEVT_TEXT, &C_VantrelTextCtrl::OnTextChanged, this);
}

C_VantrelTextCtrl::~C_VantrelTextCtrl() = default;

void C_VantrelTextCtrl::MarkRefused(const std::string& reason)
{
    m_item.m_refusal = reason;
    SetForegroundColour(Item_RefusedTextColour());
    SetBackgroundColour(Item_RefusedBackgroundColour());
    Refresh();
}

void C_VantrelTextCtrl::ClearRefused()
{
    if (!IsRefused())
        return;
    m_item.m_refusal.clear();
    SetForegroundColour(wxNullColour);
    SetBackgroundColour(wxNullColour);
    Refresh();
}

void C_VantrelTextCtrl::OnTextChanged(wxCommandEvent& event)
{
    ClearRefused();
    event.Skip();
}

void C_VantrelTextCtrl::Snapshot()
{
    m_item.m_textValue = Text_FromWx(GetValue());
}

void C_VantrelTextCtrl::Store()
{
    // A refused text leaves the store as it was; the field keeps it, marked, and the console says which
    // value the option keeps.
    std::string value = Text_FromWx(GetValue());
    std::string status = StoreReported(m_item, m_item.m_node, -1, value);
    if (status.empty())
        ClearRefused();
    else
        MarkRefused(status);
    m_item.m_textValue = value;
}

bool C_VantrelTextCtrl::Differs()
{
    return Text_FromWx(GetValue()) != cli_node_text(m_item.m_node, 0);
}

// ---------------------------------------------------------------------------------------------------
// Spin field

C_VantrelSpinCtrl::C_VantrelSpinCtrl()
{
    m_item.m_kind = ITEM_SPIN;
}

C_VantrelSpinCtrl::C_VantrelSpinCtrl(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                                     const wxString& value, const wxPoint& pos, const wxSize& size, int min,
                                     int max)
    : C_BoundControl<wxSpinCtrl>(parent, wxID_ANY, value, pos, size, wxSP_ARROW_KEYS | wxTAB_TRAVERSAL, min,
                                 max, 0, "wxSpinCtrl")
{
    m_item = C_VantrelItem(owner, node);
    SetUpItem(ITEM_SPIN, id, true);
    m_item.m_intValue = cli_atoi(Text_FromWx(value).c_str());
    BindStatusEvents();
}

C_VantrelSpinCtrl::~C_VantrelSpinCtrl() = default;

void C_VantrelSpinCtrl::Snapshot()
{
    m_item.m_intValue = GetValue();
}

void C_VantrelSpinCtrl::Store()
{
    StoreReported(m_item, m_item.m_node, -1, std::to_string(GetValue()));
    m_item.m_intValue = GetValue();
}

bool C_VantrelSpinCtrl::Differs()
{
    return ReadDecimal(cli_node_text(m_item.m_node, 0)) != GetValue();
}

// ---------------------------------------------------------------------------------------------------
// Check box

const char ITEM_TABLE_ROWS_HINT[] = "The rows of this table are not edited here: they come from CLI text "
                                    "(-cli2profile) or from a profile, opened or imported.";

C_VantrelCheckBox::C_VantrelCheckBox() : m_isValueBox(0)
{
    m_item.m_kind = ITEM_CHECK;
}

C_VantrelCheckBox::C_VantrelCheckBox(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                                     const wxString& label, const wxPoint& pos, const wxSize& size,
                                     bool isValueBox)
    : C_BoundControl<wxCheckBox>(parent, wxID_ANY, label, pos, size, wxTAB_TRAVERSAL, wxDefaultValidator,
                                 "check"),
      m_isValueBox(isValueBox ? 1 : 0)
{
    m_item = C_VantrelItem(owner, node);
    bool table = isValueBox && node != nullptr && IsTableNode(node);
    if (isValueBox) {
        bool state = node != nullptr && FirstValue(node) != 0;
        SetValue(state);
        m_item.m_boolValue = state ? 1 : 0;
    }
    if (table)
        m_item.m_tooltip += std::string(m_item.m_tooltip.empty() ? "" : "\n") + ITEM_TABLE_ROWS_HINT;
    SetUpItem(ITEM_CHECK, id, isValueBox);
    BindStatusEvents();
    // A table's value box stands for no value of its own, so it is shown as an editor that cannot edit;
    // the selection box beside it still selects the table.
    if (table)
        Disable();
}

C_VantrelCheckBox::~C_VantrelCheckBox() = default;

bool C_VantrelCheckBox::IsModified() const
{
    return (m_item.m_boolValue != 0) != GetValue();
}

void C_VantrelCheckBox::Snapshot()
{
    m_item.m_boolValue = GetValue() ? 1 : 0;
}

void C_VantrelCheckBox::Store()
{
    ConfigTreeNode* node = m_item.m_node;
    bool ticked = GetValue();
    if (m_isValueBox == 0)
        StoreSelection(node);
    else if (node != nullptr && !IsTableNode(node))
        cli_node_set_text(node, 0, ticked ? "1" : "0");
    m_item.m_boolValue = ticked ? 1 : 0;
}

void C_VantrelCheckBox::StoreSelection(ConfigTreeNode* node)
{
    if (node == nullptr || m_item.m_owner == nullptr)
        return;
    if (cli_node_kind(node) == CLI_KIND_KEY || IsModified())
        PackDocument_SelectNode(&m_item.m_owner->m_doc, node, GetValue());
}

bool C_VantrelCheckBox::Differs()
{
    if (m_isValueBox == 0)
        return IsModified();
    ConfigTreeNode* node = m_item.m_node;
    return node != nullptr && !IsTableNode(node) && (ReadDecimal(cli_node_text(node, 0)) != 0) != GetValue();
}

// ---------------------------------------------------------------------------------------------------
// Grid

C_VantrelGrid::C_VantrelGrid()
{
    m_item.m_kind = ITEM_GRID;
}

C_VantrelGrid::C_VantrelGrid(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                             const wxPoint& pos, const wxSize& size)
    : C_BoundControl<wxGrid>(parent, wxID_ANY, pos, size, wxWANTS_CHARS | wxTAB_TRAVERSAL, "panel")
{
    m_item = C_VantrelItem(owner, node);
    DisableDragRowSize();
    SetUpItem(ITEM_GRID, id, true);
    Bind(wxEVT_GRID_SELECT_CELL, &C_VantrelGrid::OnSelectCell, this);
    // Focus arrives at the grid's cell window, by click or by Tab.
    BindFocusStatus(this);
    BindFocusStatus(GetGridWindow());
}

C_VantrelGrid::~C_VantrelGrid() = default;

void C_VantrelGrid::ShowFocusStatus()
{
    ShowColumnStatus(GetGridCursorCol());
}

void C_VantrelGrid::OnSelectCell(wxGridEvent& event)
{
    ShowColumnStatus(event.GetCol());
    event.Skip();
    ForceRefresh();
}

void C_VantrelGrid::ShowColumnStatus(int column)
{
    ConfigTreeNode* master = m_item.m_node;
    if (master == nullptr || column < 0 || column >= PtrArray_Count(&master->groupMembers))
        return;
    ConfigTreeNode* member = GroupMember(master, column);
    if (member == nullptr)
        return;
    m_item.ShowStatusF("%s: %s", cli_node_name(member), C_VantrelItem::GetHint(member).c_str());
}

std::string C_VantrelGrid::GetCellValueSafe(int row, int column)
{
    if (GetTable() == nullptr || row < 0 || column < 0 || row >= GetNumberRows() || column >= GetNumberCols())
        return "";
    return Text_FromWx(GetCellValue(row, column));
}

void C_VantrelGrid::MarkCellRefused(int row, int column, bool refused)
{
    if (GetTable() == nullptr || row < 0 || column < 0 || row >= GetNumberRows() || column >= GetNumberCols())
        return;
    wxColour colour = refused ? Item_RefusedTextColour() : GetDefaultCellTextColour();
    if (GetCellTextColour(row, column) != colour) {
        SetCellTextColour(row, column, colour);
        RefreshBlock(row, column, row, column);
    }
}

void C_VantrelGrid::NudgeCursor()
{
    if (!IsShown() || GetTable() == nullptr)
        return;
    int row = GetGridCursorRow();
    int column = GetGridCursorCol();
    if (row < 0 || column < 0)
        return; // no cursor yet: no edit can be in progress
    if (row + 1 < GetNumberRows()) {
        MoveCursorDown(false);
        MoveCursorUp(false);
    }
    if (column + 1 < GetNumberCols()) {
        MoveCursorRight(false);
        MoveCursorLeft(false);
    }
}

void C_VantrelGrid::Commit()
{
    if (IsCellEditControlEnabled()) {
        SaveEditControlValue();
        HideCellEditControl();
        DisableCellEditControl();
    }
    NudgeCursor();
}

void C_VantrelGrid::Snapshot()
{
    NudgeCursor();
}

bool C_VantrelGrid::ForEachMemberCell(const std::function<bool(ConfigTreeNode*, int, int)>& visit)
{
    ConfigTreeNode* master = m_item.m_node;
    if (master == nullptr)
        return true;
    Commit();
    for (int i = 0; i < PtrArray_Count(&master->groupMembers); i++) {
        ConfigTreeNode* member = GroupMember(master, i);
        if (member == nullptr)
            continue;
        for (int r = 0; r < cli_node_count(member); r++) {
            if (!visit(member, r, i))
                return false;
        }
    }
    return true;
}

void C_VantrelGrid::Store()
{
    ForEachMemberCell([this](ConfigTreeNode* member, int row, int column) {
        std::string cell = GetCellValueSafe(row, column);
        MarkCellRefused(row, column, !StoreReported(m_item, member, row, cell).empty());
        return true;
    });
}

bool C_VantrelGrid::Differs()
{
    return !ForEachMemberCell([this](ConfigTreeNode* member, int row, int column) {
        return GetCellValueSafe(row, column) == cli_node_text(member, row);
    });
}
