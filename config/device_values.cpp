// Device value helpers: change masks, pending actions, login, WAN settings, hardware values, codecs,
// the change counter and the impedance tables.
#include "config/device_values.h"

#include "config/id_scramble.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "core/sys_util.h"
#include "core/text.h"
#include "platform/pf_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Pairs of detection levels chosen by the stored KEY_DtmfDetectLevel value;
// Profile_GetDtmfDetectLevels hands out both members of one pair, e.g. level 3 gives 30 and 40.
const int32_t g_dtmfDetectLevels[DTMF_LEVEL_COUNT][2] = {{50, 50}, {40, 50}, {40, 40}, {30, 40}, {30, 30}};

// Each row is found by its first member, which Codec_FindGroup compares with the stored
// KEY_CodecGroup, and lists a codec and an enabled flag per slot; in group 0 slot 4 holds codec 3
// but is disabled, so that codec never reaches the active list.
const CodecGroupRow g_codecGroups[CODEC_GROUP_COUNT] = {
    {0, {0, 4, 1, 2, 3}, {1, 1, 1, 1, 0}, 4, 1},
    {1, {0, 4, 2, 3, 1}, {1, 1, 1, 1, 0}, 4, 3},
    {2, {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}, 5, 1},
};

// Names and frame figures are those of the CLI layer's codec table (a test holds them equal).
const CodecInfoRow g_codecInfo[CODEC_INFO_COUNT] = {
    {"G.711 u-law 64kbps", 80, 10, 2},
    {"G.723.1 6.3kbps", 24, 30, 2},
    {"G.726 32kbps", 40, 10, 2},
    {"G.729A 8kbps", 10, 10, 2},
    {"G.711 a-law 64kbps", 80, 10, 2},
};

const char* const g_codecShortNames[CODEC_SHORT_NAME_COUNT] = {
    "G.711 u-law", "G.723.1", "G.726", "G.729A", "G.711 a-law", "G.711 64kbps",
};

// Filled by Codec_BuildActiveList and read through ActiveCodec, so Codec_ActiveInfo and
// Codec_ActiveShortName see nothing until the list has been built.
int32_t g_activeCodecs[CODEC_SLOTS];
int32_t g_activeCodecCount = 0;

// Message ids of the impedance descriptions and region names.
enum {
    MSG_600_OHM = 974,
    MSG_600_OHM_1000NF = 975,
    MSG_EUROPEAN_CTR21 = 979,
    MSG_US_CANADA_1 = 982,  // 983 and 984 follow: lines 2 and 3
    MSG_900_OHM_2160NF = 985,
    MSG_900_OHM = 986,
    MSG_ETSI_HARMONIZED = 989,
    COUNTRY_MEXICO = 32
};

// A row whose country, region, description and code are not known: a placeholder that answers the
// first description and code 0. Rows written out in full are the known ones.
#define IMPEDANCE_PLACEHOLDER(i) {i, -1, -1, MSG_600_OHM, 0}
// Expands to the same row as IMPEDANCE_PLACEHOLDER, so rows 0 to 12 answer the first description
// and code 0.
#define IMPEDANCE_600_OHM(i) {i, -1, -1, MSG_600_OHM, 0}

// CodeOfRow looks rows up by their first member, not by position, and answers the last member:
// Impedance_CodeA(13) gives 5, (34) gives 19, (42) gives 4, and every placeholder gives 0.
const ImpedanceRow g_impedanceTableA[IMPEDANCE_COUNT_A] = {
    IMPEDANCE_600_OHM(0), IMPEDANCE_600_OHM(1), IMPEDANCE_600_OHM(2), IMPEDANCE_600_OHM(3),
    IMPEDANCE_600_OHM(4), IMPEDANCE_600_OHM(5), IMPEDANCE_600_OHM(6), IMPEDANCE_600_OHM(7),
    IMPEDANCE_600_OHM(8), IMPEDANCE_600_OHM(9), IMPEDANCE_600_OHM(10), IMPEDANCE_600_OHM(11),
    IMPEDANCE_600_OHM(12),
    {13, -1, -1, MSG_600_OHM_1000NF, 5},
    IMPEDANCE_PLACEHOLDER(14), IMPEDANCE_PLACEHOLDER(15), IMPEDANCE_PLACEHOLDER(16),
    IMPEDANCE_PLACEHOLDER(17), IMPEDANCE_PLACEHOLDER(18), IMPEDANCE_PLACEHOLDER(19),
    IMPEDANCE_PLACEHOLDER(20), IMPEDANCE_PLACEHOLDER(21), IMPEDANCE_PLACEHOLDER(22),
    IMPEDANCE_PLACEHOLDER(23), IMPEDANCE_PLACEHOLDER(24), IMPEDANCE_PLACEHOLDER(25),
    IMPEDANCE_PLACEHOLDER(26), IMPEDANCE_PLACEHOLDER(27), IMPEDANCE_PLACEHOLDER(28),
    IMPEDANCE_PLACEHOLDER(29), IMPEDANCE_PLACEHOLDER(30), IMPEDANCE_PLACEHOLDER(31),
    IMPEDANCE_PLACEHOLDER(32), IMPEDANCE_PLACEHOLDER(33),
    {34, -1, MSG_EUROPEAN_CTR21, MSG_EUROPEAN_CTR21, 19},
    IMPEDANCE_PLACEHOLDER(35), IMPEDANCE_PLACEHOLDER(36), IMPEDANCE_PLACEHOLDER(37),
    IMPEDANCE_PLACEHOLDER(38), IMPEDANCE_PLACEHOLDER(39), IMPEDANCE_PLACEHOLDER(40),
    IMPEDANCE_PLACEHOLDER(41),
    {42, COUNTRY_MEXICO, -1, MSG_900_OHM, 4},
};

// Impedance_CodeB(0), (1) and (2) give 6, 7 and 8, and (18) gives 19; all other rows give 0.
const ImpedanceRow g_impedanceTableB[IMPEDANCE_COUNT_B] = {
    {0, -1, MSG_US_CANADA_1, MSG_900_OHM_2160NF, 6},
    {1, -1, MSG_US_CANADA_1 + 1, MSG_900_OHM_2160NF, 7},
    {2, -1, MSG_US_CANADA_1 + 2, MSG_900_OHM_2160NF, 8},
    IMPEDANCE_PLACEHOLDER(3), IMPEDANCE_PLACEHOLDER(4), IMPEDANCE_PLACEHOLDER(5),
    IMPEDANCE_PLACEHOLDER(6), IMPEDANCE_PLACEHOLDER(7), IMPEDANCE_PLACEHOLDER(8),
    IMPEDANCE_PLACEHOLDER(9), IMPEDANCE_PLACEHOLDER(10), IMPEDANCE_PLACEHOLDER(11),
    IMPEDANCE_PLACEHOLDER(12), IMPEDANCE_PLACEHOLDER(13), IMPEDANCE_PLACEHOLDER(14),
    IMPEDANCE_PLACEHOLDER(15), IMPEDANCE_PLACEHOLDER(16), IMPEDANCE_PLACEHOLDER(17),
    {18, -1, MSG_ETSI_HARMONIZED, MSG_ETSI_HARMONIZED, 19},
    IMPEDANCE_PLACEHOLDER(19), IMPEDANCE_PLACEHOLDER(20), IMPEDANCE_PLACEHOLDER(21),
    IMPEDANCE_PLACEHOLDER(22), IMPEDANCE_PLACEHOLDER(23), IMPEDANCE_PLACEHOLDER(24),
    IMPEDANCE_PLACEHOLDER(25), IMPEDANCE_PLACEHOLDER(26), IMPEDANCE_PLACEHOLDER(27),
    IMPEDANCE_PLACEHOLDER(28), IMPEDANCE_PLACEHOLDER(29), IMPEDANCE_PLACEHOLDER(30),
    IMPEDANCE_PLACEHOLDER(31),
};

// A key is watched when its key-table page is one of these; the scan is linear, so the order does
// not matter.
const int32_t g_watchedPages[WATCHED_PAGE_COUNT] = {11, 12, 44, 45, 14, 15, 41, 42, 65, 64,
                                                     19, 20, 21, 22, 25, 2,  38, 39, 27, 16};
const int32_t g_watchedKeys[WATCHED_KEY_COUNT] = {9999};  // no key: only pages are watched
// Counts the watched checks that found a differing value since the last ChangeCount_Reset.
int32_t g_changeCount = 0;

// ---- Change masks

// The two words of one consumer's masks.
struct MaskKeys {
    // Key of the word holding bits for categories 0 to 31.
    int word;
    // Key of the word holding bits for categories from 32 up to CHANGE_CATEGORY_MAX.
    int ext;
};

// Each consumer owns its pair of words, so one consumer's take or clear leaves the other's pending
// bits in place.
static const MaskKeys kFirstMasks = {KEY_PageChanged, KEY_PageChangedExt};
static const MaskKeys kSecondMasks = {KEY_PageChanged2, KEY_PageChanged2Ext};

// The store holds signed ints; the cast returns the same 32-bit pattern, so bit 31 survives the
// round trip.
static uint32_t ReadWord(IniFile* store, int key)
{
    return (uint32_t)Profile_GetInt(store, key, 0);
}

static void WriteWord(IniFile* store, int key, uint32_t value)
{
    Profile_SetInt(store, key, 0, (int32_t)value);
}

// Adds the category's bit to mask or ext; false for a category without a bit.
static bool AddCategory(int category, uint32_t* mask, uint32_t* ext)
{
    if (category < 0 || category > CHANGE_CATEGORY_MAX)
        return false;
    // Categories below 32 set their own bit in mask; higher ones set bit (category - 31) in ext,
    // e.g. category 5 gives mask 0x20 and category 32 gives ext 0x2.
    if (category < 32)
        *mask |= 1u << category;
    else
        *ext |= 1u << (category - 31);
    return true;
}

// ORs the bits into the consumer's own words; words without new bits are not written.
static void OrInto(IniFile* store, const MaskKeys* keys, uint32_t mask, uint32_t ext)
{
    // Read-modify-write keeps bits marked earlier that no take has collected yet.
    if (mask != 0)
        WriteWord(store, keys->word, ReadWord(store, keys->word) | mask);
    if (ext != 0)
        WriteWord(store, keys->ext, ReadWord(store, keys->ext) | ext);
}

static void MarkBoth(IniFile* store, uint32_t mask, uint32_t ext)
{
    OrInto(store, &kFirstMasks, mask, ext);
    OrInto(store, &kSecondMasks, mask, ext);
}

// Clears only the first consumer's words; the second consumer's pair is untouched.
void Profile_ClearChangeMask(IniFile* store)
{
    WriteWord(store, KEY_PageChanged, 0);
    WriteWord(store, KEY_PageChangedExt, 0);
}

void Profile_ClearChangeMask2(IniFile* store)
{
    WriteWord(store, KEY_PageChanged2, 0);
    WriteWord(store, KEY_PageChanged2Ext, 0);
}

void Profile_MarkCategoryChanged(IniFile* store, int category)
{
    uint32_t mask = 0, ext = 0;
    // An out-of-range category leaves the store unchanged.
    if (AddCategory(category, &mask, &ext))
        MarkBoth(store, mask, ext);
}

void Profile_MarkKeyChanged(IniFile* store, int key)
{
    // A key with no table row marks nothing.
    const KeyInfoRow* row = KeyTable_Row(key);
    if (row != nullptr)
        Profile_MarkCategoryChanged(store, row->category);
}

void Profile_MarkPageChanged(IniFile* store, int page)
{
    uint32_t mask = 0, ext = 0;
    // Collects the category of every key on the page before writing, so each consumer's words are
    // written at most once; a page with no keys leaves both zero and nothing is written.
    for (int key = 0; key < g_keyCount; key++) {
        if (g_keyTable[key].page == page)
            AddCategory(g_keyTable[key].category, &mask, &ext);
    }
    MarkBoth(store, mask, ext);
}

// Raises both consumers' flags. TakeActions collects nothing while its flag is 0, so marked bits
// wait in the store until this is called.
void Profile_SetSomethingChanged(IniFile* store)
{
    Profile_SetInt(store, KEY_SomethingChanged, 0, 1);
    Profile_SetInt(store, KEY_SomethingChanged2, 0, 1);
}

// Reads a flag and clears it.
static int32_t TakeFlag(IniFile* store, int key)
{
    int32_t value = Profile_GetInt(store, key, 0);
    Profile_SetInt(store, key, 0, 0);
    return value;
}

// Does nothing unless the consumer's flag is set; then it clears each value it collects.
// NetworkChanged and BasicsChanged are the same keys for both consumers, so whichever takes first
// clears them for the other. The save, restart and reset requests are only taken when asked;
// systemMode is read but not cleared.
static int32_t TakeActions(PendingActions* actions, IniFile* store, int flagKey, const MaskKeys* masks,
                           bool takeRequests, bool takeReset)
{
    PendingActions taken;
    // Zeroing first means every value not collected reads as 0, including the whole result when
    // the flag was clear.
    memset(&taken, 0, sizeof taken);
    if (Profile_GetInt(store, flagKey, 0) != 0) {
        taken.somethingChanged = TakeFlag(store, flagKey);
        taken.networkChanged = TakeFlag(store, KEY_NetworkChanged);
        taken.basicsChanged = TakeFlag(store, KEY_BasicsChanged);
        taken.changeMask = (uint32_t)TakeFlag(store, masks->word);
        taken.changeMaskExt = (uint32_t)TakeFlag(store, masks->ext);
        if (takeRequests) {
            taken.saveRequested = TakeFlag(store, KEY_ToSave);
            taken.restartRequested = TakeFlag(store, KEY_Restart);
            if (takeReset)
                taken.resetRequested = TakeFlag(store, KEY_ResetAllDefault);
        }
        taken.systemMode = Profile_GetInt(store, KEY_SystemMode, 0);
    }
    // A null actions still clears the flags in the store; only the flag value is returned.
    if (actions != nullptr)
        *actions = taken;
    // Returns the flag as it was stored, e.g. 1 after Profile_SetSomethingChanged, and 0 when
    // nothing was pending.
    return taken.somethingChanged;
}

int32_t Profile_TakePendingActions(PendingActions* actions, IniFile* store, bool takeRequests)
{
    // Only the first consumer may take the reset request.
    return TakeActions(actions, store, KEY_SomethingChanged, &kFirstMasks, takeRequests, true);
}

int32_t Profile_TakePendingActions2(PendingActions* actions, IniFile* store, bool takeRequests)
{
    // The second consumer never clears KEY_ResetAllDefault, so a pending reset waits for the first
    // consumer.
    return TakeActions(actions, store, KEY_SomethingChanged2, &kSecondMasks, takeRequests, false);
}

bool PendingActions_NetworkChanged(const PendingActions* actions)
{
    return actions != nullptr && actions->networkChanged != 0;
}

bool PendingActions_BasicsChanged(const PendingActions* actions)
{
    return actions != nullptr && actions->basicsChanged != 0;
}

bool PendingActions_AnyCategoryChanged(const PendingActions* actions)
{
    return actions != nullptr && (actions->changeMask != 0 || actions->changeMaskExt != 0);
}

bool PendingActions_CategoryChanged(const PendingActions* actions, int category)
{
    uint32_t mask = 0, ext = 0;
    // A null actions or an out-of-range category answers false.
    if (actions == nullptr || !AddCategory(category, &mask, &ext))
        return false;
    // Builds the single bit the same way AddCategory marks it and tests it against the taken
    // words.
    return (actions->changeMask & mask) != 0 || (actions->changeMaskExt & ext) != 0;
}

void Profile_SetSystemReady(IniFile* store)
{
    Profile_SetBool(store, KEY_SystemReady, 0, 1);
}

void Profile_ClearSystemReady(IniFile* store)
{
    Profile_SetBool(store, KEY_SystemReady, 0, 0);
}

bool Profile_IsSystemReady(IniFile* store)
{
    return Profile_GetBool(store, KEY_SystemReady, 0) != 0;
}

// ---- Login

static void SetLogoutTime(IniFile* store)
{
    // Deadline = current time + session length, summed in 64 bits and then stored as int32, e.g.
    // now 1000 with a session of 300 stores 1300.
    int64_t logout = (int64_t)Pf_Time() + Profile_GetInt(store, KEY_SessionTime, 0);
    Profile_SetInt(store, KEY_LogoutTime, 0, (int32_t)logout);
}

// A nonzero KEY_LoginTime is what Profile_CheckLogin requires. A null address is stored as empty
// text.
uint32_t Profile_Login(IniFile* store, const char* address)
{
    Profile_SetString(store, KEY_LoginIp, 0, address != nullptr ? address : "");
    SetLogoutTime(store);
    uint32_t tick = Tick_Now();
    Profile_SetInt(store, KEY_LoginTime, 0, (int32_t)tick);
    return tick;
}

void Profile_ExtendSession(IniFile* store)
{
    SetLogoutTime(store);
}

void Profile_ClearLogin(IniFile* store)
{
    // Only the login time is cleared; the logout deadline stays. With the login time at 0,
    // Profile_CheckLogin refuses every token.
    Profile_SetInt(store, KEY_LoginTime, 0, 0);
}

int32_t Profile_GetLoginTime(IniFile* store)
{
    return Profile_GetInt(store, KEY_LoginTime, 0);
}

bool Profile_SessionExpired(IniFile* store)
{
    // Strictly later: the session still counts as live at the exact deadline second.
    return (int64_t)Pf_Time() > (int64_t)Profile_GetInt(store, KEY_LogoutTime, 0);
}

// Reads one part of a login token back and compares it with a text key.
static bool PartMatches(const char* part, int shift, IniFile* store, int key)
{
    // Overlong or invalid parts are refused before any recovery is tried.
    if (strlen(part) > LOGIN_PART_MAX || !IdScramble_IsValid(part))
        return false;
    char name[IDSCRAMBLE_OUT_SIZE];
    if (!IdScramble_Recover(part, shift, name))
        return false;
    // Profile_NewString gives a heap copy that is freed here; a null copy counts as a mismatch.
    char* stored = Profile_NewString(store, key, 0);
    bool same = stored != nullptr && strcmp(stored, name) == 0;
    free(stored);
    return same;
}

// The token has the form user&password and is split at its first '&', so any further '&' stays in
// the password part. Both parts are recovered with KEY_PasswordSeed as the shift, and the split is
// done on a copy because the token is const.
bool Profile_CheckLogin(IniFile* store, const char* token)
{
    if (token == nullptr || Profile_GetInt(store, KEY_LoginTime, 0) == 0)
        return false;
    int shift = Profile_GetInt(store, KEY_PasswordSeed, 0);
    char* copy = Str_Dup(token);
    if (copy == nullptr)
        return false;
    char* password = strchr(copy, '&');
    bool ok = password != nullptr;
    if (ok) {
        *password++ = '\0';
        // Short-circuit: the password part is not recovered when the user part fails.
        ok = PartMatches(copy, shift, store, KEY_User) && PartMatches(password, shift, store, KEY_Password);
    }
    free(copy);
    return ok;
}

// ---- WAN settings

static void CopyKeyText(IniFile* store, int key, char* field, int size)
{
    // A missing value is copied as empty text, cut to the field size.
    char* text = Profile_NewString(store, key, 0);
    Str_CopyBounded(field, text != nullptr ? text : "", size);
    free(text);
}

// Reads into a cleared local and hands it to NetSettings_Set, so every text field is copied under
// its field's bound; the flags and port come straight from the store.
void NetSettings_Load(IniFile* store, NetSettings* settings)
{
    if (settings == nullptr)
        return;
    NetSettings read;
    NetSettings_Clear(&read);
    CopyKeyText(store, KEY_Ip, read.address, sizeof read.address);
    CopyKeyText(store, KEY_Gateway, read.gateway, sizeof read.gateway);
    CopyKeyText(store, KEY_Mask, read.mask, sizeof read.mask);
    CopyKeyText(store, KEY_Dns, read.dns, sizeof read.dns);
    CopyKeyText(store, KEY_PppoeUser, read.pppoeUser, sizeof read.pppoeUser);
    CopyKeyText(store, KEY_PppoePassword, read.pppoePassword, sizeof read.pppoePassword);
    NetSettings_Set(settings, Profile_GetBool(store, KEY_UsesDhcp, 0), read.address, read.gateway, read.mask,
                    read.dns, Profile_GetBool(store, KEY_UsesPppoe, 0), read.pppoeUser, read.pppoePassword,
                    Profile_GetInt(store, KEY_ListenPort, 0));
}

void NetSettings_Set(NetSettings* settings, int32_t usesDhcp, const char* address, const char* gateway,
                     const char* mask, const char* dns, int32_t usesPppoe, const char* user,
                     const char* password, int32_t port)
{
    if (settings == nullptr)
        return;
    settings->usesDhcp = usesDhcp;
    Str_CopyBounded(settings->address, address, sizeof settings->address);
    Str_CopyBounded(settings->gateway, gateway, sizeof settings->gateway);
    Str_CopyBounded(settings->mask, mask, sizeof settings->mask);
    Str_CopyBounded(settings->dns, dns, sizeof settings->dns);
    settings->usesPppoe = usesPppoe;
    Str_CopyBounded(settings->pppoeUser, user, sizeof settings->pppoeUser);
    Str_CopyBounded(settings->pppoePassword, password, sizeof settings->pppoePassword);
    settings->listenPort = port;
}

void NetSettings_Copy(NetSettings* destination, const NetSettings* source)
{
    // Self-copy is skipped; otherwise a plain struct assignment.
    if (destination != nullptr && source != nullptr && destination != source)
        *destination = *source;
}

void NetSettings_Clear(NetSettings* settings)
{
    if (settings != nullptr)
        memset(settings, 0, sizeof *settings);
}

bool NetSettings_Differ(const NetSettings* a, const NetSettings* b)
{
    // Two nulls count as equal; one null counts as different.
    if (a == nullptr || b == nullptr)
        return a != b;
    // Compares the two flags and the six text fields; listenPort takes no part, so settings that
    // differ only in port compare equal.
    return a->usesDhcp != b->usesDhcp || strcmp(a->address, b->address) != 0 || strcmp(a->mask, b->mask) != 0 ||
           strcmp(a->gateway, b->gateway) != 0 || strcmp(a->dns, b->dns) != 0 || a->usesPppoe != b->usesPppoe ||
           strcmp(a->pppoeUser, b->pppoeUser) != 0 || strcmp(a->pppoePassword, b->pppoePassword) != 0;
}

// ---- Hardware values and rows

int32_t Profile_GetOutputVolumeHw(IniFile* store, int port)
{
    // The hardware value is the stored one plus 2, e.g. stored 0 gives 2.
    return Profile_GetInt(store, KEY_OutputVolume, port) + 2;
}

int32_t Profile_GetInputGainHw(IniFile* store, int port)
{
    return Profile_GetInt(store, KEY_InputGain, port) + 2;
}

int32_t Profile_GetFlashTimeMs(IniFile* store, int port)
{
    // The stored code indexes this list in milliseconds, e.g. code 4 gives 40; a code outside 0 to
    // 6 falls back to 200.
    static const int32_t ms[] = {200, 400, 800, 900, 40, 80, 100};
    int32_t code = Profile_GetInt(store, KEY_FxsFlashTime, port);
    if (code < 0 || code >= (int32_t)(sizeof ms / sizeof ms[0]))
        return ms[0];
    return ms[code];
}

void Profile_GetDtmfDetectLevels(IniFile* store, int32_t* first, int32_t* second)
{
    int32_t level = Profile_GetInt(store, KEY_DtmfDetectLevel, 0);
    // An out-of-range stored level is replaced by the key table's default before the lookup.
    if (level < 0 || level >= DTMF_LEVEL_COUNT)
        level = KeyTable_DefaultInt(KEY_DtmfDetectLevel);
    if (first != nullptr)
        *first = g_dtmfDetectLevels[level][0];
    if (second != nullptr)
        *second = g_dtmfDetectLevels[level][1];
}

int32_t Profile_GetFaxLine(IniFile* store, int port)
{
    return Profile_GetInt(store, KEY_FaxLine, port);
}

bool Profile_SetFaxLine(IniFile* store, int port, int32_t value)
{
    return Profile_SetInt(store, KEY_FaxLine, port, value);
}

bool Profile_HasFaxCodec(IniFile* store)
{
    // Only a positive value counts; 0 and negative values mean no fax codec.
    return Profile_GetInt(store, KEY_FaxCodec, 0) > 0;
}

int Profile_LongIndex(int group, int row)
{
    // Row-major flat index, e.g. with LONG_ROW_COUNT of 10, group 2 row 3 maps to 23.
    return group * LONG_ROW_COUNT + row;
}

static bool LongRowValid(int group, int row)
{
    return group >= 0 && group < LONG_GROUP_COUNT && row >= 0 && row < LONG_ROW_COUNT;
}

static bool GetLong(IniFile* store, int key, int group, int row, char* out)
{
    if (out == nullptr)
        return false;
    // An invalid position empties out so the caller never reads stale text.
    if (!LongRowValid(group, row)) {
        out[0] = '\0';
        return false;
    }
    // Answers true whatever Profile_GetString does; only the position is checked.
    Profile_GetString(store, key, Profile_LongIndex(group, row), out);
    return true;
}

static bool SetLong(IniFile* store, int key, int group, int row, const char* text)
{
    // Short-circuit: an invalid position returns false without writing.
    return LongRowValid(group, row) && Profile_SetString(store, key, Profile_LongIndex(group, row), text);
}

bool Profile_GetLongControl(IniFile* store, int group, int row, char* out)
{
    return GetLong(store, KEY_LongDistanceControl, group, row, out);
}

bool Profile_SetLongControl(IniFile* store, int group, int row, const char* text)
{
    return SetLong(store, KEY_LongDistanceControl, group, row, text);
}

bool Profile_GetLongException(IniFile* store, int group, int row, char* out)
{
    return GetLong(store, KEY_LongDistanceException, group, row, out);
}

bool Profile_SetLongException(IniFile* store, int group, int row, const char* text)
{
    return SetLong(store, KEY_LongDistanceException, group, row, text);
}

bool Profile_SetTalkInfo(IniFile* store, int index, int32_t type, int32_t subtype, const char* peerAddress,
                         int32_t peerPort, int32_t outCount, int32_t inCount, int32_t dropCount,
                         const char* dropAddress, int32_t dropPort)
{
    // Each write is placed before "&& ok" so a failure never skips the later writes; the result is
    // true only if all nine succeed.
    bool ok = Profile_SetInt(store, KEY_TalkInfoType, index, type);
    ok = Profile_SetInt(store, KEY_TalkInfoSubType, index, subtype) && ok;
    ok = Profile_SetString(store, KEY_TalkInfoPeerIp, index, peerAddress ? peerAddress : "") && ok;
    ok = Profile_SetInt(store, KEY_TalkInfoPeerPort, index, peerPort) && ok;
    ok = Profile_SetInt(store, KEY_TalkInfoOutCount, index, outCount) && ok;
    ok = Profile_SetInt(store, KEY_TalkInfoInCount, index, inCount) && ok;
    ok = Profile_SetInt(store, KEY_TalkInfoDropCount, index, dropCount) && ok;
    ok = Profile_SetString(store, KEY_TalkInfoDropIp, index, dropAddress ? dropAddress : "") && ok;
    return Profile_SetInt(store, KEY_TalkInfoDropPort, index, dropPort) && ok;
}

void Profile_SetVersion(IniFile* store, int a, int b, int c, int d)
{
    // Version_Pack combines the four parts into one stored int.
    Profile_SetInt(store, KEY_Version, 0, (int32_t)Version_Pack(a, b, c, d));
}

char* Profile_GetVersionText(IniFile* store, char* buffer)
{
    if (buffer == nullptr)
        return buffer;
    int a = 0, b = 0, c = 0, d = 0;
    Version_Unpack((uint32_t)Profile_GetInt(store, KEY_Version, 0), &a, &b, &c, &d);
    // The buffer must hold VERSION_TEXT_SIZE bytes; longer text is cut by snprintf.
    snprintf(buffer, VERSION_TEXT_SIZE, "%d.%d.%d.%d", a, b, c, d);
    buffer[VERSION_TEXT_SIZE - 1] = '\0';
    return buffer;
}

uint32_t Profile_BitOfIndex(int n)
{
    // n from 1 to 4 gives bit n (2, 4, 8, 16); any other n gives 1, e.g. n = 3 gives 8 and n = 5
    // gives 1.
    return (n >= 1 && n <= 4) ? 1u << n : 1u;
}

char* Device_IdText(IniFile* store, char* buffer, int size)
{
    if (buffer == nullptr || size < 1)
        return buffer;
    char version[VERSION_TEXT_SIZE];
    Profile_GetVersionText(store, version);
    snprintf(buffer, (size_t)size, "%s-%d-%d", version, (int)Profile_GetInt(store, KEY_PlatformDsp, 0), 0);
    return buffer;
}

int Device_PortModel(IniFile* store)
{
    // The layout lookup's outputs are discarded; the answer is 2 for every store.
    Profile_GetPortLayout(store, nullptr, nullptr, nullptr);
    return 2;
}

bool Device_RejectText(const char* text)
{
    (void)text;
    // Answers false for every text, including null.
    return false;
}

// ---- Codecs

const CodecGroupRow* Codec_FindGroup(IniFile* store)
{
    // Answers the first row whose id equals the stored group, or null when none does.
    int32_t id = Profile_GetInt(store, KEY_CodecGroup, 0);
    for (const CodecGroupRow& row : g_codecGroups) {
        if (row.groupId == id)
            return &row;
    }
    return nullptr;
}

int32_t Codec_OfSlot(IniFile* store, int slot)
{
    const CodecGroupRow* group = Codec_FindGroup(store);
    if (group == nullptr)
        return 0;
    // A disabled or out-of-range slot answers the group's default codec; an unknown group answers
    // 0.
    if (slot >= 0 && slot < CODEC_SLOTS && group->enabled[slot])
        return group->codecs[slot];
    return group->defaultCodec;
}

int Codec_SlotOf(IniFile* store, int32_t codec)
{
    const CodecGroupRow* group = Codec_FindGroup(store);
    if (group == nullptr)
        return -1;
    // Searches from the last slot down, so the highest enabled slot holding the codec wins.
    // Otherwise it answers the first slot holding the default codec, enabled or not, or -1.
    for (int slot = CODEC_SLOTS - 1; slot >= 0; slot--) {
        if (group->enabled[slot] && group->codecs[slot] == codec)
            return slot;
    }
    for (int slot = 0; slot < CODEC_SLOTS; slot++) {
        if (group->codecs[slot] == group->defaultCodec)
            return slot;
    }
    return -1;
}

void Codec_BuildActiveList(IniFile* store)
{
    const CodecGroupRow* group = Codec_FindGroup(store);
    // Cleared before the lookup, so an unknown group leaves an empty list.
    g_activeCodecCount = 0;
    memset(g_activeCodecs, 0, sizeof g_activeCodecs);
    if (group == nullptr)
        return;
    // Packs enabled codecs in slot order: group 0 gives {0, 4, 1, 2} with a count of 4.
    for (int slot = 0; slot < CODEC_SLOTS; slot++) {
        if (group->enabled[slot])
            g_activeCodecs[g_activeCodecCount++] = group->codecs[slot];
    }
}

static int ActiveCodec(int i)
{
    if (i < 0 || i >= g_activeCodecCount)
        return -1;
    int codec = g_activeCodecs[i];
    // A codec outside g_codecInfo answers -1, so both callers return null instead of indexing past
    // their tables.
    return (codec >= 0 && codec < CODEC_INFO_COUNT) ? codec : -1;
}

const CodecInfoRow* Codec_ActiveInfo(int i)
{
    int codec = ActiveCodec(i);
    return codec < 0 ? nullptr : &g_codecInfo[codec];
}

const char* Codec_ActiveShortName(int i)
{
    int codec = ActiveCodec(i);
    return codec < 0 ? nullptr : g_codecShortNames[codec];
}

int32_t Codec_Bandwidth(int32_t bytesPerFrame, int32_t frames, int32_t msPerFrame, int32_t d)
{
    // A zero divisor gives 0 rather than dividing.
    if (msPerFrame == 0 || d == 0)
        return 0;
    // (bytes × frames × 8 + 432) × 10 in 64 bits, then divided by msPerFrame and d: 10 bytes, 2
    // frames, 10 ms and d = 1 give (160 + 432) × 10 / 10 = 592.
    int64_t bits = ((int64_t)bytesPerFrame * frames * 8 + 432) * 10;
    return (int32_t)(bits / msPerFrame / d);
}

// ---- Change counter

bool Profile_IsWatchedKey(int key)
{
    // Page membership is checked first; keys listed in g_watchedKeys count even without a table
    // row.
    const KeyInfoRow* row = KeyTable_Row(key);
    if (row != nullptr) {
        for (int32_t page : g_watchedPages) {
            if (row->page == page)
                return true;
        }
    }
    for (int32_t watched : g_watchedKeys) {
        if (key == watched)
            return true;
    }
    return false;
}

static bool Counted(bool differs)
{
    // Passes the result through and counts only differences.
    if (differs)
        g_changeCount++;
    return differs;
}

bool ChangeCount_CheckInt(IniFile* store, int key, int index, int32_t value)
{
    // Short-circuit: an unwatched key is neither read nor counted.
    return Profile_IsWatchedKey(key) && Counted(Profile_GetInt(store, key, index) != value);
}

bool ChangeCount_CheckBool(IniFile* store, int key, int index, int32_t value)
{
    // Compares truth values only, so a stored 5 and a new 1 count as equal.
    return Profile_IsWatchedKey(key) &&
           Counted((Profile_GetBool(store, key, index) != 0) != (value != 0));
}

bool ChangeCount_CheckString(IniFile* store, int key, int index, const char* text)
{
    // The row is needed for the element size that bounds the comparison.
    if (!Profile_IsWatchedKey(key) || KeyTable_Row(key) == nullptr)
        return false;
    char* stored = Profile_NewString(store, key, index);
    // A value that cannot be read is neither compared nor counted.
    if (stored == nullptr)
        return false;
    // A write would keep at most the element size: only that much of text can differ.
    size_t size = (size_t)(KeyTable_Row(key)->elemSize > 0 ? KeyTable_Row(key)->elemSize : 0);
    // A null text compares as empty; with an element size of 0 strncmp compares nothing and
    // reports no difference.
    bool differs = strncmp(stored, text != nullptr ? text : "", size) != 0;
    free(stored);
    return Counted(differs);
}

void ChangeCount_Reset(void)
{
    g_changeCount = 0;
}

int32_t ChangeCount_Get(void)
{
    return g_changeCount;
}

// ---- Impedances

int Impedance_CountA(void)
{
    return IMPEDANCE_COUNT_A;
}

int Impedance_CountB(void)
{
    return IMPEDANCE_COUNT_B;
}

// Linear search on each row's first member; the first match wins. An unknown index answers 0, the
// same code a placeholder answers.
static int32_t CodeOfRow(const ImpedanceRow* rows, int count, int index)
{
    for (int i = 0; i < count; i++) {
        if (rows[i].row == index)
            return rows[i].code;
    }
    return 0;
}

int32_t Impedance_CodeA(int index)
{
    return CodeOfRow(g_impedanceTableA, IMPEDANCE_COUNT_A, index);
}

int32_t Impedance_CodeB(int index)
{
    return CodeOfRow(g_impedanceTableB, IMPEDANCE_COUNT_B, index);
}
