// The two walks between the pages and the open document: the read-back writes the controls into the
// store and the selection flags, the modified check compares the shown controls with them.
#include "app/bound_controls.h"
#include "app/main_frame.h"
#include "config/show_filter.h"
#include "config/cli_handlers.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_table.h"
#include "core/line_sink.h"
#include "core/ptr_array.h"
#include "core/wx_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

ConfigTreeNode* ChildAt(ConfigTreeNode* node, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i));
}

bool IsDirectory(ConfigTreeNode* node)
{
    return cli_node_kind(node) == CLI_KIND_DIR && node->handler == nullptr;
}

bool IsMaster(ConfigTreeNode* node)
{
    return node->groupMaster == node;
}

// A table whose rows its handler owns: its value box shows row 0 read as a number and is no value of
// its own, so it never writes a row and never counts as a change.
bool IsTableNode(ConfigTreeNode* node)
{
    return node->valueType == KEYTYPE_NONE;
}

// The gateway's current time and current address: the editor computes these values on every read, so
// what a control shows of them is no edit.
bool IsComputedValue(ConfigTreeNode* node)
{
    return node->handler != nullptr &&
           (node->handler == g_cliHandlers[14] || node->handler == g_cliHandlers[1]);
}

// Ends a cell edit in progress (its text goes into the cell) and nudges the cursor.
void CommitGrid(C_VantrelGrid* grid)
{
    if (grid->IsCellEditControlEnabled()) {
        grid->SaveEditControlValue();
        grid->HideCellEditControl();
        grid->DisableCellEditControl();
    }
    grid->NudgeCursor();
}

// The open template's selection flags and store values: one image holds them all.
std::vector<uint8_t> DocumentBytes(const PackDocument& doc)
{
    if (doc.image == nullptr || doc.imageSize <= 0)
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(doc.image, doc.image + doc.imageSize);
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

} // namespace

// ---------------------------------------------------------------------------------------------------
// Read-back

void C_VantrelFrame::UpdateDataFromControls()
{
    m_refusals = 0;
    if (!m_loaded || g_cliRoot == nullptr)
        return;
    std::vector<uint8_t> before = DocumentBytes(m_doc);
    bool busy = m_pagesBusy;
    m_pagesBusy = true;
    CollectValues(g_cliRoot);
    m_pagesBusy = busy;
    if (before != DocumentBytes(m_doc))
        m_docChanged = true;
}

void C_VantrelFrame::NoteRefusal(const std::string& statusText)
{
    // The status line keeps the first refusal of a read-back; the console has them all.
    if (m_refusals++ == 0 && GetStatusBar() != nullptr)
        SetStatusText(Text_ToWx(statusText), 0);
}

void C_VantrelFrame::CollectValues(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    if (IsDirectory(node)) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            CollectValues(ChildAt(node, i));
        return;
    }
    if (cli_node_has_value(node)) {
        C_VantrelCheckBox* box = node->checkBox;
        if (box != nullptr) {
            bool ticked = box->GetValue();
            // An option selects by the flags of its keys. Options that share their keys (the tone
            // tables, the levels of a long-distance list) share their selection, so only a box the user
            // changed moves it: the unchanged box of a sibling read later must not undo the change.
            if (cli_node_kind(node) == CLI_KIND_KEY)
                PackDocument_SetKeyFlag(&m_doc, node->keyIndex, ticked ? 1 : 0);
            else if (node->handler != nullptr && m_doc.keyFlags != nullptr && box->IsModified())
                node->handler(CLI_OP_SELECT, node, ticked ? 1 : 0, m_doc.keyFlags);
            box->m_item.m_boolValue = ticked ? 1 : 0;
        }
        if (IsMaster(node)) {
            C_VantrelGrid* grid = dynamic_cast<C_VantrelGrid*>(node->editor);
            if (grid != nullptr) {
                CommitGrid(grid);
                for (int i = 0; i < PtrArray_Count(&node->groupMembers); i++) {
                    ConfigTreeNode* member = static_cast<ConfigTreeNode*>(PtrArray_Get(&node->groupMembers, i));
                    if (member == nullptr)
                        continue;
                    for (int r = 0; r < cli_node_count(member); r++) {
                        std::string cell = grid->GetCellValueSafe(r, i);
                        std::string reason = StoreText(member, r, cell);
                        grid->MarkCellRefused(r, i, !reason.empty());
                        if (!reason.empty())
                            NoteRefusal(ReportRefusal(member, r, cell, reason));
                    }
                }
            }
        } else if (node->groupMaster == nullptr && node->editor != nullptr) {
            // A refused text leaves the store as it was; the field keeps it, marked, and the console
            // says which value the option keeps.
            if (C_VantrelTextCtrl* text = dynamic_cast<C_VantrelTextCtrl*>(node->editor)) {
                std::string value = Text_FromWx(text->GetValue());
                std::string reason = StoreText(node, 0, value);
                if (reason.empty()) {
                    text->ClearRefused();
                } else {
                    std::string status = ReportRefusal(node, -1, value, reason);
                    text->MarkRefused(status);
                    NoteRefusal(status);
                }
                text->m_item.m_textValue = value;
            } else if (C_VantrelSpinCtrl* spin = dynamic_cast<C_VantrelSpinCtrl*>(node->editor)) {
                std::string value = std::to_string(spin->GetValue());
                std::string reason = StoreText(node, 0, value);
                if (!reason.empty())
                    NoteRefusal(ReportRefusal(node, -1, value, reason));
                spin->m_item.m_intValue = spin->GetValue();
            } else if (C_VantrelCheckBox* valueBox = dynamic_cast<C_VantrelCheckBox*>(node->editor)) {
                if (!IsTableNode(node))
                    cli_node_set_text(node, 0, valueBox->GetValue() ? "1" : "0");
                valueBox->m_item.m_boolValue = valueBox->GetValue() ? 1 : 0;
            }
        }
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            CollectValues(ChildAt(node, i));
    }
}

bool C_VantrelFrame::CanWrite()
{
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Modified check

void C_VantrelFrame::CheckModified()
{
    if (m_loaded && g_cliRoot != nullptr) {
        bool busy = m_pagesBusy;
        m_pagesBusy = true;
        CheckModifiedNode(g_cliRoot);
        m_pagesBusy = busy;
    }
}

void C_VantrelFrame::CheckModifiedNode(ConfigTreeNode* node)
{
    if (node == nullptr || m_modified)
        return;
    if (IsDirectory(node)) {
        for (int i = 0; i < PtrArray_Count(&node->children) && !m_modified; i++)
            CheckModifiedNode(ChildAt(node, i));
        return;
    }
    if (cli_node_has_value(node)) {
        C_VantrelCheckBox* box = node->checkBox;
        if (box != nullptr && box->IsShown() && box->IsModified()) {
            m_modified = true;
            return;
        }
        if (IsMaster(node)) {
            C_VantrelGrid* grid = dynamic_cast<C_VantrelGrid*>(node->editor);
            if (grid != nullptr && grid->IsShown()) {
                CommitGrid(grid);
                for (int i = 0; i < PtrArray_Count(&node->groupMembers); i++) {
                    ConfigTreeNode* member = static_cast<ConfigTreeNode*>(PtrArray_Get(&node->groupMembers, i));
                    if (member == nullptr)
                        continue;
                    for (int r = 0; r < cli_node_count(member); r++) {
                        if (StringDiffers(member, r, grid->GetCellValueSafe(r, i))) {
                            m_modified = true;
                            break;
                        }
                    }
                }
            }
        } else if (node->groupMaster == nullptr && node->editor != nullptr && node->editor->IsShown() &&
                   !IsComputedValue(node)) {
            if (C_VantrelTextCtrl* text = dynamic_cast<C_VantrelTextCtrl*>(node->editor)) {
                if (StringDiffers(node, 0, Text_FromWx(text->GetValue())))
                    m_modified = true;
            } else if (C_VantrelSpinCtrl* spin = dynamic_cast<C_VantrelSpinCtrl*>(node->editor)) {
                if (IntDiffers(node, 0, spin->GetValue()))
                    m_modified = true;
            } else if (C_VantrelCheckBox* valueBox = dynamic_cast<C_VantrelCheckBox*>(node->editor)) {
                if (!IsTableNode(node) && BoolDiffers(node, 0, valueBox->GetValue()))
                    m_modified = true;
            }
        }
    }
    if (m_modified)
        return;
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children) && !m_modified; i++)
            CheckModifiedNode(ChildAt(node, i));
    }
}

bool C_VantrelFrame::StringDiffers(ConfigTreeNode* node, int instance, const std::string& text)
{
    return text != cli_node_text(node, instance);
}

bool C_VantrelFrame::IntDiffers(ConfigTreeNode* node, int instance, int value)
{
    return ReadDecimal(cli_node_text(node, instance)) != value;
}

bool C_VantrelFrame::BoolDiffers(ConfigTreeNode* node, int instance, bool value)
{
    return (ReadDecimal(cli_node_text(node, instance)) != 0) != value;
}

// ---------------------------------------------------------------------------------------------------
// Editor refresh

void C_VantrelFrame::RefreshEditors(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    if (cli_node_kind(node) == CLI_KIND_KEY) {
        if (IsMaster(node)) {
            if (C_VantrelGrid* grid = dynamic_cast<C_VantrelGrid*>(node->editor)) {
                grid->ForceRefresh();
            }
        } else if (node->groupMaster == nullptr) {
            if (C_VantrelTextCtrl* text = dynamic_cast<C_VantrelTextCtrl*>(node->editor))
                text->SetEditable(true);
        }
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            RefreshEditors(ChildAt(node, i));
    }
}

void C_VantrelFrame::RefreshAllEditors()
{
    if (g_cliRoot != nullptr)
        RefreshEditors(g_cliRoot);
}
