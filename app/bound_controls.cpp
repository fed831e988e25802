#include "app/bound_controls.h"

#include "app/main_frame.h"
#include "config/show_filter.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_table.h"
#include "core/wx_text.h"

#include <cstdarg>
#include <cstdio>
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

// The item's kind and control number, the control's tooltip, and the control as the node's editor.
void SetUpItem(C_VantrelItem& item, int kind, int id, wxWindow* control, bool isEditor)
{
    item.m_kind = kind;
    item.m_controlId = id;
    control->SetToolTip(Text_ToWx(item.m_tooltip));
    if (isEditor && item.m_node != nullptr)
        item.m_node->editor = control;
}

// A click, and the focus however it arrives (click, Tab or SetFocus), show the status text.
template <class Control>
void BindStatusEvents(Control* control)
{
    control->Bind(wxEVT_LEFT_DOWN, &Control::OnLeftDown, control);
    control->Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent& event) {
        control->m_item.ShowStatus();
        event.Skip();
    });
}

} // namespace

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
    if (node != nullptr && node->groupMaster == node && PtrArray_Count(&node->groupMembers) >= 2) {
        m_statusText = "Table: ";
        for (int i = 0; i < PtrArray_Count(&node->groupMembers); i++) {
            ConfigTreeNode* member = GroupMember(node, i);
            if (i > 0) {
                m_tooltip += "\n";
                m_statusText += " | ";
            }
            m_tooltip += Page_GetDisplayName(member, g_showAliasNames);
            m_tooltip += ": ";
            m_tooltip += cli_node_description(member);
            m_statusText += cli_node_description(member);
        }
        return;
    }
    m_tooltip = GetHint(node);
    m_statusText = std::string(Page_GetDisplayName(node, g_showAliasNames)) + ": " + m_tooltip;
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
    : wxTextCtrl(parent, wxID_ANY, value, pos, size,
                 node != nullptr && node->valueType == KEYTYPE_PASS ? wxTE_PASSWORD : 0, wxDefaultValidator, "text"),
      m_item(owner, node)
{
    SetUpItem(m_item, ITEM_TEXT, id, this, true);
    m_item.m_textValue = Text_FromWx(value);
    // The field takes no more characters than its option holds: nothing typed is cut off unseen.
    int width = node != nullptr ? cli_node_width(node) : 0;
    if (width > 0)
        SetMaxLength(static_cast<unsigned long>(width));
    BindStatusEvents(this);
    Bind(wxEVT_TEXT, &C_VantrelTextCtrl::OnTextChanged, this);
}

C_VantrelTextCtrl::~C_VantrelTextCtrl() = default;

void C_VantrelTextCtrl::SetFocus()
{
    wxTextCtrl::SetFocus();
    m_item.ShowStatus();
}

void C_VantrelTextCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_item.ShowStatus();
    event.Skip();
}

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

// ---------------------------------------------------------------------------------------------------
// Spin field

C_VantrelSpinCtrl::C_VantrelSpinCtrl()
{
    m_item.m_kind = ITEM_SPIN;
}

C_VantrelSpinCtrl::C_VantrelSpinCtrl(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                                     const wxString& value, const wxPoint& pos, const wxSize& size, int min,
                                     int max)
    : wxSpinCtrl(parent, wxID_ANY, value, pos, size, wxSP_ARROW_KEYS | wxTAB_TRAVERSAL, min, max, 0,
                 "wxSpinCtrl"),
      m_item(owner, node)
{
    SetUpItem(m_item, ITEM_SPIN, id, this, true);
    m_item.m_intValue = cli_atoi(Text_FromWx(value).c_str());
    BindStatusEvents(this);
}

C_VantrelSpinCtrl::~C_VantrelSpinCtrl() = default;

void C_VantrelSpinCtrl::SetFocus()
{
    wxSpinCtrl::SetFocus();
    m_item.ShowStatus();
}

void C_VantrelSpinCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_item.ShowStatus();
    event.Skip();
}

// ---------------------------------------------------------------------------------------------------
// Check box

C_VantrelCheckBox::C_VantrelCheckBox() : m_isValueBox(0)
{
    m_item.m_kind = ITEM_CHECK;
}

C_VantrelCheckBox::C_VantrelCheckBox(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                                     const wxString& label, const wxPoint& pos, const wxSize& size,
                                     bool isValueBox)
    : wxCheckBox(parent, wxID_ANY, label, pos, size, wxTAB_TRAVERSAL, wxDefaultValidator, "check"),
      m_item(owner, node), m_isValueBox(isValueBox ? 1 : 0)
{
    if (isValueBox) {
        bool state = node != nullptr && FirstValue(node) != 0;
        SetValue(state);
        m_item.m_boolValue = state ? 1 : 0;
    }
    SetUpItem(m_item, ITEM_CHECK, id, this, isValueBox);
    BindStatusEvents(this);
    if (g_frameFont.IsOk())
        SetFont(g_frameFont);
}

C_VantrelCheckBox::~C_VantrelCheckBox() = default;

void C_VantrelCheckBox::SetFocus()
{
    wxCheckBox::SetFocus();
    m_item.ShowStatus();
}

void C_VantrelCheckBox::OnLeftDown(wxMouseEvent& event)
{
    m_item.ShowStatus();
    event.Skip();
}

bool C_VantrelCheckBox::IsModified() const
{
    return (m_item.m_boolValue != 0) != GetValue();
}

// ---------------------------------------------------------------------------------------------------
// Grid

C_VantrelGrid::C_VantrelGrid()
{
    m_item.m_kind = ITEM_GRID;
}

C_VantrelGrid::C_VantrelGrid(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                             const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, wxID_ANY, pos, size, wxWANTS_CHARS | wxTAB_TRAVERSAL, "panel"), m_item(owner, node)
{
    DisableDragRowSize();
    SetUpItem(m_item, ITEM_GRID, id, this, true);
    Bind(wxEVT_GRID_SELECT_CELL, &C_VantrelGrid::OnSelectCell, this);
    // Focus arrives at the grid's cell window, by click or by Tab.
    Bind(wxEVT_SET_FOCUS, &C_VantrelGrid::OnFocus, this);
    if (GetGridWindow() != nullptr)
        GetGridWindow()->Bind(wxEVT_SET_FOCUS, &C_VantrelGrid::OnFocus, this);
}

C_VantrelGrid::~C_VantrelGrid() = default;

void C_VantrelGrid::SetFocus()
{
    wxGrid::SetFocus();
    ShowColumnStatus(GetGridCursorCol());
}

void C_VantrelGrid::OnFocus(wxFocusEvent& event)
{
    ShowColumnStatus(GetGridCursorCol());
    event.Skip();
}

void C_VantrelGrid::OnSelectCell(wxGridEvent& event)
{
    ShowColumnStatus(event.GetCol());
    event.Skip();
    ForceRefresh();
}

void C_VantrelGrid::OnLeftDown(wxMouseEvent& event)
{
    m_item.ShowStatus();
    event.Skip();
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
