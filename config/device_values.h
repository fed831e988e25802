// Device value helpers over a configuration store: change masks and pending actions, login
// bookkeeping and the login-token check, the WAN settings record, hardware values of stored codes,
// codec groups, long-distance and talk-statistics rows, the version word, a change counter and the
// line-impedance tables. A device build uses them; the editor only clears the change masks.
#pragma once

#include <cstdint>

struct IniFile;

enum {
    CHANGE_CATEGORY_MAX = 62,    // categories 0..62 have a bit in the change masks
    CODEC_SLOTS = 5,             // slots of a codec group
    CODEC_GROUP_COUNT = 3,       // rows of g_codecGroups
    CODEC_INFO_COUNT = 5,        // rows of g_codecInfo, by codec id
    CODEC_SHORT_NAME_COUNT = 6,  // rows of g_codecShortNames
    DTMF_LEVEL_COUNT = 5,        // rows of g_dtmfDetectLevels
    IMPEDANCE_COUNT_A = 43,      // rows of g_impedanceTableA
    IMPEDANCE_COUNT_B = 32,      // rows of g_impedanceTableB
    WATCHED_PAGE_COUNT = 20,     // entries of g_watchedPages
    WATCHED_KEY_COUNT = 1,       // entries of g_watchedKeys
    LONG_GROUP_COUNT = 6,        // long-distance groups
    LONG_ROW_COUNT = 20,         // rows of a long-distance group
    VERSION_TEXT_SIZE = 31,      // buffer of Profile_GetVersionText
    LOGIN_PART_MAX = 50,         // longest part of a login token
    NET_ADDRESS_SIZE = 16,       // text fields of NetSettings, NUL included
    NET_DNS_SIZE = 64,
    NET_PPPOE_USER_SIZE = 31,
    NET_PPPOE_PASSWORD_SIZE = 21
};

// What a consumer of the change flags has to do, taken (and cleared) from the store at once.
struct PendingActions {
    int32_t somethingChanged;   // the consumer's flag was set
    int32_t networkChanged;     // NetworkChanged
    int32_t basicsChanged;      // BasicsChanged
    int32_t saveRequested;      // ToSave (0 unless requests are taken)
    int32_t restartRequested;   // Restart (0 unless requests are taken)
    int32_t resetRequested;     // ResetAllDefault (first consumer, with requests only)
    int32_t systemMode;         // SystemMode
    uint32_t changeMask;        // categories 0..31, bit c
    uint32_t changeMaskExt;     // categories 32..62, bit c - 31
};

// The WAN settings as one record; texts are cut to their fields and always NUL-terminated.
struct NetSettings {
    int32_t usesDhcp;                            // DHCP flag
    char address[NET_ADDRESS_SIZE];              // IPv4 address
    char mask[NET_ADDRESS_SIZE];                 // subnet mask
    char gateway[NET_ADDRESS_SIZE];              // default gateway
    char dns[NET_DNS_SIZE];                      // DNS server
    int32_t usesPppoe;                           // PPPoE flag
    char pppoeUser[NET_PPPOE_USER_SIZE];         // PPPoE user
    char pppoePassword[NET_PPPOE_PASSWORD_SIZE]; // PPPoE password
    int32_t listenPort;                          // listen port
};

// One codec group: which codec each slot holds and whether it is offered.
struct CodecGroupRow {
    int32_t groupId;                 // the CodecGroup value that selects the row
    int32_t codecs[CODEC_SLOTS];     // codec id per slot
    int32_t enabled[CODEC_SLOTS];    // 1: the slot is offered
    int32_t enabledCount;            // slots offered
    int32_t defaultCodec;            // codec id answered for a slot that is not offered
};

// One codec by id.
struct CodecInfoRow {
    const char* name;        // "G.711 u-law 64kbps" ...
    int32_t bytesPerFrame;   // payload bytes of one frame
    int32_t msPerFrame;      // milliseconds of one frame
    int32_t divisor;         // the bandwidth divisor d, 2 for every codec
};

// One line impedance.
struct ImpedanceRow {
    int8_t row;          // row index
    int16_t country;     // country index of the calling-code table, -1 for none
    int16_t regionMsg;   // message id of a region name when there is no country, else -1
    int16_t descMsg;     // message id of the impedance's description
    int16_t code;        // hardware code
};

extern const int32_t g_dtmfDetectLevels[DTMF_LEVEL_COUNT][2];
extern const CodecGroupRow g_codecGroups[CODEC_GROUP_COUNT];
extern const CodecInfoRow g_codecInfo[CODEC_INFO_COUNT];
extern const char* const g_codecShortNames[CODEC_SHORT_NAME_COUNT];
extern int32_t g_activeCodecs[CODEC_SLOTS];  // codec ids of the offered slots, by Codec_BuildActiveList
extern int32_t g_activeCodecCount;
extern const ImpedanceRow g_impedanceTableA[IMPEDANCE_COUNT_A];
extern const ImpedanceRow g_impedanceTableB[IMPEDANCE_COUNT_B];
extern const int32_t g_watchedPages[WATCHED_PAGE_COUNT];
extern const int32_t g_watchedKeys[WATCHED_KEY_COUNT];
extern int32_t g_changeCount;

// --- change masks and pending actions ---
// Category c < 32 is bit c of PageChanged (PageChanged2); c >= 32 is bit c - 31 of the Ext word. A
// category outside 0..62 changes nothing. The Mark functions set the bits in both pairs, each pair
// keeping its own other bits.

void Profile_ClearChangeMask(IniFile* store);
void Profile_ClearChangeMask2(IniFile* store);
void Profile_MarkCategoryChanged(IniFile* store, int category);
void Profile_MarkKeyChanged(IniFile* store, int key);   // the key's category; nothing for a bad key
void Profile_MarkPageChanged(IniFile* store, int page); // every key of the settings page
void Profile_SetSomethingChanged(IniFile* store);       // both consumers' flags
// Nothing but a zeroed record when the consumer's flag is 0 (the store untouched); otherwise takes
// and clears the flag, NetworkChanged, BasicsChanged and the consumer's masks, with takeRequests also
// ToSave and Restart (and ResetAllDefault for the first consumer), and takes SystemMode. Answers
// somethingChanged.
int32_t Profile_TakePendingActions(PendingActions* actions, IniFile* store, bool takeRequests);
int32_t Profile_TakePendingActions2(PendingActions* actions, IniFile* store, bool takeRequests);
bool PendingActions_NetworkChanged(const PendingActions* actions);
bool PendingActions_BasicsChanged(const PendingActions* actions);
bool PendingActions_AnyCategoryChanged(const PendingActions* actions);
bool PendingActions_CategoryChanged(const PendingActions* actions, int category);
void Profile_SetSystemReady(IniFile* store);
void Profile_ClearSystemReady(IniFile* store);
bool Profile_IsSystemReady(IniFile* store);

// --- login ---

// LoginIp = address, LogoutTime = now + SessionTime, LoginTime = the tick count (never 0); answers it.
uint32_t Profile_Login(IniFile* store, const char* address);
void Profile_ExtendSession(IniFile* store);  // LogoutTime = now + SessionTime
void Profile_ClearLogin(IniFile* store);     // LoginTime = 0: nobody is logged in
int32_t Profile_GetLoginTime(IniFile* store);
bool Profile_SessionExpired(IniFile* store); // now > LogoutTime
// A token "user&password", each part hidden by the identifier scrambler under PasswordSeed; true when
// someone is logged in and both parts read back as User and Password exactly. The token is not
// changed. The check is only as strong as the scrambler: it hides the name, it does not protect it.
bool Profile_CheckLogin(IniFile* store, const char* token);

// --- WAN settings ---

void NetSettings_Load(IniFile* store, NetSettings* settings);
void NetSettings_Set(NetSettings* settings, int32_t usesDhcp, const char* address, const char* gateway,
                     const char* mask, const char* dns, int32_t usesPppoe, const char* user,
                     const char* password, int32_t port);
void NetSettings_Copy(NetSettings* destination, const NetSettings* source);
void NetSettings_Clear(NetSettings* settings);
// Any field but the listen port differs (texts compared exactly).
bool NetSettings_Differ(const NetSettings* a, const NetSettings* b);

// --- hardware values and rows ---

int32_t Profile_GetOutputVolumeHw(IniFile* store, int port);  // OutputVolume + 2: 0..12
int32_t Profile_GetInputGainHw(IniFile* store, int port);     // InputGain + 2: 0..12
int32_t Profile_GetFlashTimeMs(IniFile* store, int port);     // by the FxsFlashTime code; 200 for others
void Profile_GetDtmfDetectLevels(IniFile* store, int32_t* first, int32_t* second);
int32_t Profile_GetFaxLine(IniFile* store, int port);
bool Profile_SetFaxLine(IniFile* store, int port, int32_t value);
bool Profile_HasFaxCodec(IniFile* store);  // FaxCodec > 0
int Profile_LongIndex(int group, int row); // group x 20 + row
// Group 0..5 and row 0..19; false (and an empty text read) for any other. out holds the element
// size + 1 bytes (11).
bool Profile_GetLongControl(IniFile* store, int group, int row, char* out);
bool Profile_SetLongControl(IniFile* store, int group, int row, const char* text);
bool Profile_GetLongException(IniFile* store, int group, int row, char* out);
bool Profile_SetLongException(IniFile* store, int group, int row, const char* text);
// Writes TalkInfoType .. TalkInfoDropPort at one index; true when every write succeeded.
bool Profile_SetTalkInfo(IniFile* store, int index, int32_t type, int32_t subtype, const char* peerAddress,
                         int32_t peerPort, int32_t outCount, int32_t inCount, int32_t dropCount,
                         const char* dropAddress, int32_t dropPort);
void Profile_SetVersion(IniFile* store, int a, int b, int c, int d);
// "%d.%d.%d.%d" of the unpacked Version into buffer (31 bytes); answers buffer.
char* Profile_GetVersionText(IniFile* store, char* buffer);
uint32_t Profile_BitOfIndex(int n);  // 1 << n for n = 1..4, else 1
// "<version text>-<PlatformDsp>-0", cut to size; answers buffer.
char* Device_IdText(IniFile* store, char* buffer, int size);
int Device_PortModel(IniFile* store);   // reads the port layout; 2
bool Device_RejectText(const char* text); // false

// --- codecs (by the store's CodecGroup) ---

const CodecGroupRow* Codec_FindGroup(IniFile* store);  // null when no row has that id
// The slot's codec when the slot is 0..4 and offered, else the group's default; 0 without a group.
int32_t Codec_OfSlot(IniFile* store, int slot);
// The last offered slot holding codec, else the first slot holding the default codec; -1 when neither
// or without a group.
int Codec_SlotOf(IniFile* store, int32_t codec);
void Codec_BuildActiveList(IniFile* store);  // count 0 without a group
const CodecInfoRow* Codec_ActiveInfo(int i); // null for i outside the active list
const char* Codec_ActiveShortName(int i);    // null for i outside the active list
// ((bytes x frames x 8 + 432) x 10) / ms / d in integer steps; 0 when ms or d is 0.
int32_t Codec_Bandwidth(int32_t bytesPerFrame, int32_t frames, int32_t msPerFrame, int32_t d);

// --- change counter: a dry run of writes ---

bool Profile_IsWatchedKey(int key);
// For a watched key whose stored value differs from value: g_changeCount + 1 and true. Writes nothing.
bool ChangeCount_CheckInt(IniFile* store, int key, int index, int32_t value);
bool ChangeCount_CheckBool(IniFile* store, int key, int index, int32_t value);
bool ChangeCount_CheckString(IniFile* store, int key, int index, const char* text);
void ChangeCount_Reset(void);
int32_t ChangeCount_Get(void);

// --- impedances ---

int Impedance_CountA(void);
int Impedance_CountB(void);
int32_t Impedance_CodeA(int index);  // code of the row with that row index; 0 when none
int32_t Impedance_CodeB(int index);
