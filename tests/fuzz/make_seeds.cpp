// make_seeds DIR: writes the seed corpora of the fuzz targets into DIR/verify, DIR/template,
// DIR/profile, DIR/login and DIR/cli: the default template (sealed), two small templates of a few keys
// and nodes (plain; the template reader's seed, so that each run is short), a profile of a few keys
// (sealed, plain and XML-wrapped), login tokens, all written by the program itself, and CLI text.
#include "config/cli_builtin_tree.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/id_scramble.h"
#include "config/ini_file.h"
#include "config/key_table.h"
#include "config/messages.h"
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

// A template of four keys, three tree nodes and a few messages, written with the template writer.
static bool WriteSmallTemplate(const std::string& sealedPath)
{
    static KeyInfoRow rows[] = {
        {1, "Ip", 0, 11, KEYTYPE_STR, 15, 1, 0, "192.168.1.2", 0, 0, 0, 0, -1, 1, 0x0, 0, 0},
        {1, "ListenPort", 1, 45, KEYTYPE_INT, 0, 2, 0, "", 5060, 1, 1, 65535, 3, 1, 0x0, 0, 0},
        {1, "UsesDhcp", 2, 10, KEYTYPE_BOOL, 0, 2, 0, "", 1, 0, 0, 0, -1, 1, 0x0, 0, 0},
        {1, "Password", 3, 22, KEYTYPE_PASS, 20, 3, 0, "", 0, 0, 0, 0, -1, 4, 0x0, 0, 0},
    };
    static const MessageRow messages[] = {
        {{"Unknown message", "", ""}}, {{"IP", "", ""}}, {{"Port", "", ""}}, {{"s", "", ""}},
    };
    static const char* const cliMessages[] = {"root", "net", "value"};
    if (!KeyTable_Set(rows, 4))
        return false;
    Msg_SetTable(messages, 4);
    const char* const* savedCliMsgs = g_cliMsgTable;
    int32_t savedCliMsgCount = g_cliMsgCount;
    g_cliMsgTable = cliMessages;
    g_cliMsgCount = 3;
    ConfigTreeNode* savedRoot = g_cliRoot;
    IniFile* savedStore = g_cliStore;
    g_cliRoot = cli_new_dir(nullptr, "/", nullptr, 0, -1);
    ConfigTreeNode* net = cli_new_dir(g_cliRoot, "NET", nullptr, 1, -1);
    bool ok = net && cli_new_key_leaf(net, "IP", 0) && cli_new_key_leaf(net, "PORT", 1) &&
              cli_new_key_leaf(g_cliRoot, "DHCP", 2);
    cli_number_nodes();
    int32_t size = 0;
    uint8_t* image = tpl_make_default_image(&size, rows, 4);
    IniFile store;
    IniFile_Reset(&store);
    ok = ok && image && IniFile_OpenMemory(&store, image, size);
    if (ok) {
        IniFile_SetStr(&store, 0, 0, "10.0.0.2");
        IniFile_SetInt(&store, 1, 0, 5070);
        g_cliStore = &store;
        static const uint8_t flags[] = {1, 0, 1, 0};
        std::string withList = sealedPath + ".list";
        ok = tpl_save(sealedPath.c_str()) && tpl_save_with_update_list(withList.c_str(), flags, 4);
    }
    IniFile_Close(&store);
    free(image);
    cli_free_node(g_cliRoot);
    g_cliRoot = savedRoot;
    g_cliStore = savedStore;
    g_cliMsgTable = savedCliMsgs;
    g_cliMsgCount = savedCliMsgCount;
    Msg_UseBuiltin();
    return KeyTable_UseBuiltin() && ok;
}

// Login tokens "user&password" as the device's login check reads them (shift 37).
static bool WriteLoginSeeds(const std::string& dir)
{
    char user[IDSCRAMBLE_OUT_SIZE];
    char password[IDSCRAMBLE_OUT_SIZE];
    if (!IdScramble_HideInto("admin", 37, user) || !IdScramble_HideInto("pw_1", 37, password))
        return false;
    std::string token = std::string(user) + "&" + password;
    std::string empty = std::string(user) + "&";
    return File_Write((dir + "/login/token").c_str(), token.data(), (int)token.size()) &&
           File_Write((dir + "/login/user").c_str(), empty.data(), (int)empty.size());
}

// CLI text of the kinds a conversion reads: keys and handler options with and without an index, table
// rows with empty fields, passwords, comments, unknown names, CR LF line ends and a last line
// without a line end.
static bool WriteCliSeeds(const std::string& dir)
{
    static const char kLines[] =
        "# device 1\n"
        "SIP OUTBOUND_PROXY PORT 5070\n"
        "SIP   OUTBOUND_PROXY  PORT 0 5071  \r\n"
        "NET WAN PPPOE PPPOE_ACCOUNT someone\n"
        "NET WAN PPPOE PPPOE_PASSWORD correct horse\n"
        "IPSEC SHARE_KEY 2 two words\n"
        "IPSEC SHARE_KEY 1 \n"
        "CALLER_FILTER FILTER 2 1 10.1.2.3 255.255.0.0\n"
        "CALLER_FILTER FILTER 3 0  \n"
        "ROUTE ROUTE 1 10.0.0.0 255.0.0.0 10.0.0.1 1\n"
        "PHONE_BOOK PHONE_BOOK 4 (desk) () (10.0.0.9) (5060)\n"
        "SIP NO_SUCH_NAME 1\n"
        "SIP\n"
        "\n"
        "   # indented comment\n"
        "SIP OUTBOUND_PROXY PORT abc";
    std::string sub = dir + "/cli";
    mkdir(sub.c_str(), 0755);
    return File_Write((sub + "/device.cli").c_str(), kLines, (int)sizeof kLines - 1);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "make_seeds");
        return 2;
    }
    std::string dir = argv[1];
    for (const char* sub : {"", "/verify", "/template", "/profile", "/login", "/small"})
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
             WriteSmallTemplate(dir + "/small/small.template") &&
             WritePlain(dir + "/small/small.template", dir + "/template/small.plain", true) &&
             WritePlain(dir + "/small/small.template.list", dir + "/template/small-list.plain", true) &&
             WriteLoginSeeds(dir) &&
             WritePlain(profile, dir + "/profile/device.plain", false) && Copy(xml, dir + "/profile/device.xml");
    }
    ok = ok && WriteCliSeeds(dir);
    PackDocument_Free(&doc);
    KeyDef_FreeList();
    cli_exit();
    if (!ok) {
        fprintf(stderr, "make_seeds: cannot write the seeds into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
