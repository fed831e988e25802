// The one way the editor asks for a file or a directory. Every chooser goes through Gui_ChooseFile or
// Gui_ChooseDir, which show the toolkit's dialogs unless another chooser is installed (tests install one:
// the desktop's choosers cannot be answered through the modal-dialog hook).
#pragma once

#include <functional>
#include <wx/string.h>

class wxWindow;

struct GuiChooserRequest {
    bool directory;       // a directory chooser (else a file chooser)
    wxWindow* parent;     // may be null
    wxString message;     // the chooser's title
    wxString defaultDir;  // where it starts
    wxString defaultFile; // the proposed name (files only)
    wxString wildcard;    // "Kind (*.ext)|*.ext|..." (files only)
    long style;           // wxFD_* or wxDD_* flags
    int filterIndex;      // the kind selected at the start (files only)
};

struct GuiChooserAnswer {
    bool ok;         // false when the chooser was cancelled
    wxString path;   // the full path chosen
    int filterIndex; // the kind selected when it closed (files only)
};

typedef std::function<GuiChooserAnswer(const GuiChooserRequest&)> GuiChooser;

// Installs a chooser (an empty one puts the toolkit's dialogs back); answers the one it replaced.
GuiChooser Gui_SetChooser(GuiChooser chooser);

GuiChooserAnswer Gui_ChooseFile(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                const wxString& defaultFile, const wxString& wildcard, long style,
                                int filterIndex = 0);
GuiChooserAnswer Gui_ChooseDir(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                               long style = 0);
