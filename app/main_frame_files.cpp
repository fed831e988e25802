// The main window's file commands: open a template or a profile (shown on top of the default template),
// save the template, export the selection as a binary or XML profile, import a profile, and close with
// the question whether to save.
#include "app/main_frame.h"

#include "config/app_settings.h"
#include "config/key_table.h"
#include "config/pack_image.h"
#include "config/template_pack.h"
#include "config/cli_value.h"
#include "core/file_io.h"
#include "core/file_name.h"
#include "core/line_sink.h"
#include "core/text.h"
#include "core/wx_text.h"
#include "widgets/gui_chooser.h"
#include "widgets/gui_util.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

// One kind of file a save dialog writes.
struct SaveKind {
    const char* proposed;  // the name that selects this dialog ("" for the template dialog)
    const char* title;
    const char* wildcard;
    const char* extension; // given to a chosen name that has none
    int fileKind;          // what a chosen name without a known extension is written as
};

const SaveKind kSaveKinds[] = {
    { "noname.profile", "Export Profile", "Profile files (*.profile)|*.profile", "profile",
      FILE_KIND_PROFILE },
    { "noname.xml", "Export Profile XML", "Profile XML files (*.xml)|*.xml", "xml", FILE_KIND_XML },
    { "", "Save Template", "Template files (*.template)|*.template", "template", FILE_KIND_TEMPLATE },
};
const SaveKind& kTemplateKind = kSaveKinds[2];

// The open chooser offers every kind the command opens; the first entry is selected at the start.
const char kOpenWildcard[] = "Templates and profiles (*.template, *.profile, *.xml)|*.template;*.profile;*.xml|"
                             "Template files (*.template)|*.template|"
                             "Profile files (*.profile, *.xml)|*.profile;*.xml|"
                             "All files (*)|*";
const char kImportWildcard[] = "Profile files (*.profile, *.xml)|*.profile;*.xml|"
                               "All files (*)|*";

// Why a template or profile file is refused, besides the reasons of File_ReadErrorText.
const char kNotAPack[] = "not a template or profile";
const char kNotAProfile[] = "not a profile";
const char kDamaged[] = "damaged";

const SaveKind& SaveKindFor(const std::string& proposed)
{
    for (const SaveKind& kind : kSaveKinds) {
        if (proposed == kind.proposed)
            return kind;
    }
    return kTemplateKind;
}

// A file name as a message shows it: its control characters and bytes that are not UTF-8 escaped.
std::string Shown(const std::string& path)
{
    return Str_ShowName(path.c_str());
}

// A reason as the console shows it: literally, never as colour codes.
std::string Literal(const std::string& text)
{
    return Console_Literal(text.c_str());
}

// A file name as the console shows it: escaped, then literally.
std::string ShownLiteral(const std::string& path)
{
    return Literal(Shown(path));
}

bool IsRegularFile(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The folder the profile choosers start in: AppCfgProfileDir, or the working directory without it.
std::string ProfileDir()
{
    return Gui_StartDir(g_appCfg.GetString(APPCFG_PROFILE_DIR));
}

// A path as the console names a loaded file: a relative one joined to the working directory, as the
// choosers answer every name.
std::string FullPath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::string folder = Gui_StartDir(std::string());
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

std::string ReadRefusal(int error)
{
    std::string text = File_ReadErrorText(error);
    if (error == FILE_READ_TOO_LARGE)
        text += " (more than 64 MiB)";
    return text;
}

// Reads a template or profile file whole, an XML profile unwrapped to its pack, without ever waiting on
// the file: only a regular file of at most PACK_FILE_MAX bytes is read. Null, with the reason for the
// operator, for anything else; the caller frees the image. The pack itself is not verified here.
uint8_t* LoadPack(const std::string& path, int* size, std::string* reason)
{
    int error = FILE_READ_OK;
    uint8_t* image = static_cast<uint8_t*>(File_LoadRegular(path.c_str(), PACK_FILE_MAX, size, &error));
    if (image == nullptr) {
        *reason = ReadRefusal(error);
        return nullptr;
    }
    if (Pack_IsXml(image, *size)) {
        bool wrapped = Pack_FindCipherValue(image, *size) > 0;
        if (!wrapped || !Pack_UnwrapXml(image, size)) {
            *reason = wrapped ? kDamaged : kNotAPack;
            free(image);
            return nullptr;
        }
    }
    if (*size < PACK_MAGIC_SIZE || (memcmp(image, PACK_MAGIC_TEMPLATE, PACK_MAGIC_SIZE) != 0 &&
                                    memcmp(image, PACK_MAGIC_PROFILE, PACK_MAGIC_SIZE) != 0)) {
        *reason = kNotAPack;
        free(image);
        return nullptr;
    }
    return image;
}

// Loads a template or profile file into the document; false with the reason otherwise.
bool LoadDocument(PackDocument* doc, const std::string& path, std::string* reason)
{
    PackDocument_Free(doc);
    int size = 0;
    uint8_t* image = LoadPack(path, &size, reason);
    if (image == nullptr)
        return false;
    if (!PackDocument_LoadImage(doc, image, size)) {
        *reason = kDamaged;
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Opening

bool C_VantrelFrame::LoadTemplateFile(const std::string& path, std::string* loaded, std::string* reason)
{
    std::string name = path;
    std::string why;
    bool ok = LoadDocument(&m_doc, name, &why);
    if (!ok && FileName_FindExtensionDot(name.c_str()) < 0) {
        std::string retry = name + ".profile";
        std::string whyRetry;
        ok = LoadDocument(&m_doc, retry, &whyRetry);
        if (ok)
            name = retry;
        else if (why == File_ReadErrorText(FILE_READ_MISSING))
            why = Shown(retry) + ": " + whyRetry; // told by what the profile name gave
    }
    if (ok) {
        g_cliStore = &m_doc.store;
        m_loaded = true;
        m_docChanged = false;
        m_fileName = m_doc.holdsTemplate ? std::string() : name;
        if (loaded != nullptr)
            *loaded = name;
    } else {
        m_loaded = false;
        m_fileName.clear();
        if (reason != nullptr)
            *reason = why;
    }
    return ok;
}

bool C_VantrelFrame::OpenTemplate(const std::string& path, bool rebuild)
{
    std::string loaded;
    std::string reason;
    if (LoadTemplateFile(path, &loaded, &reason)) {
        Console_PrintfTimestamped("File[$y%s$<] loaded\n", ShownLiteral(FullPath(loaded)).c_str());
        if (ApplyOntoDefaultTemplate()) {
            if (rebuild)
                BuildPages();
            m_fileName = loaded;
        } else {
            reason = "the default template cannot be opened";
        }
    } else if (path == DEFAULT_TEMPLATE_FILE) {
        // An unreadable default template is kept as its backup, never simply deleted, before the
        // built-in one is written in its place.
        bool keep = !IsRegularFile(DEFAULT_TEMPLATE_FILE) ||
                    File_Move(DEFAULT_TEMPLATE_BACKUP, DEFAULT_TEMPLATE_FILE, true);
        if (keep && !File_Exists(DEFAULT_TEMPLATE_FILE) &&
            PackDocument_WriteDefaultTemplate(&m_doc, DEFAULT_TEMPLATE_FILE)) {
            PackDocument_Free(&m_doc);
            if (LoadTemplateFile(path, nullptr, &reason) && rebuild)
                BuildPages();
        } else {
            PackDocument_Free(&m_doc);
            // Only a regular file (or none) is ever replaced: a device or FIFO of this name stays.
            if (IsRegularFile(DEFAULT_TEMPLATE_FILE) || !File_Exists(DEFAULT_TEMPLATE_FILE))
                reason += "; the built-in template cannot be written in its place";
        }
    }
    if (!m_loaded) {
        Console_PrintfTimestamped("$rOpen Template[%s] Failed: %s$<\n", ShownLiteral(path).c_str(),
                                  Literal(reason).c_str());
        Gui_WarnBox("Warning", "Open Template[%s] Failed!\n%s\n", Shown(path).c_str(), reason.c_str());
    }
    return m_loaded;
}

bool C_VantrelFrame::ApplyOntoDefaultTemplate()
{
    if (m_doc.holdsTemplate)
        return true;
    std::string name = m_fileName;
    int32_t size = m_doc.imageSize;
    uint8_t* copy = size > 0 && m_doc.image != nullptr ? static_cast<uint8_t*>(malloc(static_cast<size_t>(size)))
                                                        : nullptr;
    if (copy == nullptr) {
        CloseTemplate();
        return false;
    }
    memcpy(copy, m_doc.image, static_cast<size_t>(size));
    CloseTemplate();
    bool ok = LoadDefaultTemplate(false);
    if (ok) {
        m_fileName = name;
        PackDocument_ApplyProfile(&m_doc, copy, size, m_doc.keyFlags);
    } else {
        CloseTemplate();
    }
    free(copy);
    return ok;
}

bool C_VantrelFrame::LoadDefaultTemplate(bool rebuild)
{
    bool ok = OpenTemplate(DEFAULT_TEMPLATE_FILE, rebuild);
    m_fileName.clear();
    return ok;
}

bool C_VantrelFrame::NewTemplate()
{
    if (!QueryCloseTemplate())
        return false;
    return LoadDefaultTemplate(true);
}

bool C_VantrelFrame::OpenTemplateDialog()
{
    if (!QueryCloseTemplate())
        return m_loaded;
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx("Open Template"), Gui_StartDir(std::string()),
                                             std::string(), Text_ToWx(kOpenWildcard), wxFD_OPEN);
    if (answer.ok)
        OpenTemplate(answer.path, true);
    return m_loaded;
}

// ---------------------------------------------------------------------------------------------------
// Closing

bool C_VantrelFrame::CloseTemplate()
{
    if (m_loaded || m_doc.image != nullptr) {
        if (g_cliStore == &m_doc.store)
            g_cliStore = nullptr;
        PackDocument_Free(&m_doc);
        m_loaded = false;
        m_fileName.clear();
        tpl_reset_to_builtin();
    }
    // The status line named a page or an option of the document.
    if (GetStatusBar() != nullptr)
        SetStatusText(wxString(), 0);
    return true;
}

bool C_VantrelFrame::QueryCloseTemplate()
{
    if (!m_loaded)
        return true;
    // Edits already read back count as much as those the pages still show.
    m_modified = m_docChanged;
    CheckModified();
    bool agreed = true;
    if (m_modified && !m_fileName.empty()) {
        wxString text = Text_ToWx("Save File[" + Shown(m_fileName) + "]?");
        int answer = wxMessageBox(text, Text_ToWx("Save File"), wxYES_NO | wxCANCEL | wxICON_NONE, nullptr);
        if (answer == wxYES)
            agreed = Save(m_fileName, false);
        else
            agreed = answer == wxNO;
    } else if (m_modified) {
        agreed = SaveUntitled();
    }
    if (agreed) {
        ClearPages();
        CloseTemplate();
    }
    return agreed;
}

// ---------------------------------------------------------------------------------------------------
// Saving and exporting

bool C_VantrelFrame::Save(const std::string& name, bool xml)
{
    if (!m_loaded) {
        Console_PrintfTimestamped("$rNo file loaded$<\n");
        return true;
    }
    return SaveAsDialog(name, xml);
}

bool C_VantrelFrame::SaveUntitled()
{
    return Save(m_fileName, false);
}

bool C_VantrelFrame::SaveAsDialog(const std::string& name, bool xml)
{
    (void)xml; // the dialog's kind says it
    std::string proposed = name.empty() ? std::string("noname.template") : name;
    const SaveKind& kind = SaveKindFor(proposed);
    // The chooser takes the folder and the bare name apart. A named template is proposed where it is.
    size_t slash = proposed.rfind('/');
    std::string proposedFolder = slash == std::string::npos ? std::string()
                                 : slash == 0                ? std::string("/")
                                                             : proposed.substr(0, slash);
    std::string proposedFile = slash == std::string::npos ? proposed : proposed.substr(slash + 1);
    std::string folder = &kind == &kTemplateKind && !name.empty() ? Gui_StartDir(proposedFolder) : ProfileDir();
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx(kind.title), folder, proposedFile,
                                             Text_ToWx(kind.wildcard), wxFD_SAVE);
    if (!answer.ok)
        return false;
    std::string path = answer.path;
    if (path.empty()) {
        Console_PrintfTimestamped("Bad filename %s\n", ShownLiteral(path).c_str());
        return false;
    }
    int fileKind = FileName_KindOf(path.c_str());
    if (fileKind == FILE_KIND_OTHER) {
        // The desktop's save chooser adds no extension: a bare name gets the one of the dialog's kind.
        if (FileName_FindExtensionDot(path.c_str()) < 0)
            path = path + "." + kind.extension;
        fileKind = kind.fileKind;
    }
    bool ownFile = File_SameTarget(path.c_str(), m_fileName.c_str());
    if (!ownFile && File_Exists(path.c_str())) {
        if (!Gui_ConfirmBox(kind.title, "File[%s] already exists, overwrite?", Shown(path).c_str())) {
            Console_PrintfTimestamped("User abort\n");
            return false;
        }
    }
    // The pages are read back once, before the question and the write: each refused value is one line.
    UpdateDataFromControls();
    if (fileKind != FILE_KIND_TEMPLATE) {
        int32_t count = 0;
        int32_t largest = 0;
        PackDocument_ProfileSize(&m_doc, &count, &largest);
        if (count == 0 && !Gui_ConfirmBox(kind.title, "No option is selected: File[%s] would hold no option. "
                                                      "Write it anyway?", Shown(path).c_str())) {
            Console_PrintfTimestamped("User abort\n");
            return false;
        }
    }
    if (!m_loaded || !WriteDocument(path, fileKind)) {
        // The editor's outputs never wait (FileOutput_SetNoWait): EAGAIN is a FIFO or device that
        // nobody reads.
        const char* why = errno == EAGAIN ? "no reader ready"
                          : errno != 0    ? strerror(errno)
                                          : "the file cannot be written";
        Console_PrintfTimestamped("File[$y%s$<] saved $R$yfailed$<$[: %s\n", ShownLiteral(path).c_str(),
                                  Literal(why).c_str());
        return false;
    }
    // A template written is the document's file from now on; a profile written over the open profile
    // leaves that the document's file.
    if (fileKind == FILE_KIND_TEMPLATE)
        m_fileName = path;
    if (fileKind == FILE_KIND_TEMPLATE || ownFile)
        m_docChanged = false;
    Console_PrintfTimestamped("File[$y%s$<] saved $yOK$<\n", ShownLiteral(path).c_str());
    return true;
}

bool C_VantrelFrame::SaveFile(const std::string& path, bool xml)
{
    return m_loaded && WriteFile(path, xml);
}

bool C_VantrelFrame::WriteFile(const std::string& path, bool xml)
{
    const std::string& name = path;
    int kind = FileName_KindOf(name.c_str());
    if (kind == FILE_KIND_OTHER)
        kind = xml ? FILE_KIND_XML : FILE_KIND_PROFILE;
    return WriteFileAs(name, kind);
}

bool C_VantrelFrame::WriteFileAs(const std::string& path, int kind)
{
    if (!CanWrite())
        return false;
    UpdateDataFromControls();
    return WriteDocument(path, kind);
}

bool C_VantrelFrame::WriteDocument(const std::string& path, int kind)
{
    if (!CanWrite())
        return false;
    errno = 0; // the writers leave the reason of a failure here
    if (kind == FILE_KIND_TEMPLATE)
        return PackDocument_WriteTemplateWithFlags(&m_doc, path.c_str());
    if (kind == FILE_KIND_XML)
        return PackDocument_ExportXml(&m_doc, path.c_str());
    return PackDocument_SaveProfile(&m_doc, path.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Import

bool C_VantrelFrame::ImportProfile()
{
    if (!m_loaded) {
        Console_PrintfTimestamped("$rYou have to open a template first$<\n");
        return false;
    }
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx("Import Profile"), ProfileDir(), std::string(),
                                             Text_ToWx(kImportWildcard), wxFD_OPEN);
    if (!answer.ok)
        return false;
    const std::string& path = answer.path;
    Console_PrintfTimestamped("Import Profile[$y%s$<]\n", ShownLiteral(path).c_str());
    int size = 0;
    std::string reason;
    uint8_t* image = LoadPack(path, &size, &reason);
    if (image == nullptr && reason != kNotAPack) {
        Console_PrintfTimestamped("$rLoad Profile[%s] failed: %s$<\n", ShownLiteral(path).c_str(),
                                  Literal(reason).c_str());
        return false;
    }
    if (image == nullptr || memcmp(image, PACK_MAGIC_PROFILE, PACK_MAGIC_SIZE) != 0)
        reason = kNotAProfile;
    else if (!Pack_Verify(image, &size, false))
        reason = kDamaged;
    if (!reason.empty()) {
        free(image);
        Console_PrintfTimestamped("$rBad Profile[%s]: %s$<\n", ShownLiteral(path).c_str(),
                                  Literal(reason).c_str());
        return false;
    }
    // The pages' edits are read back first, so that the import keeps every value it does not set.
    UpdateDataFromControls();
    // A profile the template cannot take changes nothing: its selection is put back with the pages.
    uint8_t* saved = PackDocument_CopyFlags(&m_doc);
    ClearPages();
    PackDocument_ClearFlags(&m_doc);
    int result = PackDocument_ApplyProfile(&m_doc, image, size, m_doc.keyFlags);
    bool ok = result == PROFILE_APPLY_UNCHANGED || result == PROFILE_APPLY_CHANGED;
    if (ok) {
        Console_PrintfTimestamped("Profile[$y%s$<] import OK\n", ShownLiteral(path).c_str());
        bool selectionChanged = !PackDocument_FlagsEqual(&m_doc, saved);
        if (result == PROFILE_APPLY_CHANGED || selectionChanged)
            m_docChanged = true;
    } else {
        Console_PrintfTimestamped("$rBad Profile[%s]: %s$<\n", ShownLiteral(path).c_str(),
                                  result == PROFILE_APPLY_NO_MEMORY ? "out of memory"
                                                                    : "the profile does not fit the template");
        PackDocument_RestoreFlags(&m_doc, saved);
    }
    BuildPages();
    free(saved);
    free(image);
    return ok;
}
