// make_seeds DIR: writes the seed corpora of the fuzz targets into DIR/verify, DIR/template and
// DIR/profile: the default template (sealed and plain) and a profile of a few keys (sealed, plain
// and XML-wrapped), all written by the program itself.
#include "config/cli_builtin_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/key_ids.h"
#include "config/pack_document.h"
#include "config/pack_image.h"
#include "config/profile_access.h"
#include "config/template_pack.h"
#include "core/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

// Writes the plain (unscrambled) form of a sealed pack file.
static bool WritePlain(const std::string& sealedPath, const std::string& plainPath, bool isTemplate)
{
    int size = 0;
    uint8_t* image = (uint8_t*)File_Load(sealedPath.c_str(), &size);
    bool ok = image && Pack_Verify(image, &size, isTemplate) && File_Write(plainPath.c_str(), image, size);
    free(image);
    return ok;
}

static bool Copy(const std::string& from, const std::string& to)
{
    return File_Copy(to.c_str(), from.c_str(), true);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "make_seeds");
        return 2;
    }
    std::string dir = argv[1];
    for (const char* sub : {"", "/verify", "/template", "/profile"})
        mkdir((dir + sub).c_str(), 0755);
    cli_init();
    cli_build_option_tree(0, 0);
    g_keepKeyDefs = true;
    PackDocument doc;
    PackDocument_Reset(&doc);
    std::string tpl = dir + "/verify/default.template";
    bool ok = PackDocument_WriteDefaultTemplate(&doc, tpl.c_str()) && PackDocument_LoadFile(&doc, tpl.c_str());
    if (ok) {
        memset(doc.keyFlags, 0, (size_t)doc.recordCount);
        for (int key : {(int)KEY_PhoneNumber, (int)KEY_ListenPort, (int)KEY_UsesDhcp, (int)KEY_Extension})
            PackDocument_SetKeyFlag(&doc, key, 1);
        std::string profile = dir + "/verify/device.profile";
        std::string xml = dir + "/verify/device.xml";
        ok = PackDocument_SaveProfile(&doc, profile.c_str()) && PackDocument_ExportXml(&doc, xml.c_str()) &&
             WritePlain(tpl, dir + "/template/default.plain", true) &&
             WritePlain(profile, dir + "/profile/device.plain", false) && Copy(xml, dir + "/profile/device.xml");
    }
    PackDocument_Free(&doc);
    KeyDef_FreeList();
    cli_exit();
    if (!ok) {
        fprintf(stderr, "make_seeds: cannot write the seeds into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
