// The one way the editor asks for a file or a directory. Every chooser goes through Gui_ChooseFile or
// Gui_ChooseDir, which show the toolkit's dialogs unless another chooser is installed (tests install one:
// the desktop's choosers cannot be answered through the modal-dialog hook).
//
// What the toolkit takes: a proposed name without a folder (the toolkit asserts on one with a folder)
// that is UTF-8 (the desktop's chooser shows it as text, and warns and refuses to save on anything
// else), and a starting folder that exists, or none (the desktop's file chooser starts at the root for
// a folder that does not exist). Gui_ChooserRequestProblem states that rule; the toolkit's dialogs are
// only ever shown with a request that keeps it.
//
// Folders in requests and the paths answered are bytes, as the file system holds them: a folder or a
// chosen name that is not UTF-8 passes unchanged. A proposed name is text: Gui_ChooseFile proposes a
// name that is not UTF-8 with each stray byte read as Latin-1, and the answer is then the file the
// chooser names (that text, in the folder the chooser was in).
#pragma once

#include <functional>
#include <string>
#include <wx/string.h>

class wxWindow;

struct GuiChooserRequest {
    bool directory;       // a directory chooser (else a file chooser)
    wxWindow* parent;     // may be null
    wxString message;     // the chooser's title
    std::string defaultDir;  // where it starts: an existing folder, or empty for the working directory
    std::string defaultFile; // the proposed name, UTF-8, without a folder (files only)
    wxString wildcard;    // "Kind (*.ext)|*.ext|..." (files only)
    long style;           // wxFD_* or wxDD_* flags
    int filterIndex;      // the kind selected at the start (files only)
};

struct GuiChooserAnswer {
    bool ok;         // false when the chooser was cancelled
    std::string path; // the full path chosen
    int filterIndex; // the kind selected when it closed (files only)
};

typedef std::function<GuiChooserAnswer(const GuiChooserRequest&)> GuiChooser;

// Installs a chooser (an empty one puts the toolkit's dialogs back); answers the one it replaced.
GuiChooser Gui_SetChooser(GuiChooser chooser);

GuiChooserAnswer Gui_ChooseFile(wxWindow* parent, const wxString& message, const std::string& defaultDir,
                                const std::string& defaultFile, const wxString& wildcard, long style,
                                int filterIndex = 0);
GuiChooserAnswer Gui_ChooseDir(wxWindow* parent, const wxString& message, const std::string& defaultDir,
                               long style = 0);

// What in the request the toolkit would not take, as one sentence; empty when nothing. A file chooser's
// proposed name must be UTF-8 and hold no folder, its starting folder must exist (or be empty) and its
// wildcard must pair a description with every pattern; the filter index must name one of the pairs. A
// directory chooser's missing starting folder is no problem: the toolkit starts elsewhere without a word.
wxString Gui_ChooserRequestProblem(const GuiChooserRequest& request);
// The folder a chooser starts in: the directory when it exists, else the working directory.
std::string Gui_StartDir(const std::string& directory);
