#include "app/main_frame.h"

#include "config/app_settings.h"
#include "config/cli_builtin_tree.h"
#include "config/cli_value.h"
#include "config/show_filter.h"
#include "core/file_io.h"
#include "core/ptr_array.h"
#include "core/text.h"
#include "core/wx_text.h"
#include "widgets/gui_util.h"
#include "widgets/log_grid.h"
#include "widgets/tftp_log_frame.h"

#include <cstdio>
#include <string>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

// ---------------------------------------------------------------------------------------------------
// Globals

C_VantrelFrame* g_mainFrame = nullptr;
wxFont g_frameFont;

// ---------------------------------------------------------------------------------------------------
// Private classes

namespace {

// The status line. A new text is painted with the rest of the window, never forced out at once: the
// toolkit's status bar would paint the whole window there and then, and while the pages are being
// made that draws a notebook whose new tabs have no size yet.
class C_VantrelStatusLine : public wxStatusBar {
public:
    C_VantrelStatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(parent, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int number) override
    {
        wxRect field;
        if (GetFieldRect(number, field))
            Refresh(true, &field);
    }
};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(C_VantrelFrame, wxFrame);

// ---------------------------------------------------------------------------------------------------
// Construction and destruction

C_VantrelFrame::C_VantrelFrame() : m_pages(this)
{
    Init();
}

C_VantrelFrame::C_VantrelFrame(wxWindow* parent, const wxString& title, int width, int height)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(width, height), wxDEFAULT_FRAME_STYLE,
              "frame"),
      m_pages(this)
{
    Init();
    Gui_SetAppIcon(this);
    g_frameFont = GetFont();
    m_view.majorOnly = true;
    BuildMenuBar();
    CreateStatusBar(1, wxSTB_SIZEGRIP, MAIN_STATUS_BAR_ID, "status_line");
    BuildToolBar();
    RouteCommands();

    wxSplitterWindow* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxSP_3D, "splitter");
    m_splitter = splitter;
    Gui_SetLayout(splitter, this, 0, 0, 0, 0, 0);
    m_notebook = new wxNotebook(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    m_notebook->SetAutoLayout(true);
    m_notebook->SetBackgroundColour(wxColour(220, 220, 220));
    m_notebook->SetFont(g_frameFont);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &C_VantrelFrame::OnPageChanged, this);
    m_console = new C_LogGrid(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    // A window made very small would otherwise push the divider to its edge, where it stays when the
    // window grows again.
    splitter->SetMinimumPaneSize(MAIN_PANE_MIN_SIZE);
    splitter->SplitVertically(m_notebook, m_console, MAIN_SASH_POSITION);

    SetAutoLayout(true);
    // The smallest client area: both panes at their minimum width, the notebook's tabs (measured while
    // it has no page: with pages its best size is theirs) and a few console rows.
    m_sizing.Attach(this, splitter,
                    wxSize(2 * MAIN_PANE_MIN_SIZE + splitter->GetSashSize(),
                           m_notebook->GetBestSize().GetHeight() + MAIN_MIN_ROWS * m_console->GetDefaultRowSize()));
    Centre(wxBOTH);
    Maximize(true);
    Show(true);

    cli_init();
    g_appCfg.Load();
    cli_build_option_tree(0, 0);
    ShowViewState();

    m_tftpLog = new C_TftpLogFrame(this, "TFTP LOG");
    SetAutoLayout(true);
}

C_VantrelFrame::~C_VantrelFrame()
{
    SaveSettings();
    // From here on console calls do nothing: the console view goes with the window's children once this
    // body has run, and nothing may write to it while they are torn down.
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    if (Console_GetTarget() == this)
        Console_SetTarget(nullptr);
    cli_exit();
    // An open document is closed with the window; the CLI layer no longer points at its store.
    if (g_cliStore == &m_doc.store)
        g_cliStore = nullptr;
    PackDocument_Free(&m_doc);
    ShowList_Free();
}

void C_VantrelFrame::SaveSettings()
{
    // The console view may be gone or going: a settings file that cannot be written is told on stderr.
    std::string why;
    if (!g_appCfg.Save(&why))
        fprintf(stderr, "quillmere: %s: cannot write the settings: %s\n",
                Str_ShowName(AppCfg::GetFilePath().c_str()).c_str(), why.c_str());
}

void C_VantrelFrame::Init()
{
    m_loaded = false;
    m_fileName.clear();
    m_modified = false;
    m_refusals = 0;
    m_docChanged = false;
    m_notebook = nullptr;
    m_view = PageViewState{ false, true, true };
    m_pagesBusy = false;
    m_console = nullptr;
    m_tftpLog = nullptr;
    m_toolBar = nullptr;
    m_splitter = nullptr;
    g_mainFrame = this;
    Console_SetTarget(this);
    // The editor never waits on an output: a FIFO or device without a reader ready is refused at once.
    FileOutput_SetNoWait(true);
    SetTimeFormat(MAIN_TIME_PREFIX);
    AllocBuffer(1024);
    SetKeepNewline(false);
    PackDocument_Reset(&m_doc);
}

wxStatusBar* C_VantrelFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    wxStatusBar* line = new C_VantrelStatusLine(this, id, style, name);
    line->SetFieldsCount(number);
    return line;
}

void C_VantrelFrame::OutputLine(const char* line)
{
    if (m_console != nullptr) // lines written before the console view exists are dropped
        m_console->OutputLine(line);
}

// ---------------------------------------------------------------------------------------------------
// Pages

void C_VantrelFrame::BuildPages()
{
    // While the pages are made, the grids' cursors move and the notebook changes pages; none of that
    // is the operator's doing, and a status line update would redraw the half-built window.
    bool busy = m_pagesBusy;
    m_pagesBusy = true;
    m_pages.Build(m_notebook, m_doc, m_view, g_frameFont);
    m_pagesBusy = busy;
    if (g_cliRoot != nullptr && m_notebook != nullptr)
        ShowPageTitle();
}

void C_VantrelFrame::ShowPageTitle()
{
    if (GetStatusBar() == nullptr || m_notebook == nullptr)
        return;
    C_VantrelPage* page = dynamic_cast<C_VantrelPage*>(m_notebook->GetCurrentPage());
    std::string title;
    if (page != nullptr && page->m_top != nullptr)
        title = std::string(Page_GetDisplayName(page->m_top, m_view.aliasNames)) + ": " + cli_node_description(page->m_top);
    SetStatusText(Text_ToWx(title), 0);
}

void C_VantrelFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (!m_pagesBusy && event.GetEventObject() == m_notebook)
        ShowPageTitle();
}

void C_VantrelFrame::ClearPages()
{
    m_pagesBusy = true;
    m_pages.Clear(m_notebook);
    m_pagesBusy = false;
}
