// Fuzz target: the identifier scrambler's readers and the login check. The input is a token; it goes
// through both recover functions under a shift taken from its first byte, and through the login
// check of a memory store with a user logged in.
#include "config/device_values.h"
#include "config/id_scramble.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "config/template_pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

static IniFile g_store;
static uint8_t* g_image = nullptr;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    KeyTable_UseBuiltin();
    int32_t size = 0;
    g_image = tpl_make_default_image(&size, g_keyTable, g_keyCount);
    IniFile_Reset(&g_store);
    if (g_image == nullptr || !IniFile_OpenMemory(&g_store, g_image, size))
        abort();
    Profile_SetString(&g_store, KEY_User, 0, "admin");
    Profile_SetString(&g_store, KEY_Password, 0, "pw_1");
    Profile_SetInt(&g_store, KEY_PasswordSeed, 0, 37);
    Profile_SetInt(&g_store, KEY_LoginTime, 0, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string token(reinterpret_cast<const char*>(data), size);
    token = token.c_str();  // up to the first NUL, as a C caller would pass it
    int shift = size > 0 ? (int)data[0] - 128 : 0;
    char out[IDSCRAMBLE_OUT_SIZE];
    if (IdScramble_Recover(token.c_str(), shift, out) && strlen(out) + 5 > token.size())
        abort();
    char small[16];
    int d = size > 1 ? data[1] % 7 : 2;
    IdScramble_RecoverEx(token.c_str(), shift, d, shift / 3, shift % 5, 5, -4, small, sizeof small);
    Profile_CheckLogin(&g_store, token.c_str());
    return 0;
}
