// The main window's commands: the event table of its menus and tools, the three dispatchers, the view
// switches, the About box, the transfer-log window, the Setting Directory dialog and the close question.
#include "app/main_frame.h"

#include "app/setting_dir_dialog.h"
#include "config/app_settings.h"
#include "config/key_table.h"
#include "core/line_sink.h"
#include "core/wx_text.h"
#include "widgets/tftp_log_frame.h"

#include <cstring>
#include <wx/menu.h>
#include <wx/msgdlg.h>

// Only the ids a menu item or a tool carries are routed here.
wxBEGIN_EVENT_TABLE(C_VantrelFrame, wxFrame)
    EVT_CLOSE(C_VantrelFrame::OnClose)
    EVT_MENU(CMD_OPEN_TEMPLATE, C_VantrelFrame::OnFileMenu)
    EVT_MENU(CMD_SAVE_TEMPLATE, C_VantrelFrame::OnFileMenu)
    EVT_MENU(CMD_IMPORT_PROFILE, C_VantrelFrame::OnFileMenu)
    EVT_MENU(CMD_EXPORT_PROFILE, C_VantrelFrame::OnFileMenu)
    EVT_MENU(CMD_EXPORT_PROFILE_XML, C_VantrelFrame::OnFileMenu)
    EVT_MENU(CMD_UNCHECK_ALL, C_VantrelFrame::OnTemplateMenu)
    EVT_MENU(CMD_MAJOR_ENTRIES, C_VantrelFrame::OnTemplateMenu)
    EVT_MENU(CMD_ALIAS_NAMES, C_VantrelFrame::OnTemplateMenu)
    EVT_MENU(CMD_UNCHECKED_ITEMS, C_VantrelFrame::OnTemplateMenu)
    EVT_MENU(CMD_ABOUT, C_VantrelFrame::OnAbout)
    EVT_TOOL(CMD_TOOL_OPEN_TEMPLATE, C_VantrelFrame::OnToolBar)
    EVT_TOOL(CMD_TOOL_SAVE_TEMPLATE, C_VantrelFrame::OnToolBar)
    EVT_TOOL(CMD_TOOL_IMPORT_PROFILE, C_VantrelFrame::OnToolBar)
    EVT_TOOL(CMD_TOOL_EXPORT_PROFILE, C_VantrelFrame::OnToolBar)
    EVT_TOOL(CMD_TOOL_EXPORT_PROFILE_XML, C_VantrelFrame::OnToolBar)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------------------------------
// Dispatch

void C_VantrelFrame::OnFileMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CMD_NEW_TEMPLATE:
        NewTemplate();
        break;
    case CMD_OPEN_TEMPLATE:
        OpenTemplateDialog();
        break;
    case CMD_CLOSE_TEMPLATE:
        QueryCloseTemplate();
        break;
    case CMD_SAVE_TEMPLATE:
        Save(m_fileName, false);
        break;
    case CMD_IMPORT_PROFILE:
        ImportProfile();
        break;
    case CMD_EXPORT_PROFILE:
        Save(Text_ToWx("noname.profile"), false);
        break;
    case CMD_EXPORT_PROFILE_XML:
        Save(Text_ToWx("noname.xml"), true);
        break;
    default:
        break;
    }
}

void C_VantrelFrame::OnTemplateMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CMD_UNCHECK_ALL:
        UncheckAll();
        break;
    case CMD_MAJOR_ENTRIES:
        ToggleMajorEntries();
        break;
    case CMD_ALIAS_NAMES:
        ToggleAliasNames();
        break;
    case CMD_UNCHECKED_ITEMS:
        ToggleUncheckedItems();
        break;
    default:
        break;
    }
}

void C_VantrelFrame::OnToolBar(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CMD_TOOL_NEW_TEMPLATE:
        NewTemplate();
        break;
    case CMD_TOOL_OPEN_TEMPLATE:
        OpenTemplateDialog();
        break;
    case CMD_TOOL_SAVE_TEMPLATE:
        Save(m_fileName, false);
        break;
    case CMD_TOOL_IMPORT_PROFILE:
        ImportProfile();
        break;
    case CMD_TOOL_EXPORT_PROFILE:
        Save(Text_ToWx("noname.profile"), false);
        break;
    case CMD_TOOL_EXPORT_PROFILE_XML:
        Save(Text_ToWx("noname.xml"), true);
        break;
    case CMD_TOOL_CLOSE_TEMPLATE:
        QueryCloseTemplate();
        break;
    case CMD_TOOL_SHOW_TFTP_LOG:
        ShowTftpLog();
        break;
    default:
        break;
    }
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
    for (int k = 0; m_doc.keyFlags != nullptr && k < g_keyCount; k++) {
        if (m_doc.keyFlags[k] != 0)
            m_docChanged = true;
        m_doc.keyFlags[k] = 0;
    }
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

bool C_VantrelFrame::ToggleMajorEntries()
{
    m_view.majorOnly = !m_view.majorOnly;
    Console_PrintfTimestamped(m_view.majorOnly ? "Show Major Entries\n" : "Show All Entries\n");
    RebuildAfterReadBack();
    return true;
}

bool C_VantrelFrame::ToggleAliasNames()
{
    m_view.aliasNames = !m_view.aliasNames;
    Console_PrintfTimestamped(m_view.aliasNames ? "Display Alias Names\n" : "Display CLI Names\n");
    RebuildAfterReadBack();
    return true;
}

bool C_VantrelFrame::ToggleUncheckedItems()
{
    m_view.uncheckedItems = !m_view.uncheckedItems;
    Console_PrintfTimestamped(m_view.uncheckedItems ? "Show Unchecked Items\n" : "Hide Unchecked Items\n");
    RebuildAfterReadBack();
    return true;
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

void C_VantrelFrame::OnAbout(wxCommandEvent& event)
{
    (void)event;
    wxString text = wxString::Format(Text_ToWx("  %s  \n\n  Version : %s  \n"), Text_ToWx(APP_TITLE),
                                     Text_ToWx(APP_VERSION));
    wxString caption = wxString::Format(Text_ToWx("About %s"), Text_ToWx(APP_TITLE));
    wxMessageBox(text, caption, wxOK | wxICON_NONE, nullptr);
}

void C_VantrelFrame::ShowTftpLog()
{
    if (m_tftpLog == nullptr)
        m_tftpLog = new C_TftpLogFrame(this, Text_ToWx("TFTP LOG"));
    wxString directory = g_appCfg.GetString(APPCFG_TFTP_DIR);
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
