// The two walks between the pages and the open document: the read-back writes the controls into the
// store and the selection flags, the modified check compares the shown controls with them.
#include "app/bound_controls.h"
#include "app/main_frame.h"
#include "app/page_builder.h"
#include "config/show_filter.h"
#include "config/cli_handlers.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_table.h"
#include "core/line_sink.h"
#include "core/ptr_array.h"
#include "core/wx_text.h"

#include <string>
#include <vector>

namespace {

// The open template's selection flags and store values: one image holds them all.
std::vector<uint8_t> DocumentBytes(const PackDocument& doc)
{
    if (doc.image == nullptr || doc.imageSize <= 0)
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(doc.image, doc.image + doc.imageSize);
}

bool Shown(C_BoundEditor* control)
{
    return control != nullptr && control->Window()->IsShown();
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
    // Every box and editor writes what it shows; a refused value is reported to NoteRefusal.
    Page_ForEachBound(m_pages, g_cliRoot, [](ConfigTreeNode*, C_BoundEditor* box, C_BoundEditor* editor) {
        if (box != nullptr)
            box->Store();
        if (editor != nullptr)
            editor->Store();
        return true;
    });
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

bool C_VantrelFrame::CanWrite()
{
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Modified check

void C_VantrelFrame::CheckModified()
{
    if (m_modified || !m_loaded || g_cliRoot == nullptr)
        return;
    bool busy = m_pagesBusy;
    m_pagesBusy = true;
    // Only what is shown counts; a computed value shown is no edit.
    Page_ForEachBound(m_pages, g_cliRoot, [this](ConfigTreeNode* node, C_BoundEditor* box, C_BoundEditor* editor) {
        if ((Shown(box) && box->Differs()) ||
            (Shown(editor) && !cli_node_is_computed(node) && editor->Differs()))
            m_modified = true;
        return !m_modified;
    });
    m_pagesBusy = busy;
}
