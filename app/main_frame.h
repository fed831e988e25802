// The editor's main window: menus, toolbar, status line, the page notebook beside the console view, the
// hidden transfer-log window, the open document; and the program's console sink while it exists.
#pragma once

#include "app/frame_sizing.h"
#include "app/page_builder.h"
#include "app/window_ids.h"
#include "config/pack_document.h"
#include "core/line_sink.h"

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <string>

class C_LogGrid;
class C_TftpLogFrame;
class C_VantrelCheckBox;
class wxBookCtrlEvent;
class wxCloseEvent;
class wxCommandEvent;
struct ConfigTreeNode;
class wxNotebook;
class wxStatusBar;
class wxSplitterWindow;
class wxToolBar;

#define DEFAULT_TEMPLATE_FILE "default.template"
#define DEFAULT_TEMPLATE_BACKUP "default.template.bak" // an unreadable default template, kept

enum {
    MAIN_STATUS_BAR_ID = 0,
    MAIN_SASH_POSITION = 400, // the notebook's width beside the console at the start
    MAIN_PANE_MIN_SIZE = 200, // neither the notebook nor the console is ever narrower, however small the
                              // window was made
    MAIN_MIN_ROWS = 4,        // console rows the smallest window still shows below the notebook's tabs
    MAIN_TOOL_SIZE = 32       // tool pictures are 32 x 32
};

#define APP_TITLE "Quillmere"
#define APP_VERSION QUILLMERE_VERSION // "1.3.13.0"
// The console sink's time prefix: black background, the hour, minute and second in bright green with
// white colons, then the previous background for the rest of the line.
#define MAIN_TIME_PREFIX "$B$i%02d$<$w:$<$i%02d$<$w:$<$i%02d$< $["

// The main window. Built once by the start-up; it is also the line sink that the console functions write
// to from its Init until the start of its destruction, and it hands every finished line to the console
// view. Its destruction saves the settings, stops the CLI layer and empties the show list.
class C_VantrelFrame : public wxFrame, public C_LineSink {
public:
    // For dynamic creation: Init only; no window is made.
    C_VantrelFrame();
    C_VantrelFrame(wxWindow* parent, const wxString& title, int width, int height);
    ~C_VantrelFrame() override;

    // No document, an untitled name, the console sink's settings; makes this window g_mainFrame and the
    // console target.
    void Init();
    // Writes the settings file, as the window's destruction does; a file that cannot be written is told
    // in one line on stderr.
    void SaveSettings();
    // Hands one finished line to the console view; nothing while there is none.
    void OutputLine(const char* line) override;
    // The status line, whose texts are painted with the rest of the window.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

    // --- menus, tools and their routing, made from the command table (main_frame_commands.cpp) ---
    void BuildMenuBar();
    void BuildToolBar(); // the window has no toolbar when it cannot be made
    // Routes the menu events of every command that a menu item or a tool carries to OnCommand.
    void RouteCommands();

    // --- the pages (main_frame.cpp; built by m_pages) ---
    // Builds the pages for the view state and shows the title of the page in view on the status line.
    void BuildPages();
    // Deletes every page with its controls.
    void ClearPages();
    // The status line := the title of the page shown ("name: description" of its top-level node);
    // empty without one.
    void ShowPageTitle();
    void OnPageChanged(wxBookCtrlEvent& event);

    // --- the file commands (main_frame_files.cpp); true for success ---
    // Paths are bytes as the file system holds them (a name need not be UTF-8); messages show them
    // through Str_ShowName.
    // Loads a template or profile file into the document (a name without extension that does not load
    // is tried once more with ".profile"); the file name is the path for a profile, else empty. Only a
    // regular file of at most PACK_FILE_MAX bytes is read. On success the name that loaded goes to
    // loaded, on failure the reason the operator is shown to reason (when they are given).
    bool LoadTemplateFile(const std::string& path, std::string* loaded = nullptr, std::string* reason = nullptr);
    // Loads a file, shows a profile on top of the default template and builds the pages when rebuild is
    // set; an unreadable default template is kept as its backup and written anew. The file name is the
    // name that loaded; the console names each file loaded by its full path. A failure is told in a box
    // and on the console, with its reason. Answers m_loaded.
    bool OpenTemplate(const std::string& path, bool rebuild);
    // Turns an opened profile into the default template with the profile's values and keys selected.
    bool ApplyOntoDefaultTemplate();
    bool LoadDefaultTemplate(bool rebuild);
    bool NewTemplate();
    bool OpenTemplateDialog();
    // Frees the document, puts the built-in tables back and empties the status line; always true.
    bool CloseTemplate();
    // Asks whether to save a document that differs from its file or whose pages show edits, then closes
    // it; false when the operator cancels.
    bool QueryCloseTemplate();
    // The save dialog for the name (as a template, or "noname.profile" / "noname.xml" for the exports);
    // without a document "No file loaded" and true.
    bool Save(const std::string& name, bool xml);
    bool SaveUntitled();
    // Save Template proposes the open file in its own folder; the exports and an untitled template start
    // in AppCfgProfileDir (the working directory when it does not exist). The chosen name's known
    // extension decides what is written; a bare name gets the dialog's extension and any other name the
    // dialog's kind. A write failure is told with its reason.
    bool SaveAsDialog(const std::string& name, bool xml);
    bool SaveFile(const std::string& path, bool xml);
    // Reads the controls back and writes the file whose kind the path's extension gives (a path without
    // a known extension: XML when xml is set, else a binary profile).
    bool WriteFile(const std::string& path, bool xml);
    // Reads the controls back and writes the path as a file of that kind (a FileKind of core/file_name.h);
    // on failure errno says why (0 when the writer gave no reason).
    bool WriteFileAs(const std::string& path, int kind);
    // Writes the document as it is, without reading the pages back; otherwise as WriteFileAs.
    bool WriteDocument(const std::string& path, int kind);
    // Reads the controls back, then applies a profile to the open template.
    bool ImportProfile();

    // --- read-back and modified check (read_back.cpp) ---
    // Writes every control's value (hidden ones too) into the store and every selection box into the
    // flags, when a template is loaded; sets m_docChanged when that changed a value or a selection. A
    // value the option refuses is left out: its field is marked, the console names the option, the text
    // and the value it keeps, and the status line shows the first.
    void UpdateDataFromControls();
    void NoteRefusal(const std::string& statusText);
    // Sets m_modified when a shown control differs from the store or a box from its remembered state.
    void CheckModified();
    bool CanWrite(); // always true

    // --- commands (main_frame_commands.cpp) ---
    // Runs the command table's handler of the event's id; an id the table does not hold does nothing.
    void OnCommand(wxCommandEvent& event);
    void ShowAbout();
    // Asks the close question when the close can be vetoed; a cancelled question keeps the window.
    void OnClose(wxCloseEvent& event);
    // The view switches rebuild the pages of an open template; UncheckAll answers false, the others true.
    bool UncheckAll();
    bool ToggleMajorEntries();
    bool ToggleAliasNames();
    bool ToggleUncheckedItems();
    // The Template menu's check items show the three view switches as they are.
    void ShowViewState();
    // Opens the transfer-log window on the transfer-log directory the first time, then shows it.
    void ShowTftpLog();
    // Runs the Setting Directory dialog.
    void ShowSettingDirectory();

    PackDocument m_doc;         // the open document; its flag bytes are the pages' check boxes
    bool m_loaded;              // a template is open
    std::string m_fileName;     // path of the open file, its bytes as the file system holds them; empty
                                // while untitled
    bool m_modified;            // set by the modified check
    int m_refusals;             // values the last read-back refused
    bool m_docChanged;          // the document differs from its file: set by a read-back, import or
                                // Uncheck All that changed a value or a selection; cleared by an open
                                // and by a save into the document's own file
    wxNotebook* m_notebook;     // the pages (left pane)
    C_PageBuilder m_pages;      // builds and clears the pages
    PageViewState m_view;       // the view switches the pages are built for; major only is on from
                                // construction
    bool m_pagesBusy;           // pages being built, cleared or read back: the controls leave the status
                                // line alone (grid cursors move, the notebook changes pages)
    C_LogGrid* m_console;       // the console view (right pane)
    C_TftpLogFrame* m_tftpLog;  // the transfer-log window, made hidden
    wxToolBar* m_toolBar;       // null when it could not be made
    wxSplitterWindow* m_splitter; // holds the notebook and the console, filling the client area
    C_FrameSizing m_sizing;     // the window's minimum size, the sizes it is given, the divider

private:
    // The menu shows the switches as they now are; with a template open, the pages are read back and
    // rebuilt.
    void RebuildAfterReadBack();
    // Flips one view switch, says its new state on the console and rebuilds; true.
    bool ToggleView(bool PageViewState::*change, const char* onText, const char* offText);

    wxDECLARE_DYNAMIC_CLASS(C_VantrelFrame);
    wxDECLARE_EVENT_TABLE();
};

extern C_VantrelFrame* g_mainFrame; // the main window while it exists, else null
extern wxFont g_frameFont;          // the main window's font, for the notebook and the pages' check boxes
