// The main window's commands: the command table from which its menus, tools and routing are made, the
// dispatcher, the view switches, the About box, the transfer-log window, the Setting Directory dialog and
// the close question.
#include "app/main_frame.h"

#include "app/setting_dir_dialog.h"
#include "config/app_settings.h"
#include "config/key_table.h"
#include "core/line_sink.h"
#include "core/wx_text.h"
#include "resources/images.h"
#include "widgets/tftp_log_frame.h"

#include <cstring>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

// ---------------------------------------------------------------------------------------------------
// Constants

namespace {

enum MenuIndex { MENU_NONE = -1, MENU_FILE, MENU_TEMPLATE, MENU_HELP, MENU_COUNT };

const char* const kMenuTitles[MENU_COUNT] = { "File (&F)", "Template (&T)", "Help (&H)" };

// One command of the window: where its menu item and tool are, and what it does. The menus list their
// items and the toolbar its tools in the order of the table.
struct CommandRow {
    int id;                          // carried by the menu item and the tool alike
    int menu;                        // a MenuIndex; MENU_NONE: no menu item
    bool ruleBefore;                 // a separator goes above the menu item
    const char* label;               // the menu item's text
    wxItemKind kind;                 // a view switch is a check item that shows its state
    const char* picture;             // the tool's image resource; null: no tool
    const char* tooltip;
    void (*run)(C_VantrelFrame* f);
};

const CommandRow kCommands[] = {
    { CMD_OPEN_TEMPLATE, MENU_FILE, false, "Open Template (&O)", wxITEM_NORMAL, "#3002", "Open Template",
      [](C_VantrelFrame* f) { f->OpenTemplateDialog(); } },
    { CMD_SAVE_TEMPLATE, MENU_FILE, false, "Save Template (&S)", wxITEM_NORMAL, "#3003", "Save Template",
      [](C_VantrelFrame* f) { f->Save(f->m_fileName, false); } },
    { CMD_IMPORT_PROFILE, MENU_FILE, true, "Import Profile (&I)", wxITEM_NORMAL, "#3007", "Import Profile",
      [](C_VantrelFrame* f) { f->ImportProfile(); } },
    { CMD_EXPORT_PROFILE, MENU_FILE, false, "Export Profile (&X)", wxITEM_NORMAL, "#3006", "Export Profile",
      [](C_VantrelFrame* f) { f->Save("noname.profile", false); } },
    { CMD_EXPORT_PROFILE_XML, MENU_FILE, false, "Export Profile XML (&M)", wxITEM_NORMAL, "#3008",
      "Export Profile XML", [](C_VantrelFrame* f) { f->Save("noname.xml", true); } },
    { CMD_UNCHECK_ALL, MENU_TEMPLATE, false, "Uncheck All (&U)", wxITEM_NORMAL, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->UncheckAll(); } },
    { CMD_MAJOR_ENTRIES, MENU_TEMPLATE, false, "Show Major/All Entries (&N)", wxITEM_CHECK, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->ToggleMajorEntries(); } },
    { CMD_ALIAS_NAMES, MENU_TEMPLATE, false, "Display Alias/CLI Names (&A)", wxITEM_CHECK, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->ToggleAliasNames(); } },
    { CMD_UNCHECKED_ITEMS, MENU_TEMPLATE, false, "Show/Hide Unchecked Items (&C)", wxITEM_CHECK, nullptr,
      nullptr, [](C_VantrelFrame* f) { f->ToggleUncheckedItems(); } },
    { CMD_ABOUT, MENU_HELP, false, "About (&A)", wxITEM_NORMAL, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->ShowAbout(); } },
    { CMD_NEW_TEMPLATE, MENU_NONE, false, nullptr, wxITEM_NORMAL, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->NewTemplate(); } },
    { CMD_CLOSE_TEMPLATE, MENU_NONE, false, nullptr, wxITEM_NORMAL, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->QueryCloseTemplate(); } },
    { CMD_SHOW_TFTP_LOG, MENU_NONE, false, nullptr, wxITEM_NORMAL, nullptr, nullptr,
      [](C_VantrelFrame* f) { f->ShowTftpLog(); } },
};

const CommandRow* FindCommand(int id)
{
    for (const CommandRow& row : kCommands) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

// Fixed events only; the commands are routed from the command table (RouteCommands).
wxBEGIN_EVENT_TABLE(C_VantrelFrame, wxFrame)
    EVT_CLOSE(C_VantrelFrame::OnClose)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------------------------------
// Menus, tools and dispatch

void C_VantrelFrame::BuildMenuBar()
{
    wxMenuBar* bar = new wxMenuBar();
    for (int m = 0; m < MENU_COUNT; m++) {
        wxMenu* menu = new wxMenu();
        for (const CommandRow& row : kCommands) {
            if (row.menu != m)
                continue;
            if (row.ruleBefore)
                menu->AppendSeparator();
            menu->Append(row.id, Text_ToWx(row.label), wxEmptyString, row.kind);
        }
        bar->Append(menu, Text_ToWx(kMenuTitles[m]));
    }
    SetMenuBar(bar);
}

void C_VantrelFrame::BuildToolBar()
{
    m_toolBar = CreateToolBar(wxTB_HORIZONTAL, MAIN_TOOLBAR_ID, "toolbar");
    if (m_toolBar == nullptr)
        return;
    const wxSize size(MAIN_TOOL_SIZE, MAIN_TOOL_SIZE);
    for (const CommandRow& row : kCommands) {
        if (row.picture != nullptr)
            m_toolBar->AddTool(row.id, wxEmptyString, Res_LoadBitmap(row.picture, size), Text_ToWx(row.tooltip),
                               wxITEM_NORMAL);
    }
    m_toolBar->SetToolBitmapSize(size);
    m_toolBar->Realize();
}

void C_VantrelFrame::RouteCommands()
{
    // A tool's click is a menu event with the tool's id, so one route serves the item and the tool.
    for (const CommandRow& row : kCommands) {
        if (row.menu != MENU_NONE || row.picture != nullptr)
            Bind(wxEVT_MENU, &C_VantrelFrame::OnCommand, this, row.id);
    }
}

void C_VantrelFrame::OnCommand(wxCommandEvent& event)
{
    const CommandRow* row = FindCommand(event.GetId());
    if (row != nullptr)
        row->run(this);
}

// ---------------------------------------------------------------------------------------------------
// View switches

bool C_VantrelFrame::UncheckAll()
{
    if (!m_loaded) {
        Console_PrintfTimestamped("$rNo Template loaded$<\n");
        return false;
    }
    // The controls are read back first: the command clears the selection and keeps every edited value.
    UpdateDataFromControls();
    ClearPages();
    if (PackDocument_ClearFlags(&m_doc))
        m_docChanged = true;
    BuildPages();
    return false;
}

void C_VantrelFrame::RebuildAfterReadBack()
{
    ShowViewState();
    if (!m_loaded)
        return;
    UpdateDataFromControls();
    ClearPages();
    BuildPages();
}

bool C_VantrelFrame::ToggleView(bool PageViewState::*change, const char* onText, const char* offText)
{
    m_view.*change = !(m_view.*change);
    Console_PrintfTimestamped("%s\n", m_view.*change ? onText : offText);
    RebuildAfterReadBack();
    return true;
}

bool C_VantrelFrame::ToggleMajorEntries()
{
    return ToggleView(&PageViewState::majorOnly, "Show Major Entries", "Show All Entries");
}

bool C_VantrelFrame::ToggleAliasNames()
{
    return ToggleView(&PageViewState::aliasNames, "Display Alias Names", "Display CLI Names");
}

bool C_VantrelFrame::ToggleUncheckedItems()
{
    return ToggleView(&PageViewState::uncheckedItems, "Show Unchecked Items", "Hide Unchecked Items");
}

void C_VantrelFrame::ShowViewState()
{
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    const struct {
        int id;
        bool on;
    } switches[] = {
        { CMD_MAJOR_ENTRIES, m_view.majorOnly },
        { CMD_ALIAS_NAMES, m_view.aliasNames },
        { CMD_UNCHECKED_ITEMS, m_view.uncheckedItems },
    };
    for (const auto& s : switches) {
        wxMenuItem* item = bar->FindItem(s.id);
        if (item != nullptr && item->IsCheckable())
            item->Check(s.on);
    }
}

// ---------------------------------------------------------------------------------------------------
// About, transfer log, settings, close

void C_VantrelFrame::ShowAbout()
{
    wxString text = wxString::Format(Text_ToWx("  %s  \n\n  Version : %s  \n"), Text_ToWx(APP_TITLE),
                                     Text_ToWx(APP_VERSION));
    wxString caption = wxString::Format(Text_ToWx("About %s"), Text_ToWx(APP_TITLE));
    wxMessageBox(text, caption, wxOK | wxICON_NONE, nullptr);
}

void C_VantrelFrame::ShowTftpLog()
{
    if (m_tftpLog == nullptr)
        m_tftpLog = new C_TftpLogFrame(this, Text_ToWx("TFTP LOG"));
    std::string directory = g_appCfg.GetString(APPCFG_TFTP_DIR);
    if (!m_tftpLog->IsOpened())
        m_tftpLog->Open(directory);
    m_tftpLog->SetLogDir(directory);
    m_tftpLog->Show(true);
    m_tftpLog->Raise();
}

void C_VantrelFrame::ShowSettingDirectory()
{
    // OK stores and saves the settings itself: the outcome asks nothing more of the window.
    C_VantrelDirDialog dialog(this);
    dialog.Run();
}

void C_VantrelFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !QueryCloseTemplate()) {
        event.Veto();
        return;
    }
    Destroy();
}
