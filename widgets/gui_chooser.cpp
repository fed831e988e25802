#include "widgets/gui_chooser.h"

#include "core/text.h"
#include "core/wx_text.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/tokenzr.h>

static GuiChooser s_chooser;

static bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

static bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        int n = Utf8_CharLength(text.data() + i, text.size() - i);
        if (n <= 0)
            return false;
        i += (size_t)n;
    }
    return true;
}

// A proposed name as the desktop's chooser can show it: the chooser takes the name as text, so each byte
// that is no part of a UTF-8 character is read as the Latin-1 character of its value ("caf\xE9" is
// proposed as "café", as a Latin-1 system named it). Only the name after the last "/" is text; a
// folder before it keeps its bytes.
static std::string ShowableName(const std::string& path)
{
    size_t start = path.rfind('/');
    start = start == std::string::npos ? 0 : start + 1;
    std::string shown = path.substr(0, start);
    for (size_t i = start; i < path.size();) {
        int n = Utf8_CharLength(path.data() + i, path.size() - i);
        if (n > 0) {
            shown.append(path, i, (size_t)n);
            i += (size_t)n;
        } else {
            unsigned char c = static_cast<unsigned char>(path[i++]);
            shown += static_cast<char>(0xC0 | (c >> 6));
            shown += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return shown;
}

// The request as the toolkit takes it: a folder in the proposed name moves to the starting folder, and
// a starting folder that does not exist gives way to the working directory.
static GuiChooserRequest Mend(const GuiChooserRequest& request)
{
    GuiChooserRequest mended = request;
    size_t slash = request.defaultFile.rfind('/');
    if (slash != std::string::npos) {
        std::string folder = slash == 0 ? std::string("/") : request.defaultFile.substr(0, slash);
        mended.defaultDir = folder[0] == '/' || request.defaultDir.empty() ? folder
                                                                           : request.defaultDir + "/" + folder;
        mended.defaultFile = request.defaultFile.substr(slash + 1);
    }
    if (!mended.defaultDir.empty())
        mended.defaultDir = Gui_StartDir(mended.defaultDir);
    return mended;
}

// The chosen path's bytes, from the desktop's chooser itself: wx's GetPath converts the name to text
// and answers "" for a name (or folder) that is not UTF-8.
static std::string ChosenPath(wxWindow* dialog)
{
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog->GetHandle()));
    std::string path = chosen != nullptr ? std::string(chosen) : std::string();
    g_free(chosen);
    return path;
}

static GuiChooserAnswer ShowToolkitChooser(const GuiChooserRequest& asked)
{
    GuiChooserRequest request = Mend(asked);
    GuiChooserAnswer answer = { false, std::string(), request.filterIndex };
    if (request.directory) {
        wxDirDialog dialog(request.parent, request.message, Text_PathToWx(request.defaultDir),
                           request.style != 0 ? request.style : static_cast<long>(wxDD_DEFAULT_STYLE));
        if (dialog.ShowModal() == wxID_OK) {
            answer.path = ChosenPath(&dialog);
            answer.ok = !answer.path.empty();
        }
        return answer;
    }
    wxFileDialog dialog(request.parent, request.message, Text_PathToWx(request.defaultDir),
                        Text_PathToWx(request.defaultFile), request.wildcard, request.style);
    if (request.filterIndex > 0)
        dialog.SetFilterIndex(request.filterIndex);
    if (dialog.ShowModal() == wxID_OK) {
        answer.path = ChosenPath(&dialog);
        answer.ok = !answer.path.empty();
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

GuiChooserAnswer Gui_ChooseFile(wxWindow* parent, const wxString& message, const std::string& defaultDir,
                                const std::string& defaultFile, const wxString& wildcard, long style,
                                int filterIndex)
{
    GuiChooserRequest request = { false, parent, message, defaultDir, ShowableName(defaultFile), wildcard, style,
                                  filterIndex };
    return Choose(request);
}

GuiChooserAnswer Gui_ChooseDir(wxWindow* parent, const wxString& message, const std::string& defaultDir, long style)
{
    GuiChooserRequest request = { true, parent, message, defaultDir, std::string(), wxString(), style, 0 };
    return Choose(request);
}

wxString Gui_ChooserRequestProblem(const GuiChooserRequest& request)
{
    if (request.directory)
        return wxString();
    if (request.defaultFile.find('/') != std::string::npos)
        return wxString::Format("the proposed name \"%s\" holds a folder", Text_ToWx(request.defaultFile));
    if (!IsUtf8(request.defaultFile))
        return wxString::Format("the proposed name \"%s\" is not UTF-8",
                                Text_ToWx(Str_ShowName(request.defaultFile.c_str())));
    if (!request.defaultDir.empty() && !IsFolder(request.defaultDir))
        return wxString::Format("the starting folder \"%s\" does not exist", Text_ToWx(request.defaultDir));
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

std::string Gui_StartDir(const std::string& directory)
{
    if (!directory.empty() && IsFolder(directory))
        return directory;
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}
