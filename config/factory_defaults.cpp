// Factory defaults of a configuration store, store creation and the key-definition list and file.
#include "config/factory_defaults.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <time.h>

#include <string>

#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "core/file_io.h"
#include "core/sys_util.h"
#include "core/text.h"
#include "net/net_system.h"

// Set by each Profile_ResetToDefaults run and left as it was afterwards; while true, BeginCategory
// resets categories and the Put and Write helpers change the store, while false the run only
// records key definitions.
bool g_defaultsToStore = false;
// While true, the Record helpers (and so PutNumber and PutText) add entries to g_keyDefList
// through KeyDef_Add; while false they add nothing.
bool g_defaultsToKeyDefs = false;
// When true, Profile_ResetToDefaults neither saves nor frees the key-definition list, so later
// KeyDef_Add and KeyTable_SetDefault calls keep adding to the same list.
bool g_keepKeyDefs = false;

// Starts with the same -1 and 100 that KeyDef_InitList passes to PtrArray_Init.
PtrArray g_keyDefList = {0, 0, -1, 100, nullptr};
// KeyDef_Add refuses every entry while this is false; KeyDef_InitList sets it and KeyDef_FreeList
// clears it.
bool g_keyDefEnabled = false;
// A relative path, so it is resolved against the process's working directory by both
// KeyDef_SaveFile and KeyDef_LoadFile.
const char* const g_keyDefPath = "../../key_def.txt";

// Port counts that Profile_Create writes into a new store before its defaults run; the caller sets
// them beforehand, and all three stay 0 otherwise.
int g_createFxsCount = 0;
int g_createFxoCount = 0;
int g_createOtherCount = 0;

// Groups 0..3 by tone: dial, congestion, busy, ring-back.
const CptToneRow g_cptToneDefaults[CPT_GROUP_COUNT][CPT_TONE_COUNT] = {
    {{350, 440, 3000, 0, 0, 0}, {480, 620, 250, 250, 0, 0}, {480, 620, 500, 500, 0, 0}, {440, 480, 1000, 2000, 0, 0}},
    {{350, 420, 300, 100, 3500, 100}, {400, 0, 250, 250, 0, 0}, {400, 0, 500, 500, 0, 0}, {400, 0, 500, 100, 500, 2000}},
    {{450, 0, 3000, 0, 0, 0}, {450, 0, 350, 350, 0, 0}, {450, 0, 350, 350, 0, 0}, {450, 0, 1000, 2000, 0, 0}},
    {{440, 0, 3000, 0, 0, 0}, {440, 0, 250, 250, 0, 0}, {440, 0, 500, 500, 0, 0}, {440, 0, 1000, 2000, 0, 0}},
};

// Each row is the enable flag, leading digits, digit count and interface that
// Defaults_SetDialingPlan writes to DialingPlan element i.
const DialPlanRow g_dialPlanDefaults[DIAL_PLAN_DEFAULT_ROWS] = {
    {1, "12", 4, 2},    {1, "19", 4, 2},    {1, "0200", 4, 2},  {1, "10", 3, 2},    {1, "11", 3, 2},
    {1, "123", 3, 2},   {1, "16", 3, 2},    {1, "17", 3, 2},    {1, "030", 6, 2},   {1, "060", 9, 2},
    {1, "070", 9, 2},   {1, "020", 9, 2},   {1, "081", 9, 2},   {1, "080", 10, 2},  {1, "084", 10, 2},
    {1, "0951", 10, 2}, {1, "099", 10, 2},  {1, "09", 10, 0},   {1, "03", 9, 2},    {1, "05", 9, 2},
    {1, "06", 9, 2},    {1, "07", 9, 2},    {1, "08", 9, 2},    {1, "047", 9, 2},   {1, "048", 9, 2},
    {1, "04", 10, 2},   {1, "02", 10, 2},   {1, "002", 18, 2},  {1, "005", 18, 2},  {1, "006", 18, 2},
    {1, "007", 18, 2},  {1, "009", 18, 2},  {1, "012", 18, 2},  {1, "015", 18, 2},  {1, "016", 18, 2},
    {1, "017", 18, 2},  {1, "019", 18, 2},  {1, "209", 11, 0},  {1, "2", 8, 2},     {1, "3", 8, 2},
    {1, "4", 8, 2},     {1, "5", 8, 2},     {1, "6", 8, 2},     {1, "7", 8, 2},     {1, "8", 8, 2},
    {1, "9", 8, 2},     {1, "#209", 12, 0}, {1, "#2", 9, 0},    {1, "#8", 9, 0},
};

// Looked up by index through Provider; Defaults_SetDdns writes each row's host, domain and extra
// text into DDNS element i.
const DdnsProviderRow g_ddnsProviders[DDNS_PROVIDER_COUNT] = {
    {0, 4, 0, "DDNS Server", "", "", ""},
    {1, 0, 0, "DynDNS DDNS Server", "members.dyndns.org", "dyndns.org", ""},
    {2, 2, 0, "3322 DDNS Server", "members.3322.org", "3322.org", ""},
    {3, 1, 0, "TZO DDNS Server", "rh.tzo.com", "tzo.com", ""},
    {4, 3, 0, "PeanutHull DDNS Server", "ddns.oray.com", "oray.net", ""},
};

// Written to TimeServer elements 0..2 by Defaults_SetTimeServers, in this order.
const char* const g_defaultTimeServers[3] = {"pool.ntp.org", "time.nist.gov", "time.google.com"};

enum {
    MAX_PORTS = 32,         // ports of the largest device
    // Adapters 0..29 are asked in turn; the first one with a hardware address ends the search.
    ADAPTERS_ASKED = 30,    // adapters asked for the hardware address behind PhoneNumber
    UPLOAD_NAME_SIZE = 31   // buffer of the default upload profile name
};

// ---- Small helpers

static bool IsKey(int key)
{
    // Every other helper checks a key through this before it indexes g_keyTable.
    return KeyTable_Row(key) != nullptr;
}

static bool IsTextType(int type)
{
    // Password keys are stored and recorded as text, exactly like string keys.
    return type == KEYTYPE_STR || type == KEYTYPE_PASS;
}

static int KeyTypeOf(int key)
{
    // Answers KEYTYPE_NONE for an unknown id, so WriteNumber then falls through to Profile_SetInt
    // and ClearRuntimeFlags treats the key as a number.
    return IsKey(key) ? g_keyTable[key].type : KEYTYPE_NONE;
}

// Starts a setter: its category goes back to the table defaults while the run writes the store.
static void BeginCategory(IniFile* store, int category)
{
    // In a record-only run the store is left untouched, so its current values survive.
    if (g_defaultsToStore)
        Profile_ResetCategory(store, category);
}

static void WriteNumber(IniFile* store, int key, int index, int32_t value)
{
    // Boolean keys go through Profile_SetBool; every other type is written as an integer.
    if (KeyTypeOf(key) == KEYTYPE_BOOL)
        Profile_SetBool(store, key, index, value);
    else
        Profile_SetInt(store, key, index, value);
}

static void RecordNumber(int key, int index, int32_t value, int32_t extra)
{
    // Each recorded element has a count of 1; extra is passed through to the file unchanged.
    if (g_defaultsToKeyDefs)
        KeyDef_Add(key, index, 1, value, nullptr, extra);
}

static void RecordText(int key, int index, const char* text, int32_t extra)
{
    if (g_defaultsToKeyDefs)
        KeyDef_Add(key, index, 1, 0, text, extra);
}

// Writes an INT or BOOL element while the run writes the store and records it while it records.
static void PutNumber(IniFile* store, int key, int index, int32_t value, int32_t extra = 0)
{
    if (g_defaultsToStore)
        WriteNumber(store, key, index, value);
    // Recording does not depend on the store mode, so a record-only run produces the same
    // key-definition entries as a full run.
    RecordNumber(key, index, value, extra);
}

static void PutText(IniFile* store, int key, int index, const char* text, int32_t extra = 0)
{
    if (g_defaultsToStore)
        Profile_SetString(store, key, index, text);
    RecordText(key, index, text, extra);
}

// A dotted IPv4 text as a 32-bit number (first byte highest); false unless it is four numbers 0..255.
static bool ParseIpv4(const char* text, uint32_t* out)
{
    uint8_t b[4];
    // Ip_Parse fills b in text order, so b[0] is the first dotted number and becomes the highest
    // byte.
    if (!Ip_Parse(text, b))
        return false;
    *out = Bytes4_Pack(b[0], b[1], b[2], b[3]);
    return true;
}

static int32_t RandomPercent(void)
{
    uint32_t value = 0;
    // Falls back to the clock whenever getrandom fails or returns fewer than four bytes.
    if (getrandom(&value, sizeof value, 0) != (ssize_t)sizeof value)
        value = (uint32_t)time(nullptr) ^ (uint32_t)clock();
    // The result is always 0..99; for example, 12345 gives 45.
    return (int32_t)(value % 100);
}

// ---- Store creation

int Profile_WriteKeyRecords(IniFile* store)
{
    // A key table that fails its check stops this before any key is defined.
    if (!KeyTable_Init())
        return INI_KEY_TABLE_ERROR;
    for (int id = 0; id < g_keyCount; id++) {
        const KeyInfoRow* row = &g_keyTable[id];
        // Every key id gets its record, with the table's name, type, element size and element
        // count.
        IniFile_DefineKey(store, id, row->name, row->type, row->elemSize, row->count);
    }
    return INI_OK;
}

bool Profile_Create(IniFile* store, const char* path)
{
    if (store == nullptr)
        return false;
    // An invalid key table is refused before the file is touched.
    if (path == nullptr || !KeyTable_Init()) {
        // The store is reset so that it keeps no state from an earlier file after the failure.
        IniFile_Reset(store);
        store->lastError = path == nullptr ? INI_CREATE_FAILED : INI_KEY_TABLE_ERROR;
        return false;
    }
    int error = IniFile_Create(store, path, "Gateway", 1, 0, g_keyCount);
    if (error != INI_OK) {
        store->lastError = error;
        return false;
    }
    // The creation time is taken here but written only after the defaults run, so no category
    // reset can overwrite it.
    int32_t created = (int32_t)IniFile_Now();
    error = Profile_WriteKeyRecords(store);
    // The layout is written only when every key record succeeded; the first error is the one that
    // is kept.
    if (error == INI_OK)
        error = IniFile_WriteLayout(store);
    if (error != INI_OK) {
        // The store file takes its name only with a complete layout: an older file at path stays.
        IniFile_Close(store);
        store->lastError = error;
        return false;
    }
    // The port layout has to be in the store before the defaults run, because Defaults_SetLines,
    // Defaults_SetFlashTime and Defaults_SetDosPrevention read it back from there.
    Profile_SetPortLayout(store, g_createFxsCount, g_createFxoCount, g_createOtherCount);
    // Category 0 is reset only here: Profile_ResetToDefaults has no step for it.
    Defaults_ResetCategory0(store);
    // A full run: values go to the store and are recorded, and the key-definition file is saved
    // unless g_keepKeyDefs is set.
    Profile_ResetToDefaults(store, true, true);
    Profile_SetInt(store, KEY_InitTime, 0, created);
    // The password seed is a value from 0 to 99.
    Profile_SetInt(store, KEY_PasswordSeed, 0, RandomPercent());
    store->lastError = INI_OK;
    return true;
}

// ---- The factory-defaults routine

void Profile_ResetCategory(IniFile* store, int category)
{
    // A linear pass over the whole key table for each call; -1 is passed to Profile_ResetKey as
    // the element index.
    for (int id = 0; id < g_keyCount; id++) {
        if (g_keyTable[id].category == category)
            Profile_ResetKey(store, id, -1);
    }
}

void Defaults_ClearChangeFlags(IniFile* store)
{
    // These three flags are written to the store whatever the mode, so this must run only when the
    // store is meant to change.
    static const int keys[] = {KEY_BasicsChanged, KEY_TrunkCptChanged, KEY_NetworkChanged};
    for (int key : keys)
        WriteNumber(store, key, 0, 0);
}

// Runs only in store mode: text-typed keys become empty and all others become 0, after the three
// change flags have been cleared.
void Profile_ClearRuntimeFlags(IniFile* store)
{
    static const int keys[] = {
        KEY_ToSave, KEY_Restart, KEY_ResetAllDefault, KEY_GatekeeperRelogin, KEY_Stop,
        KEY_PageChanged, KEY_PageChangedExt, KEY_PageChanged2, KEY_PageChanged2Ext,
        KEY_SomethingChanged, KEY_SomethingChanged2, KEY_SystemMode, KEY_SystemReady, KEY_Upgrade,
        KEY_ToSet, KEY_ToDetectCpt, KEY_RemoteIp, KEY_PhoneBookChanged, KEY_LoginTime, KEY_LogoutTime,
        KEY_IvrUseChannel, KEY_StunNatType, KEY_CgiCmdCode, KEY_CgiCmdBeginTime, KEY_CgiCmdTimeout,
        KEY_CgiCmdReloadTime, KEY_CgiCmdResultStr, KEY_CgiCmdResult, KEY_CgiCmdIsDoProcess,
        KEY_UsesForceUpgrade, KEY_CancelAutoProvision, KEY_RunningAutoProvision, KEY_TestPatternType,
        KEY_PingTestRun, KEY_NtpOffsetSec, KEY_NtpOffsetUsec, KEY_UsesUploadProfile, KEY_NotifyApEvent,
        KEY_IsChipLegerity,
    };
    Defaults_ClearChangeFlags(store);
    for (int key : keys) {
        if (IsTextType(KeyTypeOf(key)))
            Profile_SetString(store, key, 0, "");
        else
            WriteNumber(store, key, 0, 0);
    }
}

// The order matters: Defaults_SetLines resets category 2 and restores the port layout, and
// Defaults_SetCodec writes Codec and FrameCount, before Defaults_SetFlashTime and
// Defaults_SetDosPrevention read those values back from the store.
void Defaults_SetAllCategories(IniFile* store)
{
    Defaults_SetLines(store);
    Defaults_SetCodec(store);
    Defaults_SetIpType(store);
    Defaults_ResetCategory17(store);
    Defaults_ResetCategory14(store);
    Defaults_ResetCategory15(store);
    Defaults_ResetCategory25(store);
    Defaults_ResetCategory26(store);
    Defaults_ResetCategory27(store);
    Defaults_ResetCategory28(store);
    Defaults_ResetCategory29(store);
    Defaults_SetDosPrevention(store);
    Defaults_ResetCategory12(store);
    Defaults_ResetCategory9(store);
    Defaults_ResetCategory19(store);
    Defaults_ResetCategory20(store);
    Defaults_ResetCategory21(store);
    Defaults_ResetCategory23(store);
    Defaults_ResetCategory22(store);
    Defaults_ResetCategory24(store);
    Defaults_SetExtensions(store);
    Defaults_ResetCategory40(store);
    Defaults_ResetCategory32(store);
    Defaults_SetFlashTime(store);
    Defaults_SetDialingPlan(store);
    Defaults_SetIpsecLocalGroup(store);
    Defaults_ResetCategory50(store);
    Defaults_SetVlan(store);
    Defaults_ResetCategory41(store);
    Defaults_ResetCategory42(store);
    Defaults_ResetCategory43(store);
    Defaults_ResetCategory44(store);
    Defaults_SetSpecialApps(store);
    Defaults_SetDdns(store);
}

void Profile_ResetToDefaults(IniFile* store, bool toStore, bool toKeyDefs)
{
    // Both flags stay in force after the run returns, and the helpers read them until the next run
    // changes them.
    g_defaultsToStore = toStore;
    g_defaultsToKeyDefs = toKeyDefs;
    // Does nothing when the list is already enabled, so entries kept by an earlier run under
    // g_keepKeyDefs are extended rather than replaced.
    KeyDef_InitList();

    Defaults_ResetCategory5(store);
    Defaults_ResetCategory13(store);
    Defaults_ResetCategory7(store);
    Defaults_ResetCategory30(store);
    Defaults_SetTimeServers(store);
    Defaults_SetUploadProfile(store);
    Defaults_ResetCategory11(store);
    Defaults_SetSpeedDial(store);

    Defaults_SetAllCategories(store);

    Defaults_ResetCategory39(store);
    Defaults_ResetCategory47(store);
    Defaults_SetCallProgressTones(store);

    // In a record-only run the runtime flags keep their values.
    if (toStore)
        Profile_ClearRuntimeFlags(store);
    // Flushes even when the run wrote nothing to the store.
    IniFile_Flush(store);

    // When g_keepKeyDefs is set the list stays enabled and unsaved; saving and freeing are then up
    // to the caller.
    if (!g_keepKeyDefs) {
        if (toKeyDefs)
            KeyDef_SaveFile();
        KeyDef_FreeList();
    }
}

// ---- Plain category resets

void Defaults_ResetCategory0(IniFile* store)
{
    // Unlike the other category resets, this one runs whatever g_defaultsToStore holds.
    Profile_ResetCategory(store, 0);
}

// Each of these resets its category in store mode only and records nothing.
#define PLAIN_CATEGORY_RESET(n)                      \
    void Defaults_ResetCategory##n(IniFile* store)   \
    {                                                \
        BeginCategory(store, n);                     \
    }
PLAIN_CATEGORY_RESET(5)
PLAIN_CATEGORY_RESET(7)
PLAIN_CATEGORY_RESET(9)
PLAIN_CATEGORY_RESET(11)
PLAIN_CATEGORY_RESET(12)
PLAIN_CATEGORY_RESET(13)
PLAIN_CATEGORY_RESET(14)
PLAIN_CATEGORY_RESET(15)
PLAIN_CATEGORY_RESET(17)
PLAIN_CATEGORY_RESET(18)
PLAIN_CATEGORY_RESET(19)
PLAIN_CATEGORY_RESET(20)
PLAIN_CATEGORY_RESET(21)
PLAIN_CATEGORY_RESET(22)
PLAIN_CATEGORY_RESET(23)
PLAIN_CATEGORY_RESET(24)
PLAIN_CATEGORY_RESET(25)
PLAIN_CATEGORY_RESET(26)
PLAIN_CATEGORY_RESET(27)
PLAIN_CATEGORY_RESET(28)
PLAIN_CATEGORY_RESET(29)
PLAIN_CATEGORY_RESET(30)
PLAIN_CATEGORY_RESET(32)
PLAIN_CATEGORY_RESET(39)
PLAIN_CATEGORY_RESET(40)
PLAIN_CATEGORY_RESET(41)
PLAIN_CATEGORY_RESET(42)
PLAIN_CATEGORY_RESET(43)
PLAIN_CATEGORY_RESET(44)
PLAIN_CATEGORY_RESET(47)
PLAIN_CATEGORY_RESET(50)
#undef PLAIN_CATEGORY_RESET

// ---- Setters with values of their own

void Defaults_SetIpType(IniFile* store)
{
    // IpType is only recorded and never written to the store; it is derived from the table
    // defaults, not from the store's values.
    BeginCategory(store, 1);
    if (!IsKey(KEY_UsesDhcp) || !IsKey(KEY_UsesPppoe))
        return;
    // DHCP wins over PPPoE: a DHCP default gives "0", otherwise a PPPoE default gives "2", and
    // neither gives "1".
    const char* type = "1";
    if (KeyTable_DefaultBool(KEY_UsesDhcp))
        type = "0";
    else if (KeyTable_DefaultBool(KEY_UsesPppoe))
        type = "2";
    RecordText(KEY_IpType, 0, type, 0);
}

void Defaults_SetLines(IniFile* store)
{
    // The layout comes from the store being reset, so a store without ports keeps none.
    int fxs = 0, fxo = 0, third = 0;
    // The counts are read before category 2 is reset, because the reset would otherwise clear the
    // layout.
    int total = Profile_GetPortLayout(store, &fxs, &fxo, &third);
    if (g_defaultsToStore) {
        Profile_ResetCategory(store, 2);
        Profile_SetPortLayout(store, fxs, fxo, third);
    }
    // All 32 Hunt elements get i + 1 whatever the port count: element 0 holds 1 and element 31
    // holds 32.
    for (int i = 0; i < MAX_PORTS; i++)
        PutNumber(store, KEY_Hunt, i, i + 1);
    // Ports beyond MAX_PORTS are left as they are.
    if (total > MAX_PORTS)
        total = MAX_PORTS;
    int fxoNumber = 0;
    for (int i = 0; i < total; i++) {
        // Only lines of type 1 get a hot line, numbered in the order they appear: the first such
        // line gets "701", the second "702", whatever their port indices.
        if (Profile_GetInt(store, KEY_LineType, i) == 1) {
            char code[16];
            snprintf(code, sizeof code, "7%02d", ++fxoNumber);
            PutNumber(store, KEY_HotLineEnabled, i, 1);
            PutText(store, KEY_HotLineCode, i, code);
        } else {
            PutNumber(store, KEY_HotLineEnabled, i, 0);
            PutText(store, KEY_HotLineCode, i, "");
        }
    }
}

void Defaults_SetSpeedDial(IniFile* store)
{
    BeginCategory(store, 3);
    // Only element 0 gets values; elements 1..98 are recorded as empty, and in the store they keep
    // whatever the category reset gave them.
    PutText(store, KEY_SpeedDialCode, 0, "70?");
    PutText(store, KEY_SpeedDialAlias, 0, "70?#");
    for (int i = 1; i <= 98; i++)
        RecordText(KEY_SpeedDialCode, i, "", 0);
    for (int i = 1; i <= 98; i++)
        RecordText(KEY_SpeedDialAlias, i, "", 0);
}

void Defaults_SetCodec(IniFile* store)
{
    // FrameCount elements 0..4 in turn; element 0 is the one Defaults_SetDosPrevention reads back.
    static const int32_t frames[5] = {2, 1, 2, 2, 2};
    BeginCategory(store, 4);
    // CodecGroup 2 is written to the store only and never recorded.
    if (g_defaultsToStore)
        WriteNumber(store, KEY_CodecGroup, 0, 2);
    PutNumber(store, KEY_Codec, 0, 1);
    for (int i = 0; i < 5; i++)
        PutNumber(store, KEY_FrameCount, i, frames[i]);
}

void Defaults_SetTimeServers(IniFile* store)
{
    BeginCategory(store, 6);
    for (int i = 0; i < 3; i++)
        PutText(store, KEY_TimeServer, i, g_defaultTimeServers[i]);
}

void Defaults_SetCallProgressTones(IniFile* store)
{
    // Groups 0..2 are enabled and group 3 is disabled.
    static const int32_t groupEnabled[CPT_GROUP_COUNT] = {1, 1, 1, 0};
    BeginCategory(store, 10);
    // Nothing of this category is ever recorded, so a record-only run stops here.
    if (!g_defaultsToStore)
        return;
    for (int g = 0; g < CPT_GROUP_COUNT; g++)
        WriteNumber(store, KEY_CptGroupEnabled, g, groupEnabled[g]);
    for (int g = 0; g < CPT_GROUP_COUNT; g++) {
        for (int t = 0; t < CPT_TONE_COUNT; t++) {
            const CptToneRow* r = &g_cptToneDefaults[g][t];
            // Each tone is written with its two frequencies and its two on/off cadence pairs.
            Profile_SetTrunkCpt(store, g, t, r->lowFreq, r->highFreq, r->on1, r->off1, r->on2, r->off2);
        }
    }
}

void Defaults_SetDdns(IniFile* store)
{
    BeginCategory(store, 16);
    for (int i = 0; i < DDNS_PROVIDER_COUNT; i++) {
        const DdnsProviderRow* p = &g_ddnsProviders[i];
        if (g_defaultsToStore)
            Profile_SetDdns(store, i, p->host, p->domain, p->extra, 0, "");
        RecordText(KEY_DdnsServer, i, p->host, 0);
        RecordText(KEY_DdnsDomain, i, p->domain, 0);
        RecordText(KEY_DdnsId, i, p->extra, 0);
        RecordNumber(KEY_IpAutoDetect, i, 0, 0);
        // The password's extra is 0 for provider 3 and 2 for all the others.
        RecordText(KEY_DdnsPassword, i, "", i == 3 ? 0 : 2);
    }
}

void Defaults_SetExtensions(IniFile* store)
{
    BeginCategory(store, 31);
    // Extensions "701" through "732" go to ports 0..31, whatever the port count.
    for (int i = 0; i < MAX_PORTS; i++) {
        char extension[16];
        snprintf(extension, sizeof extension, "7%02d", i + 1);
        PutText(store, KEY_Extension, i, extension);
    }
    // Element 0 of SipProxyEnable is switched on and element 1 is switched off.
    PutNumber(store, KEY_SipProxyEnable, 0, 1);
    PutNumber(store, KEY_SipProxyEnable, 1, 0);

    // The phone number is seeded from the first adapter that reports a hardware address.
    for (int adapter = 0; adapter < ADAPTERS_ASKED; adapter++) {
        uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
        // A 0 answer means the adapter has no hardware address, so the next adapter is tried.
        if (Net_GetAdapterMac(adapter, mac) == 0)
            continue;
        char number[16];
        // The number is 10000000 plus the last three address bytes; for example, bytes ending
        // 00:01:02 give 10000258. When no adapter answers, PhoneNumber keeps its category default.
        snprintf(number, sizeof number, "%d", 10000000 + (mac[3] << 16) + (mac[4] << 8) + mac[5]);
        PutText(store, KEY_PhoneNumber, 0, number);
        break;
    }
}

void Defaults_SetUploadProfile(IniFile* store)
{
    BeginCategory(store, 33);
    char name[UPLOAD_NAME_SIZE];
    // The name is 21 characters long and fits in the 31-byte buffer without being cut.
    snprintf(name, sizeof name, "%s", "AAABBBCCCDDD.template");
    PutText(store, KEY_UploadProfile, 0, name);
}

void Defaults_SetFlashTime(IniFile* store)
{
    BeginCategory(store, 34);
    // The port count comes from ExtensionCount, not from the port layout; a count of 0 or less
    // writes nothing.
    int ports = Profile_GetInt(store, KEY_ExtensionCount, 0);
    if (ports > MAX_PORTS)
        ports = MAX_PORTS;
    for (int i = 0; i < ports; i++)
        PutNumber(store, KEY_FxsFlashTime, i, Profile_GetInt(store, KEY_LineType, i) == 0 ? 3 : 2);
}

void Defaults_SetDosPrevention(IniFile* store)
{
    BeginCategory(store, 35);
    int fxs = 0, fxo = 0, third = 0;
    // The 64-bit width keeps packets per second times ports from overflowing before the clamp.
    int64_t total = Profile_GetPortLayout(store, &fxs, &fxo, &third);
    int32_t codec = Profile_GetInt(store, KEY_Codec, 0);
    int64_t frames = Profile_GetInt(store, KEY_FrameCount, 0);
    // Stops a division by zero when the stored frame count is 0 or negative.
    if (frames < 1)
        frames = 1;
    // Packets per second of one call, rounded up: 30 ms frames for codec 1, 10 ms for the others.
    int64_t frameMs = frames * (codec == 1 ? 30 : 10);
    // The division rounds up: codec 1 with 2 frames gives 60 ms, and (1000 + 59) / 60 = 17 packets
    // a second; with 8 ports the limit is 136.
    int64_t perSecond = (1000 + frameMs - 1) / frameMs;
    int64_t rate = perSecond * total;
    if (rate < 0)
        rate = 0;
    for (int t = 0; t < 4; t++) {
        // Type 2 has both flood checks switched off and gets the per-call rate; types 0, 1 and 3
        // are switched on with limits of 50 for the whole system and 30 per source.
        bool rtp = t == 2;
        PutNumber(store, KEY_WholeSystemFlood, t, rtp ? 0 : 1);
        PutNumber(store, KEY_WholeSystemFloodPs, t, rtp ? (int32_t)rate : 50);
        PutNumber(store, KEY_PerSourceIpFlood, t, rtp ? 0 : 1);
        PutNumber(store, KEY_PerSourceIpFloodPs, t, rtp ? (int32_t)rate : 30);
    }
    for (int i = 7; i <= 9; i++)
        PutNumber(store, KEY_UsesDosCapability, i, 1);
    // Element 0 is recorded from the key's table default with the key's full element count, not as
    // a single element.
    if (g_defaultsToKeyDefs)
        KeyDef_AddDefault(KEY_UsesDosCapability, 0);
}

void Defaults_SetDialingPlan(IniFile* store)
{
    BeginCategory(store, 36);
    // Rows beyond DIAL_PLAN_MAX_ROWS are dropped.
    int rows = DIAL_PLAN_DEFAULT_ROWS < DIAL_PLAN_MAX_ROWS ? DIAL_PLAN_DEFAULT_ROWS : DIAL_PLAN_MAX_ROWS;
    for (int i = 0; i < rows; i++) {
        const DialPlanRow* r = &g_dialPlanDefaults[i];
        PutNumber(store, KEY_DialingPlanEnable, i, r->enable);
        PutText(store, KEY_DialingPlanPrefix, i, r->leading);
        PutNumber(store, KEY_DialingPlanLength, i, r->digitCount);
        PutNumber(store, KEY_DialingPlanInterface, i, r->interface);
    }
    if (g_defaultsToStore) {
        // Elements 50..59 get interface 2 in the store only; they are never recorded.
        for (int i = 50; i < 60; i++)
            WriteNumber(store, KEY_DialingPlanInterface, i, 2);
    }
}

void Defaults_SetIpsecLocalGroup(IniFile* store)
{
    // The LAN's network, read before the category is reset; an address that does not parse counts as 0.
    char* ip = Profile_NewString(store, KEY_LanIp, 0);
    char* mask = Profile_NewString(store, KEY_LanMask, 0);
    uint32_t address = 0, netmask = 0;
    if (ip == nullptr || !ParseIpv4(ip, &address))
        address = 0;
    if (mask == nullptr || !ParseIpv4(mask, &netmask))
        netmask = 0;
    free(ip);
    free(mask);
    uint32_t network = address & netmask;
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", network >> 24, network >> 16 & 0xFF, network >> 8 & 0xFF,
             network & 0xFF);

    BeginCategory(store, 37);
    // All eight local groups get the same network text.
    for (int i = 0; i < 8; i++)
        PutText(store, KEY_IpsecLocalGroup, i, text);
}

void Defaults_SetVlan(IniFile* store)
{
    static const int32_t itype[4] = {0, 0, 1, 1};
    static const int32_t ids[3] = {1, 2, 3};
    static const int32_t priorities[3] = {0, 5, 7};
    BeginCategory(store, 38);
    for (int i = 0; i < 4; i++)
        PutNumber(store, KEY_VlanIType, i, itype[i], 1);
    // Element 2 is recorded although the keys have two elements; the store refuses it.
    for (int i = 0; i < 3; i++)
        PutNumber(store, KEY_VlanId, i, ids[i]);
    for (int i = 0; i < 3; i++)
        PutNumber(store, KEY_VlanPriority, i, priorities[i]);
}

void Defaults_SetSpecialApps(IniFile* store)
{
    struct App {
        const char* name;
        int32_t incomingType;
        const char* incomingPorts;
        int32_t triggerPort;
    };
    static const App apps[4] = {
        {"MSN Gaming Zone", 2, "2300-2400,28800-29000", 47624},
        {"Quick Time", 0, "6970-6999", 554},
        {"ICU II", 2, "2000-2038,2050-2051,2069,2085,3010-3030", 2019},
        {"PC-to-Phone", 0, "12120,12122,24150-24220", 12053},
    };
    BeginCategory(store, 45);
    // Each trigger range starts and ends on the same port.
    for (int i = 0; i < 4; i++) {
        PutText(store, KEY_SpName, i, apps[i].name);
        PutNumber(store, KEY_SpIncomingType, i, apps[i].incomingType);
        PutText(store, KEY_SpIncomingPortRange, i, apps[i].incomingPorts);
        PutNumber(store, KEY_SpTriggerStartPort, i, apps[i].triggerPort);
        PutNumber(store, KEY_SpTriggerEndPort, i, apps[i].triggerPort);
    }
    // Entries 4..7 are recorded as empty; in the store they keep whatever the category reset gave
    // them.
    for (int i = 4; i < 8; i++) {
        RecordText(KEY_SpName, i, "", 0);
        RecordNumber(KEY_SpIncomingType, i, 0, 0);
        RecordText(KEY_SpIncomingPortRange, i, "", 0);
        RecordNumber(KEY_SpTriggerStartPort, i, 0, 0);
        RecordNumber(KEY_SpTriggerEndPort, i, 0, 0);
    }
}

// ---- Key-definition list

static void FreeEntry(void* item)
{
    // Frees the text copy first and then the entry; a null item is allowed.
    KeyDefEntry* entry = (KeyDefEntry*)item;
    if (entry != nullptr)
        free(entry->text);
    free(entry);
}

void KeyDef_InitList(void)
{
    // Calling this again while enabled keeps the existing entries.
    if (g_keyDefEnabled)
        return;
    PtrArray_Init(&g_keyDefList, -1, 100);
    g_keyDefEnabled = true;
}

void KeyDef_FreeList(void)
{
    // After this, KeyDef_Add refuses every entry until KeyDef_InitList runs again.
    PtrArray_DestroyWith(&g_keyDefList, FreeEntry);
    g_keyDefEnabled = false;
}

static KeyDefEntry* EntryAt(int i)
{
    return (KeyDefEntry*)PtrArray_Get(&g_keyDefList, i);
}

static KeyDefEntry* FindEntry(int key, int index)
{
    // A linear search: KeyDef_Add keeps each (key, index) pair unique, so the first match is the
    // only one.
    int count = PtrArray_Count(&g_keyDefList);
    for (int i = 0; i < count; i++) {
        KeyDefEntry* entry = EntryAt(i);
        if (entry->key == key && entry->index == index)
            return entry;
    }
    return nullptr;
}

static bool HasEntryOfKey(int key)
{
    int count = PtrArray_Count(&g_keyDefList);
    for (int i = 0; i < count; i++) {
        if (EntryAt(i)->key == key)
            return true;
    }
    return false;
}

// A copy of text cut to the key's element size, in element size + 1 bytes.
static char* CopyElementText(int key, const char* text)
{
    // A key with no positive element size gets a one-byte empty text.
    size_t size = g_keyTable[key].elemSize > 0 ? (size_t)g_keyTable[key].elemSize : 0;
    char* copy = (char*)calloc(size + 1, 1);
    // The calloc buffer is one byte longer than strncpy can fill, so the copy always ends in a
    // NUL.
    if (copy != nullptr && text != nullptr)
        strncpy(copy, text, size);
    return copy;
}

// Appends an entry without the checks of KeyDef_Add; false when memory runs out.
static bool AppendEntry(int key, int index, int count, int32_t value, const char* text, int32_t extra)
{
    KeyDefEntry* entry = (KeyDefEntry*)calloc(1, sizeof *entry);
    if (entry == nullptr)
        return false;
    entry->key = key;
    entry->index = index;
    entry->count = count;
    entry->extra = extra;
    // Text-typed keys keep only the text, and other keys keep only the value; whichever argument
    // does not fit the type is ignored.
    if (IsTextType(g_keyTable[key].type)) {
        entry->text = CopyElementText(key, text);
        if (entry->text == nullptr) {
            free(entry);
            return false;
        }
    } else {
        entry->value = value;
    }
    // A nonzero answer means the add failed, and the entry with its text is freed.
    if (PtrArray_Add(&g_keyDefList, entry) != 0) {
        FreeEntry(entry);
        return false;
    }
    return true;
}

bool KeyDef_Add(int key, int index, int count, int32_t value, const char* text, int32_t extra)
{
    if (!g_keyDefEnabled || !IsKey(key))
        return false;
    // A repeated (key, index) is refused, so in one run the first value recorded for an element
    // wins.
    if (FindEntry(key, index) != nullptr)
        return false;
    return AppendEntry(key, index, count, value, text, extra);
}

bool KeyDef_AddDefault(int key, int32_t extra)
{
    if (!IsKey(key))
        return false;
    const KeyInfoRow* row = &g_keyTable[key];
    // The entry takes index 0 and the key's full element count, and carries both defaults;
    // AppendEntry keeps the one that fits the type.
    return KeyDef_Add(key, 0, row->count, row->defaultInt, row->defaultText, extra);
}

bool KeyDef_SaveFile(void)
{
    int count = PtrArray_Count(&g_keyDefList);
    // An empty list writes nothing, so any earlier file stays as it is.
    if (count < 1)
        return false;
    std::string out;
    for (int i = 0; i < count; i++) {
        const KeyDefEntry* e = EntryAt(i);
        // For an id outside the table, the presence of text decides the format.
        bool asText = IsKey(e->key) ? IsTextType(g_keyTable[e->key].type) : e->text != nullptr;
        char numbers[64];
        if (asText) {
            // Text lines read key:index:count:text:extra; number lines read
            // key:index:count:value:extra; for example, key 5, index 0, count 1, value 3, extra 0
            // gives 5:0:1:3:0.
            snprintf(numbers, sizeof numbers, "%d:%d:%d:", (int)e->key, (int)e->index, (int)e->count);
            out += numbers;
            out += e->text != nullptr ? e->text : "";
            snprintf(numbers, sizeof numbers, ":%d\n", (int)e->extra);
            out += numbers;
        } else {
            snprintf(numbers, sizeof numbers, "%d:%d:%d:%d:%d\n", (int)e->key, (int)e->index, (int)e->count,
                     (int)e->value, (int)e->extra);
            out += numbers;
        }
    }
    // File_Write takes an int length, so larger output is refused.
    if (out.size() > INT32_MAX)
        return false;
    return File_Write(g_keyDefPath, out.data(), (int)out.size());
}

// A whole decimal number with an optional sign; false for anything else or out of the 32-bit range.
static bool ParseDecimal(const char* text, int32_t* out)
{
    char* end = nullptr;
    if (*text == '\0')
        return false;
    // strtoll skips leading white space, so " 5" is accepted, while any trailing character is
    // refused.
    long long value = strtoll(text, &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    *out = (int32_t)value;
    return true;
}

// One line of the key-definition file merged into the list (see KeyDef_LoadFile).
static void MergeLine(char* line)
{
    char* fields[5];
    int n = 0;
    char* p = line;
    // Fields are split at each colon; a line with more than five fields is dropped whole, so a
    // text containing a colon is never merged.
    for (;;) {
        char* colon = strchr(p, ':');
        if (n == 5)
            return;
        fields[n++] = p;
        if (colon == nullptr)
            break;
        *colon = '\0';
        p = colon + 1;
    }
    if (n != 5)
        return;
    // value stays 0 for text keys, whose fourth field is taken as text.
    int32_t key, index, count, extra, value = 0;
    if (!ParseDecimal(fields[0], &key) || !ParseDecimal(fields[1], &index) || !ParseDecimal(fields[2], &count) ||
        !ParseDecimal(fields[4], &extra))
        return;
    // Only known keys with an index inside the key's element count are merged.
    if (!IsKey(key) || index < 0 || index >= g_keyTable[key].count)
        return;
    bool isText = IsTextType(g_keyTable[key].type);
    if (!isText && !ParseDecimal(fields[3], &value))
        return;

    KeyDefEntry* entry = FindEntry(key, index);
    if (entry == nullptr) {
        // A line can add a new element only to a key the list already has; lines for other keys
        // are ignored.
        if (HasEntryOfKey(key))
            AppendEntry(key, index, count, value, fields[3], extra);
        return;
    }
    if (isText && entry->text != nullptr) {
        size_t size = g_keyTable[key].elemSize > 0 ? (size_t)g_keyTable[key].elemSize : 0;
        // The text is replaced in place and cut to the element size; the buffer was allocated with
        // that size + 1 bytes.
        memset(entry->text, 0, size + 1);
        strncpy(entry->text, fields[3], size);
    } else if (!isText) {
        entry->value = value;
    }
    // The count is always taken from the file, and the extra only when it is nonzero.
    entry->count = count;
    if (extra != 0)
        entry->extra = extra;
}

void KeyDef_LoadFile(void)
{
    int loaded = 0;
    // A missing or unreadable file leaves the list as it is.
    char* data = (char*)File_Load(g_keyDefPath, &loaded);
    if (data == nullptr)
        return;
    size_t size = loaded > 0 ? (size_t)loaded : 0;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && data[end] != '\n')
            end++;
        size_t length = end - pos;
        // A CR before the newline is dropped, so files with CRLF line ends read the same.
        if (length > 0 && data[pos + length - 1] == '\r')
            length--;
        // Longer lines are cut to KEYDEF_LINE_MAX characters, and the cut line is merged as if it
        // were whole.
        if (length > KEYDEF_LINE_MAX)
            length = KEYDEF_LINE_MAX;
        char line[KEYDEF_LINE_MAX + 1];
        memcpy(line, data + pos, length);
        line[length] = '\0';
        // A line with a NUL byte inside is skipped.
        if (strlen(line) == length)
            MergeLine(line);
        // A last line without a newline is still read; pos then passes size and the loop ends.
        pos = end + 1;
    }
    free(data);
}

bool KeyDef_Available(void)
{
    return true;
}

// ---- Key-table defaults

bool KeyTable_SetDefaultInt(int id, int32_t value)
{
    // Values outside the key's range are refused and leave the table unchanged.
    if (!IsKey(id) || !KeyTable_InRange(id, value))
        return false;
    // The list is enabled first, so the new default can be recorded even outside a defaults run.
    KeyDef_InitList();
    g_keyTable[id].defaultInt = value;
    KeyDef_AddDefault(id, 0);
    return true;
}

bool KeyTable_SetDefaultBool(int id, int32_t value)
{
    if (!IsKey(id))
        return false;
    KeyDef_InitList();
    // Any nonzero value is stored as 1.
    g_keyTable[id].defaultInt = value != 0 ? 1 : 0;
    KeyDef_AddDefault(id, 0);
    return true;
}

// ---- DDNS providers

static const DdnsProviderRow* Provider(int i)
{
    // Every lookup below goes through this bounds check.
    return i >= 0 && i < DDNS_PROVIDER_COUNT ? &g_ddnsProviders[i] : nullptr;
}

const char* DdnsProvider_Name(int i)
{
    // Out-of-range indices give an empty text, not null.
    return Provider(i) != nullptr ? Provider(i)->name : "";
}

const char* DdnsProvider_Host(int i)
{
    return Provider(i) != nullptr ? Provider(i)->host : "";
}

const char* DdnsProvider_Domain(int i)
{
    return Provider(i) != nullptr ? Provider(i)->domain : "";
}

const char* DdnsProvider_Extra(int i)
{
    return Provider(i) != nullptr ? Provider(i)->extra : "";
}

int DdnsProvider_Order(int i)
{
    // -1 for an index outside the table.
    return Provider(i) != nullptr ? Provider(i)->order : -1;
}

int DdnsProvider_IsHidden(int i)
{
    // An index outside the table counts as hidden.
    return Provider(i) != nullptr ? Provider(i)->hidden : 1;
}

int DdnsProvider_VisibleIndex(int i)
{
    const DdnsProviderRow* row = Provider(i);
    // Hidden and out-of-range providers both answer 0.
    if (row == nullptr || row->hidden)
        return 0;
    int hiddenBefore = 0;
    for (const DdnsProviderRow& other : g_ddnsProviders) {
        if (other.hidden && other.order < row->order)
            hiddenBefore++;
    }
    // The order less the number of hidden providers ordered before it; for example, order 3 with
    // one hidden provider at order 1 gives 2.
    return row->order - hiddenBefore;
}

int DdnsProvider_IdOfOrder(int order)
{
    // The first row with a matching order wins; 0 is answered when no row matches.
    for (const DdnsProviderRow& row : g_ddnsProviders) {
        if (row.order == order)
            return row.id;
    }
    return 0;
}
