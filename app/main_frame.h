// The editor's main window: menus, toolbar, status line, the page notebook beside the console view, the
// hidden transfer-log window, the open document; and the program's console sink while it exists.
#pragma once

#include "config/pack_document.h"
#include "core/line_sink.h"

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/string.h>

class C_LogGrid;
class C_TftpLogFrame;
class wxNotebook;
class wxToolBar;

// The ids the menus and tools carry.
enum CommandId {
    CMD_OPEN_TEMPLATE = 1,      // "Open Template (&O)"
    CMD_SAVE_TEMPLATE = 3,      // "Save Template (&S)"
    CMD_EXPORT_PROFILE = 5,     // "Export Profile (&X)"
    CMD_EXPORT_PROFILE_XML = 6, // "Export Profile XML (&M)"
    CMD_IMPORT_PROFILE = 7,     // "Import Profile (&I)"
    CMD_UNCHECK_ALL = 10,       // "Uncheck All (&U)"
    CMD_MAJOR_ENTRIES = 11,     // "Show Major/All Entries (&N)"
    CMD_ALIAS_NAMES = 12,       // "Display Alias/CLI Names (&A)"
    CMD_UNCHECKED_ITEMS = 13,   // "Show/Hide Unchecked Items (&C)"
    CMD_ABOUT = 15,             // "About (&A)"
    CMD_TOOL_OPEN_TEMPLATE = 17,
    CMD_TOOL_SAVE_TEMPLATE = 18,
    CMD_TOOL_EXPORT_PROFILE = 19,
    CMD_TOOL_EXPORT_PROFILE_XML = 20,
    CMD_TOOL_IMPORT_PROFILE = 21
};

enum {
    MAIN_TOOLBAR_ID = 1688,
    MAIN_STATUS_BAR_ID = 0,
    MAIN_SASH_POSITION = 400, // the notebook's width beside the console at the start
    MAIN_TOOL_SIZE = 32       // tool pictures are 32 x 32
};

#define APP_TITLE "Quillmere"
#define APP_VERSION QUILLMERE_VERSION // "1.3.13.0"
// The console sink's time prefix: black background, the hour, minute and second in bright green with
// white colons, then the previous background for the rest of the line.
#define MAIN_TIME_PREFIX "$B$i%02d$<$w:$<$i%02d$<$w:$<$i%02d$< $["

// The main window. Built once by the start-up; it is also the line sink that the console functions write
// to from its Init until the start of its destruction, and it hands every finished line to the console
// view. Its destruction saves the settings, stops the CLI layer and empties the show list and the hidden
// pages.
class C_VantrelFrame : public wxFrame, public C_LineSink {
public:
    // For dynamic creation: Init only; no window is made.
    C_VantrelFrame();
    C_VantrelFrame(wxWindow* parent, const wxString& title, int width, int height);
    ~C_VantrelFrame() override;

    // No document, an untitled name, the console sink's settings; makes this window g_mainFrame and the
    // console target.
    void Init();
    // Hands one finished line to the console view; nothing while there is none.
    void OutputLine(const char* line) override;

    void BuildMenuBar();
    void BuildToolBar(); // the window has no toolbar when it cannot be made

    int m_nextControlId;        // next id for controls made at run time
    int m_charWidth;            // character width of the page being laid out
    int m_charHeight;           // character height of the page being laid out
    PackDocument m_doc;         // the open document; its flag bytes are the pages' check boxes
    bool m_loaded;              // a template is open
    wxString m_fileName;        // path of the open file; empty while untitled
    bool m_modified;            // set by the modified check
    wxNotebook* m_notebook;     // the pages (left pane)
    bool m_majorOnly;           // show major entries only; on from construction
    C_LogGrid* m_console;       // the console view (right pane)
    C_TftpLogFrame* m_tftpLog;  // the transfer-log window, made hidden
    wxToolBar* m_toolBar;       // null when it could not be made

private:
    wxDECLARE_DYNAMIC_CLASS(C_VantrelFrame);
};

extern C_VantrelFrame* g_mainFrame; // the main window while it exists, else null
extern wxFont g_frameFont;          // the main window's font, for the notebook and the pages' check boxes
extern bool g_showAliasNames;       // pages show show-list aliases instead of tree names; on at start
extern bool g_showUncheckedItems;   // pages lay out nodes without a selected key too; on at start
