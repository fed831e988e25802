// The four controls the editor's pages are made of, each a toolkit control with one item record that
// binds it to its command-tree node and the main window: the record carries the tooltip and the status
// line text, and remembers the value the control showed when the pages were built or last read back.
// Every bound control is a C_BoundEditor: the read-back and the modified check ask it for its snapshot,
// its store and whether it differs from the node, never which kind of control it is.
// Whenever a bound control gets the keyboard focus (by click, by Tab or by SetFocus) or is clicked, the
// main window's status line shows what it edits, or why the value it shows was refused; while the main
// window builds or clears its pages the status line is left alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class C_VantrelFrame;
struct ConfigTreeNode;

// Kinds of bound control.
enum VantrelItemKind {
    ITEM_TEXT = 0,
    ITEM_SPIN = 1,
    ITEM_CHECK = 2,
    ITEM_GRID = 3
};

// The colours of a refused value: the red that the desktop theme gives error texts, on a pale red.
wxColour Item_RefusedTextColour();
wxColour Item_RefusedBackgroundColour();

// The item record inside every bound control. Texts are the program's bytes.
class C_VantrelItem {
public:
    C_VantrelItem(); // every field empty or null
    // Kind 0, empty value, 0, 0; the tooltip and status text of the node: for the master of a group of
    // two or more members one tooltip line per member ("name: description") and "Table: " with the
    // descriptions joined by " | "; otherwise GetHint and "name: hint".
    C_VantrelItem(C_VantrelFrame* owner, ConfigTreeNode* node);
    ~C_VantrelItem();

    // The node's description, and " (min - max)" for a key leaf whose key has a range.
    static std::string GetHint(ConfigTreeNode* node);
    // The owner's status line (field 0) := the refusal when there is one, else the status text; nothing
    // without an owner or status bar, or while the owner builds its pages.
    void ShowStatus();
    // The same with a formatted text (at most 1023 characters).
    void ShowStatusF(const char* format, ...) __attribute__((format(printf, 2, 3)));

    C_VantrelFrame* m_owner;  // main window whose status line shows the texts
    std::string m_tooltip;    // tooltip of the control
    std::string m_statusText; // status line text of the control
    ConfigTreeNode* m_node;   // bound node (the group master for a grid)
    int32_t m_kind;           // VantrelItemKind
    std::string m_textValue;  // text of a text field as last shown or read back
    int32_t m_intValue;       // value of a spin field as last shown or read back
    uint8_t m_boolValue;      // state of a check box as last shown or read back
    std::string m_refusal;    // why the last read-back refused the value shown; "" when it was taken
    int m_controlId;          // the control's number in its page build (50000, 50001, ...); the
                              // toolkit's own window id is a separate, valid one
};

// What the read-back and the modified check ask of every bound control. A new kind of editor is one
// class that answers these three.
class C_BoundEditor {
public:
    virtual ~C_BoundEditor();

    // Remembers the value shown as the one last shown or read back.
    virtual void Snapshot() = 0;
    // Writes the value shown into the node (a selection box: the selection of its node and of the
    // group members that share it) and remembers it. A value the option refuses leaves the store as it
    // was; the control is marked and the owner told.
    virtual void Store() = 0;
    // The value shown differs from the node's (a selection box: from the state remembered).
    virtual bool Differs() = 0;
    virtual wxWindow* Window() = 0;

    C_VantrelItem m_item;

protected:
    // The status line on focus, however it arrives (click, Tab or SetFocus).
    virtual void ShowFocusStatus() { m_item.ShowStatus(); }
    // The focus of the window (the control or a window inside it) shows the status.
    void BindFocusStatus(wxWindow* window);
    // The item's kind and control number, the control's tooltip, and (isEditor) the control as the
    // node's editor in the owner's pages.
    void SetUpItem(int kind, int id, bool isEditor);
};

// A toolkit control bound to a node: focus and click show the status line. The owner and node of the
// item are given by the concrete class.
template <class Control>
class C_BoundControl : public Control, public C_BoundEditor {
public:
    using Control::Control;

    void SetFocus() override // the toolkit's focus, then the status line
    {
        Control::SetFocus();
        ShowFocusStatus();
    }
    void OnLeftDown(wxMouseEvent& event)
    {
        m_item.ShowStatus();
        event.Skip();
    }
    wxWindow* Window() override { return this; }

protected:
    // A click and the focus show the status text.
    void BindStatusEvents()
    {
        this->Bind(wxEVT_LEFT_DOWN, &C_BoundControl::OnLeftDown, this);
        BindFocusStatus(this);
    }
};

// The bound control of a window of the pages, or null.
C_BoundEditor* Bound_Of(wxWindow* window);

// A text field bound to a node; it is the node's editor. It takes at most as many characters as the
// node's field is wide (cli_node_width).
class C_VantrelTextCtrl : public C_BoundControl<wxTextCtrl> {
public:
    C_VantrelTextCtrl(); // for creation by class name: no window, empty item
    C_VantrelTextCtrl(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                      const wxString& value, const wxPoint& pos, const wxSize& size);
    ~C_VantrelTextCtrl() override;

    // Shows the text in the error colours and keeps the reason for the status line; any change of the
    // text takes the mark away again.
    void MarkRefused(const std::string& reason);
    void ClearRefused();
    bool IsRefused() const { return !m_item.m_refusal.empty(); }

    void Snapshot() override;
    void Store() override;
    bool Differs() override;

private:
    void OnTextChanged(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(C_VantrelTextCtrl);
};

// A spin field bound to a node; it is the node's editor. The pages never make one.
class C_VantrelSpinCtrl : public C_BoundControl<wxSpinCtrl> {
public:
    C_VantrelSpinCtrl();
    C_VantrelSpinCtrl(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                      const wxString& value, const wxPoint& pos, const wxSize& size, int min, int max);
    ~C_VantrelSpinCtrl() override;

    void Snapshot() override;
    void Store() override;
    bool Differs() override;

private:
    wxDECLARE_DYNAMIC_CLASS(C_VantrelSpinCtrl);
};

// The line a table's value box adds to its tooltip: where the table's rows come from.
extern const char ITEM_TABLE_ROWS_HINT[];

// A check box: a node's selection box, or (isValueBox) its value box, the node's editor, ticked when
// the node's value of instance 0 reads as a non-zero number. The value box of a table whose rows its
// handler owns is disabled (its rows are not edited in the pages), with ITEM_TABLE_ROWS_HINT in its
// tooltip.
class C_VantrelCheckBox : public C_BoundControl<wxCheckBox> {
public:
    C_VantrelCheckBox();
    C_VantrelCheckBox(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id,
                      const wxString& label, const wxPoint& pos, const wxSize& size, bool isValueBox);
    ~C_VantrelCheckBox() override;

    // The state differs from the one remembered in the item.
    bool IsModified() const;

    void Snapshot() override;
    // A value box writes "1" or "0" (a table's box writes nothing: it shows a row of the table). A
    // selection box selects its node (StoreSelection).
    void Store() override;
    // Selects the node as the box shows: a key leaf always; a handler node only when the box was
    // changed, since options that share their keys (the tone tables, the levels of a long-distance
    // list) share their selection and the unchanged box of a sibling read later must not undo it.
    void StoreSelection(ConfigTreeNode* node);
    bool Differs() override;

    uint8_t m_isValueBox; // 1: the node's value box; 0: its selection box

private:
    wxDECLARE_DYNAMIC_CLASS(C_VantrelCheckBox);
};

// A group member's share of its master's selection box: the member is selected as the box shows. The
// box itself is snapshot and stored with the master.
class C_SharedSelection : public C_BoundEditor {
public:
    C_SharedSelection(C_VantrelCheckBox* box, ConfigTreeNode* member) : m_box(box), m_member(member) {}

    void Snapshot() override {}
    void Store() override { m_box->StoreSelection(m_member); }
    bool Differs() override { return m_box->IsModified(); }
    wxWindow* Window() override { return m_box; }

private:
    C_VantrelCheckBox* m_box;
    ConfigTreeNode* m_member;
};

// The grid of an option group, a column per member; it is the editor of the master and every member.
class C_VantrelGrid : public C_BoundControl<wxGrid> {
public:
    C_VantrelGrid();
    C_VantrelGrid(C_VantrelFrame* owner, ConfigTreeNode* node, wxWindow* parent, int id, const wxPoint& pos,
                  const wxSize& size);
    ~C_VantrelGrid() override;

    void OnSelectCell(wxGridEvent& event);
    // "name: hint" of the group member of the column (its tree name); nothing outside the group.
    void ShowColumnStatus(int column);
    // The cell's text, "" outside the grid.
    std::string GetCellValueSafe(int row, int column);
    // While the grid is shown: one row down and back, one column right and back, where such a row or
    // column exists; this ends a cell edit in progress and stores its text in the cell.
    void NudgeCursor();
    // Ends a cell edit in progress (its text goes into the cell) and nudges the cursor.
    void Commit();
    // The cell's text in the error colour while its value is refused, else in the grid's own.
    void MarkCellRefused(int row, int column, bool refused);

    // The grid remembers no values: its snapshot only ends a cell edit in progress.
    void Snapshot() override;
    void Store() override;
    bool Differs() override;

protected:
    void ShowFocusStatus() override; // the status of the cursor's column

private:
    // Ends a cell edit in progress, then visits the cells of every member's instances (member, row,
    // column); a visit that answers false ends the walk, which then answers false.
    bool ForEachMemberCell(const std::function<bool(ConfigTreeNode*, int, int)>& visit);

    wxDECLARE_DYNAMIC_CLASS(C_VantrelGrid);
};
