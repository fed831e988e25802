#include "widgets/gui_chooser.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

static GuiChooser s_chooser;

// The request as the toolkit takes it: a folder in the proposed name moves to the starting folder, and
// a starting folder that does not exist gives way to the working directory.
static GuiChooserRequest Mend(const GuiChooserRequest& request)
{
    GuiChooserRequest mended = request;
    wxFileName proposed(request.defaultFile);
    if (!proposed.GetPath().empty()) {
        mended.defaultDir = proposed.IsAbsolute() || request.defaultDir.empty()
                                ? proposed.GetPath()
                                : request.defaultDir + wxFILE_SEP_PATH + proposed.GetPath();
        mended.defaultFile = proposed.GetFullName();
    }
    if (!mended.defaultDir.empty())
        mended.defaultDir = Gui_StartDir(mended.defaultDir);
    return mended;
}

static GuiChooserAnswer ShowToolkitChooser(const GuiChooserRequest& asked)
{
    GuiChooserRequest request = Mend(asked);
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

wxString Gui_ChooserRequestProblem(const GuiChooserRequest& request)
{
    if (request.directory)
        return wxString();
    if (!wxFileName(request.defaultFile).GetPath().empty())
        return wxString::Format("the proposed name \"%s\" holds a folder", request.defaultFile);
    if (!request.defaultDir.empty() && !wxDirExists(request.defaultDir))
        return wxString::Format("the starting folder \"%s\" does not exist", request.defaultDir);
    wxArrayString parts = wxStringTokenize(request.wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
    if (request.wildcard.empty())
        parts.clear();
    if (parts.size() % 2 != 0)
        return wxString::Format("the wildcard \"%s\" has a description without a pattern", request.wildcard);
    for (const wxString& part : parts) {
        if (part.empty())
            return wxString::Format("the wildcard \"%s\" has an empty part", request.wildcard);
    }
    if (request.filterIndex < 0 || (request.filterIndex > 0 && 2 * static_cast<size_t>(request.filterIndex) >= parts.size()))
        return wxString::Format("the filter index %d names no kind of \"%s\"", request.filterIndex, request.wildcard);
    return wxString();
}

wxString Gui_StartDir(const wxString& directory)
{
    return !directory.empty() && wxDirExists(directory) ? directory : wxGetCwd();
}
