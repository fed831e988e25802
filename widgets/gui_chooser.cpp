#include "widgets/gui_chooser.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

static GuiChooser s_chooser;

static GuiChooserAnswer ShowToolkitChooser(const GuiChooserRequest& request)
{
    GuiChooserAnswer answer = { false, wxString(), request.filterIndex };
    if (request.directory) {
        wxDirDialog dialog(request.parent, request.message, request.defaultDir,
                           request.style != 0 ? request.style : static_cast<long>(wxDD_DEFAULT_STYLE));
        if (dialog.ShowModal() == wxID_OK) {
            answer.ok = true;
            answer.path = dialog.GetPath();
        }
        return answer;
    }
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, request.defaultFile,
                        request.wildcard, request.style);
    if (request.filterIndex > 0)
        dialog.SetFilterIndex(request.filterIndex);
    if (dialog.ShowModal() == wxID_OK) {
        answer.ok = true;
        answer.path = dialog.GetPath();
        answer.filterIndex = dialog.GetFilterIndex();
    }
    return answer;
}

GuiChooser Gui_SetChooser(GuiChooser chooser)
{
    GuiChooser previous = s_chooser;
    s_chooser = chooser;
    return previous;
}

static GuiChooserAnswer Choose(const GuiChooserRequest& request)
{
    return s_chooser ? s_chooser(request) : ShowToolkitChooser(request);
}

GuiChooserAnswer Gui_ChooseFile(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                const wxString& defaultFile, const wxString& wildcard, long style,
                                int filterIndex)
{
    GuiChooserRequest request = { false, parent, message, defaultDir, defaultFile, wildcard, style, filterIndex };
    return Choose(request);
}

GuiChooserAnswer Gui_ChooseDir(wxWindow* parent, const wxString& message, const wxString& defaultDir, long style)
{
    GuiChooserRequest request = { true, parent, message, defaultDir, wxString(), wxString(), style, 0 };
    return Choose(request);
}
