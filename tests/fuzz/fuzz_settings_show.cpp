// Fuzz target: the settings file and the show list, the two texts the editor reads at start-up. The
// input is read as a settings file: both settings are read, one is set to a value taken from the
// input's end, and the result must read back that value with the other setting as it was. Then it is
// read as a show list: every entry is checked against the line rules, the hidden marks against a plain
// reference (a hidden key hides the same key and every key that goes on behind it at a "/"), and the
// lookup by key against the first entry of each key.
#include "config/app_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

static void Check(bool ok)
{
    if (!ok)
        abort();
}

static bool Covers(const char* hider, const char* key)
{
    size_t n = strlen(hider);
    return strncmp(hider, key, n) == 0 && (key[n] == '\0' || key[n] == '/' || (n > 0 && hider[n - 1] == '/'));
}

static void FuzzSettings(const std::string& text)
{
    const char* keys[] = { "AppCfgTftpDir", "AppCfgProfileDir" };
    std::string before[2];
    bool had[2];
    for (int i = 0; i < 2; i++)
        had[i] = AppCfgText_Read(text, keys[i], &before[i]);
    std::string value = text.substr(text.size() > 24 ? text.size() - 24 : 0);
    std::string after = AppCfgText_Update(text, keys[0], value);
    std::string back;
    Check(AppCfgText_Read(after, keys[0], &back) && back == value);
    std::string other;
    bool hasOther = AppCfgText_Read(after, keys[1], &other);
    Check(hasOther == had[1] && (!hasOther || other == before[1]));
    // Setting what is there already changes nothing.
    Check(AppCfgText_Update(after, keys[0], value) == after);
}

static void FuzzShowList(const uint8_t* data, size_t size)
{
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (f == nullptr)
        return;
    ShowList_Read(f);
    fclose(f);
    int n = PtrArray_Count(&g_showList);
    std::unordered_map<std::string, const ShowListEntry*> first;
    for (int i = 0; i < n; i++) {
        const ShowListEntry* e = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i));
        Check(e->key[0] != '\0' && strlen(e->key) <= SHOW_LINE_PIECE);
        Check(strpbrk(e->key, " \t\r\n") == nullptr && strpbrk(e->value, "\r\n") == nullptr);
        size_t alias = strlen(e->value);
        Check(alias == 0 || (e->value[0] != ' ' && e->value[0] != '\t' && e->value[alias - 1] != ' ' &&
                             e->value[alias - 1] != '\t'));
        first.emplace(e->key, e);
    }
    for (const auto& kv : first)
        Check(ShowList_Find(kv.first.c_str()) == kv.second);
    if (n <= 500) {
        // The hidden marks against the plain quadratic reference; a hidden line's own mark is kept.
        for (int i = 0; i < n; i++) {
            const ShowListEntry* e = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i));
            bool hidden = false;
            for (int j = 0; j < n && !hidden; j++) {
                const ShowListEntry* h = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, j));
                hidden = h != e && !h->visible && Covers(h->key, e->key);
            }
            if (hidden)
                Check(!e->visible);
        }
    }
    ShowList_Free();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (size > 0)
        FuzzShowList(data, size);
    return 0;
}
