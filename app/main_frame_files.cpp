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
#include "core/line_sink.h"
#include "core/wx_text.h"
#include "widgets/gui_chooser.h"
#include "widgets/gui_util.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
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
};

const SaveKind kSaveKinds[] = {
    { "noname.profile", "Export Profile", "Profile files (*.profile)|*.profile", "profile" },
    { "noname.xml", "Export Profile XML", "Profile XML files (*.xml)|*.xml", "xml" },
    { "", "Save Template", "Template files (*.template)|*.template", "template" },
};

const SaveKind& SaveKindFor(const wxString& proposed)
{
    for (const SaveKind& kind : kSaveKinds) {
        if (proposed == kind.proposed)
            return kind;
    }
    return kSaveKinds[2]; // the template dialog
}

std::string Bytes(const wxString& text)
{
    return Text_FromWx(text);
}

bool IsRegularFile(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// All selection flags of the open template cleared; the flags cover the key table.
void ClearFlags(PackDocument* doc)
{
    if (doc->keyFlags != nullptr && g_keyCount > 0)
        memset(doc->keyFlags, 0, static_cast<size_t>(g_keyCount));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Opening

bool C_VantrelFrame::LoadTemplateFile(const wxString& path)
{
    std::string name = Bytes(path);
    bool ok = PackDocument_LoadFile(&m_doc, name.c_str());
    if (!ok && FindExtensionDot(name.c_str()) < 0) {
        name += ".profile";
        ok = PackDocument_LoadFile(&m_doc, name.c_str());
    }
    if (ok) {
        g_cliStore = &m_doc.store;
        m_loaded = true;
        m_fileName = m_doc.holdsTemplate ? wxString() : Text_ToWx(name);
    } else {
        m_loaded = false;
        m_fileName.clear();
    }
    return ok;
}

bool C_VantrelFrame::OpenTemplate(const wxString& path, bool rebuild)
{
    if (LoadTemplateFile(path)) {
        Console_PrintfTimestamped("File[$y%s$<] loaded\n", Bytes(path).c_str());
        if (ApplyOntoDefaultTemplate()) {
            if (rebuild)
                BuildPages();
            m_fileName = path;
        }
    } else if (path == Text_ToWx(DEFAULT_TEMPLATE_FILE)) {
        // An unreadable default template is kept as its backup, never simply deleted, before the
        // built-in one is written in its place.
        bool keep = !IsRegularFile(DEFAULT_TEMPLATE_FILE) ||
                    File_Move(DEFAULT_TEMPLATE_BACKUP, DEFAULT_TEMPLATE_FILE, true);
        if (keep && !File_Exists(DEFAULT_TEMPLATE_FILE) &&
            PackDocument_WriteDefaultTemplate(&m_doc, DEFAULT_TEMPLATE_FILE)) {
            PackDocument_Free(&m_doc);
            if (LoadTemplateFile(path) && rebuild)
                BuildPages();
        } else {
            PackDocument_Free(&m_doc);
        }
    }
    if (!m_loaded)
        Gui_WarnBox("Warning", "Open Template[%s] Failed!\n", Bytes(path).c_str());
    return m_loaded;
}

bool C_VantrelFrame::ApplyOntoDefaultTemplate()
{
    if (m_doc.holdsTemplate)
        return true;
    wxString name = m_fileName;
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
    bool ok = OpenTemplate(Text_ToWx(DEFAULT_TEMPLATE_FILE), rebuild);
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
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx("Open Template"), Util_GetCurrentDir(), wxEmptyString,
                                             Text_ToWx("Template files (*.template)|*.template"), wxFD_OPEN);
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
    return true;
}

bool C_VantrelFrame::QueryCloseTemplate()
{
    if (!m_loaded)
        return true;
    m_modified = false;
    CheckModified();
    bool agreed = true;
    if (m_modified && !m_fileName.empty()) {
        wxString text = Text_ToWx("Save File[") + m_fileName + Text_ToWx("]?");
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

bool C_VantrelFrame::Save(const wxString& name, bool xml)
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

bool C_VantrelFrame::SaveAsDialog(const wxString& name, bool xml)
{
    wxString proposed = name.empty() ? Text_ToWx("noname.template") : name;
    const SaveKind& kind = SaveKindFor(proposed);
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx(kind.title), g_appCfg.GetString(APPCFG_PROFILE_DIR),
                                             proposed, Text_ToWx(kind.wildcard), wxFD_SAVE);
    if (!answer.ok)
        return false;
    std::string path = Bytes(answer.path);
    if (path.empty()) {
        Console_PrintfTimestamped("Bad filename %s\n", path.c_str());
        return false;
    }
    // The desktop's save chooser adds no extension: a bare name gets the one of the dialog's kind.
    if (FindExtensionDot(path.c_str()) < 0)
        path = path + "." + kind.extension;
    if (path != Bytes(name) && File_Exists(path.c_str())) {
        if (!Gui_ConfirmBox(kind.title, "File[%s] already exists, overwrite?", path.c_str())) {
            Console_PrintfTimestamped("User abort\n");
            return false;
        }
    }
    if (!SaveFile(Text_ToWx(path), xml)) {
        Console_PrintfTimestamped("File[$y%s$<] saved $R$yfailed$<$[\n", path.c_str());
        return false;
    }
    if (IsTemplateFile(path.c_str()))
        m_fileName = Text_ToWx(path);
    Console_PrintfTimestamped("File[$y%s$<] saved $yOK$<\n", path.c_str());
    return true;
}

bool C_VantrelFrame::SaveFile(const wxString& path, bool xml)
{
    return m_loaded && WriteFile(path, xml);
}

bool C_VantrelFrame::WriteFile(const wxString& path, bool xml)
{
    if (!CanWrite())
        return false;
    UpdateDataFromControls();
    std::string name = Bytes(path);
    if (IsTemplateFile(name.c_str()))
        return PackDocument_WriteTemplateWithFlags(&m_doc, name.c_str());
    return xml ? PackDocument_ExportXml(&m_doc, name.c_str()) : PackDocument_SaveProfile(&m_doc, name.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Import

bool C_VantrelFrame::ImportProfile()
{
    if (!m_loaded) {
        Console_PrintfTimestamped("$rYou have to open a template first$<\n");
        return false;
    }
    GuiChooserAnswer answer = Gui_ChooseFile(this, Text_ToWx("Import Profile"), Util_GetCurrentDir(), wxEmptyString,
                                             Text_ToWx("Profile files (*.profile, *.xml)|*.profile;*.xml"), wxFD_OPEN);
    if (!answer.ok)
        return false;
    std::string path = Bytes(answer.path);
    Console_PrintfTimestamped("Import Profile[$y%s$<]\n", path.c_str());
    int size = 0;
    uint8_t* image = static_cast<uint8_t*>(File_Load(path.c_str(), &size));
    if (image == nullptr || size <= 0) {
        free(image);
        Console_PrintfTimestamped("$rLoad Profile[%s] failed$<\n", path.c_str());
        return false;
    }
    if (!Pack_Verify(image, &size, false)) {
        free(image);
        Console_PrintfTimestamped("$rBad Profile\n");
        return false;
    }
    // A profile the template cannot take changes nothing: its selection is put back with the pages.
    uint8_t* saved = static_cast<uint8_t*>(malloc(static_cast<size_t>(g_keyCount > 0 ? g_keyCount : 1)));
    if (saved != nullptr && m_doc.keyFlags != nullptr && g_keyCount > 0)
        memcpy(saved, m_doc.keyFlags, static_cast<size_t>(g_keyCount));
    ClearPages();
    ClearFlags(&m_doc);
    int result = PackDocument_ApplyProfile(&m_doc, image, size, m_doc.keyFlags);
    bool ok = result == PROFILE_APPLY_UNCHANGED || result == PROFILE_APPLY_CHANGED;
    if (ok) {
        Console_PrintfTimestamped("Profile[$y%s$<] import OK\n", path.c_str());
    } else {
        Console_PrintfTimestamped("$rBad Profile\n");
        if (saved != nullptr && m_doc.keyFlags != nullptr && g_keyCount > 0)
            memcpy(m_doc.keyFlags, saved, static_cast<size_t>(g_keyCount));
    }
    BuildPages();
    free(saved);
    free(image);
    return ok;
}

// ---------------------------------------------------------------------------------------------------
// File names

int C_VantrelFrame::FindExtensionDot(const char* path)
{
    if (path == nullptr)
        return -1;
    int dot = -1;
    for (int i = 0; path[i] != '\0'; i++) {
        if (path[i] == '.')
            dot = i;
        else if (path[i] == '/' || path[i] == '\\')
            dot = -1;
    }
    return dot;
}

bool C_VantrelFrame::HasExtension(const char* path, const char* extension)
{
    int dot = FindExtensionDot(path);
    if (dot < 0 || extension == nullptr)
        return false;
    return strncasecmp(path + dot + 1, extension, strlen(extension)) == 0;
}

bool C_VantrelFrame::IsTemplateFile(const char* path)
{
    return HasExtension(path, "template");
}

bool C_VantrelFrame::IsProfileFile(const char* path)
{
    return HasExtension(path, "profile");
}
