// Option handlers: the registry, the generic handler, the per-option members and their helpers.
#include "config/cli_handlers.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "config/cli_msg.h"
#include "config/cli_value.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "config/profile_access.h"
#include "core/date_time.h"
#include "core/line_sink.h"
#include "core/text.h"
#include "net/net_system.h"

// Codec rows are indexed by codec number 0..CLI_CODEC_COUNT-1. That number is also the
// KEY_FrameCount instance used by cli_opt_packet_time and the index that excluded_codec answers.
// The packet-time conversions at the end of the file multiply and divide by each row's msPerFrame.
const CliCodecInfo g_cliCodecTable[CLI_CODEC_COUNT] = {
    {"G.711 u-law 64kbps", 80, 10},
    {"G.723.1 6.3kbps", 24, 30},
    {"G.726 32kbps", 40, 10},
    {"G.729A 8kbps", 10, 10},
    {"G.711 a-law 64kbps", 80, 10},
};

// Names in the same codec order as g_cliCodecTable. cli_opt_line_info prints the entry that a
// line's sub type selects, and only after checking that the sub type is below CLI_CODEC_COUNT.
const char* const g_cliCodecNames[CLI_CODEC_COUNT] = {
    "G.711 u-law 64kbps", "G.723.1 6.3kbps", "G.726 32kbps", "G.729A 8kbps", "G.711 a-law 64kbps",
};

namespace {

// ---------------------------------------------------------------------------------------------------
// Small helpers

const char* value_text(void* value)
{
    // A SET value arrives as void*. A null value is read as the empty text, so the parsers and the
    // store never receive null.
    return value ? static_cast<const char*>(value) : "";
}

// Puts the text into the result through cli_result_set and reports success. A null text is
// answered as empty.
uint32_t answer_text(const char* text)
{
    cli_result_set(text ? text : "");
    return 1;
}

// Clearing the first byte is how a member answers "nothing to show" while still returning success.
uint32_t answer_empty()
{
    g_cliResult[0] = '\0';
    return 1;
}

// Every refusal sets g_cliError before returning 0, so the caller can print the message for msgId.
uint32_t refuse(int32_t msgId)
{
    g_cliError = msgId;
    return 0;
}

// These are the operations whose answer is read from g_cliResult. Members clear the result only
// for these, so a text left by an earlier call is not shown as their answer.
bool is_text_op(uint32_t op)
{
    return op == CLI_OP_GET || op == CLI_OP_SET || op == CLI_OP_DEFAULT || op == CLI_OP_RESTORE ||
           op == CLI_OP_DESCRIBE || op == CLI_OP_INFO;
}

// A key id is usable when KeyTable_Row finds a row for it. Every g_keyTable[key] access below
// comes after this test.
bool key_ok(int32_t key)
{
    return KeyTable_Row(key) != nullptr;
}

// The element must lie in 0..count-1 of the key's row. For example, a key with count 4 accepts
// instances 0 to 3.
bool key_instance_ok(int32_t key, int32_t instance)
{
    return key_ok(key) && instance >= 0 && instance < g_keyTable[key].count;
}

// A null node counts as having no index. A member called without a node therefore treats every
// element as one it does not have.
bool node_index_ok(ConfigTreeNode* node, int32_t index)
{
    return node && cli_index_valid(node, index);
}

// Gives 0 for a null node, so INFO then prints Count(0).
int32_t node_count(ConfigTreeNode* node)
{
    return node ? node->count : 0;
}

// An integer text: an optional "-" and digits within the 32-bit range. Otherwise g_cliError is 10238
// (not an integer) or 10036 (past the range) and the answer false.
bool parse_int(const char* text, int32_t* out)
{
    // Str_IsInteger only decides the form of the text. The digits are then summed in 64 bits, so a
    // long digit string cannot overflow the sum.
    if (!Str_IsInteger(text)) {
        g_cliError = CLI_MSG_ONLY_DIGITS;
        return false;
    }
    const char* p = text;
    bool negative = (*p == '-');
    if (negative) {
        ++p;
    }
    int64_t v = 0;
    for (; *p; ++p) {
        v = v * 10 + (*p - '0');
        // The loop stops one past INT32_MAX so that "-2147483648" can still pass. For example,
        // "2147483648" reaches INT32_MAX+1 and survives the loop, then fails the test below as a
        // positive value. With a leading "-" it becomes INT32_MIN and is accepted.
        if (v > static_cast<int64_t>(INT32_MAX) + 1) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            return false;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > INT32_MAX || v < INT32_MIN) {
        g_cliError = CLI_MSG_OUT_OF_RANGE;
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

// The value of a handler node: a BOOL node takes the empty text as 0, as BOOL keys do.
bool parse_node_value(ConfigTreeNode* node, const char* text, int32_t* out)
{
    // Only BOOL nodes take the empty text. An INT node given "" goes to parse_int like any other
    // text.
    if (node && node->valueType == KEYTYPE_BOOL && (!text || !*text)) {
        *out = 0;
        return true;
    }
    return parse_int(text, out);
}

// Store access by key id. Without a store reads give the key's default and writes fail; an element
// outside the key's count is never written (the store would answer true for it and change nothing).
int32_t get_int(int32_t key, int32_t instance)
{
    // An unknown key reads as 0. A known key reads as its table default while no store is
    // attached.
    if (!key_ok(key)) {
        return 0;
    }
    if (!g_cliStore) {
        return g_keyTable[key].defaultInt;
    }
    return Profile_GetInt(g_cliStore, key, instance);
}

int32_t get_flag(int32_t key, int32_t instance)
{
    if (!key_ok(key)) {
        return 0;
    }
    // Any nonzero stored or default value reads as 1, so callers can compare the result with 0 and
    // 1 directly.
    int32_t v = g_cliStore ? Profile_GetBool(g_cliStore, key, instance) : g_keyTable[key].defaultInt;
    return v != 0 ? 1 : 0;
}

bool set_int(int32_t key, int32_t instance, int32_t value)
{
    // The store is tested first and the instance bound second, so Profile_SetInt is only called
    // for elements that the key has.
    return g_cliStore && key_instance_ok(key, instance) && Profile_SetInt(g_cliStore, key, instance, value);
}

bool set_flag(int32_t key, int32_t instance, int32_t value)
{
    return g_cliStore && key_instance_ok(key, instance) &&
           Profile_SetBool(g_cliStore, key, instance, value != 0 ? 1 : 0);
}

// Copies the stored text of a key instance (through g_cliResult) into out.
void copy_key_text(int32_t key, int32_t instance, char* out, int size)
{
    // The answer of cli_key_text lives in g_cliResult. Callers that need several key texts at once
    // must copy each one out before the next call overwrites it.
    Str_CopyBounded(out, cli_key_text(key, instance), size);
}

// The text of a key element as the answer; the empty text for an element the member does not have.
uint32_t key_element_show(bool valid, int32_t key, int32_t instance)
{
    if (!valid) {
        return answer_empty();
    }
    // The text that cli_key_text leaves in g_cliResult is itself the answer, so its return value
    // is not needed here.
    cli_key_text(key, instance);
    return 1;
}

// Stores a text in a key element and answers the text it then holds; 0 when the store refuses it.
uint32_t key_element_store(int32_t key, int32_t instance, const char* text)
{
    // On a refusal nothing is read back, and the result keeps whatever cli_set_key_text left in
    // it.
    if (!cli_set_key_text(key, instance, text)) {
        return 0;
    }
    // Reading the element back makes the answer show what the store actually kept, for example a
    // text cut to the element size.
    cli_key_text(key, instance);
    return 1;
}

// Puts a key element back to its default and answers its text; the empty text for an element the
// member does not have.
uint32_t key_element_restore(bool valid, int32_t key, int32_t instance)
{
    if (!valid) {
        return answer_empty();
    }
    // Restores first and then reads back, so the answer is the restored text rather than the text
    // before the restore.
    cli_key_restore(key, instance);
    cli_key_text(key, instance);
    return 1;
}

// The two selection operations over a list of keys: IS_SELECTED when any flag is set, SELECT sets or
// clears all of them. Both need the flag bytes.
uint32_t select_keys(uint32_t op, int32_t index, void* value, const int32_t* keys, int n)
{
    // For both selection operations, value is a byte array indexed by key id, with one selection
    // flag per key.
    uint8_t* flags = static_cast<uint8_t*>(value);
    if (!flags) {
        return 0;
    }
    // IS_SELECTED answers 1 at the first listed key whose flag is set. Unknown key ids are
    // skipped.
    if (op == CLI_OP_IS_SELECTED) {
        for (int i = 0; i < n; ++i) {
            if (key_ok(keys[i]) && flags[keys[i]] != 0) {
                return 1;
            }
        }
        return 0;
    }
    // For SELECT the index carries the choice, not a row: nonzero selects and 0 clears. For
    // example, keys {A, B} with index 1 set flags[A] and flags[B] to 1.
    for (int i = 0; i < n; ++i) {
        if (key_ok(keys[i])) {
            flags[keys[i]] = index != 0 ? 1 : 0;
        }
    }
    return 1;
}

// Dotted address to a host-order number (first octet most significant); 255.255.255.255 for a text
// that is no address.
uint32_t ip_value(const char* text)
{
    uint32_t net = Net_InetAddr(text ? text : "");
    uint8_t b[4];
    memcpy(b, &net, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

// ---------------------------------------------------------------------------------------------------
// Generic handler: values held in the node

uint8_t* node_slot(ConfigTreeNode* node, int32_t index)
{
    // A node without value storage, or with an element size below 1, has no slot, and the callers
    // then do nothing. The index must already have been checked by the caller, because the offset
    // is index × elemSize with no bound.
    if (!node->values || node->elemSize < 1) {
        return nullptr;
    }
    return node->values + static_cast<size_t>(index) * static_cast<size_t>(node->elemSize);
}

void generic_show(ConfigTreeNode* node, int32_t index)
{
    // The result is cleared first, so a node without storage, or of another type, answers the
    // empty text.
    g_cliResult[0] = '\0';
    uint8_t* slot = node_slot(node, index);
    if (!slot) {
        return;
    }
    // A text element may fill its slot without a zero byte. The copy therefore stops at the first
    // zero or at the smaller of elemSize and CLI_RESULT_MAX.
    if (node->valueType == KEYTYPE_STR || node->valueType == KEYTYPE_PASS) {
        int n = node->elemSize < CLI_RESULT_MAX ? node->elemSize : CLI_RESULT_MAX;
        int len = 0;
        while (len < n && slot[len] != 0) {
            ++len;
        }
        memcpy(g_cliResult, slot, static_cast<size_t>(len));
        g_cliResult[len] = '\0';
    } else if ((node->valueType == KEYTYPE_INT || node->valueType == KEYTYPE_BOOL) &&
               node->elemSize >= static_cast<int32_t>(sizeof(int32_t))) {
        int32_t v;
        memcpy(&v, slot, sizeof v);
        cli_result_printf("%d", v);
    }
}

void generic_store_text(ConfigTreeNode* node, int32_t index, const char* text)
{
    uint8_t* slot = node_slot(node, index);
    if (!slot) {
        return;
    }
    // The element is zeroed and at most elemSize-1 bytes are copied, so the stored text always
    // ends in a zero byte. For example, with elemSize 8 the text "abcdefghij" is stored as
    // "abcdefg".
    memset(slot, 0, static_cast<size_t>(node->elemSize));
    size_t len = strlen(text ? text : "");
    size_t cap = static_cast<size_t>(node->elemSize - 1);
    memcpy(slot, text ? text : "", len < cap ? len : cap);
}

void generic_store_int(ConfigTreeNode* node, int32_t index, int32_t v)
{
    uint8_t* slot = node_slot(node, index);
    // Nothing is written when the element is smaller than an int32_t, and the caller still reports
    // success.
    if (slot && node->elemSize >= static_cast<int32_t>(sizeof v)) {
        memcpy(slot, &v, sizeof v);
    }
}

uint32_t generic_describe(ConfigTreeNode* node)
{
    // The answer is the node's description from cli_node_description, or the empty text for a null
    // node.
    return answer_text(node ? cli_node_description(node) : "");
}

uint32_t generic_info(ConfigTreeNode* node)
{
    if (!node) {
        return answer_empty();
    }
    // For example, an INT node with count 4 and range 0..10 answers "Type(<type name>) Count(4)
    // Range(0 | 10)".
    if (node->hasRange) {
        cli_result_printf("Type(%s) Count(%d) Range(%d | %d)", IniFile_TypeName(node->valueType), node->count,
                          node->min, node->max);
    } else {
        cli_result_printf("Type(%s) Count(%d)", IniFile_TypeName(node->valueType), node->count);
    }
    return 1;
}

uint32_t generic_default(ConfigTreeNode* node)
{
    if (!node) {
        return answer_empty();
    }
    // Integer and BOOL nodes show defaultInt in decimal, text nodes show defaultText, and every
    // other type answers empty.
    if (node->valueType == KEYTYPE_INT || node->valueType == KEYTYPE_BOOL) {
        cli_result_printf("%d", node->defaultInt);
        return 1;
    }
    if (node->valueType == KEYTYPE_STR || node->valueType == KEYTYPE_PASS) {
        return answer_text(node->defaultText);
    }
    return answer_empty();
}

// ---------------------------------------------------------------------------------------------------
// Table rows shared by the members whose rows map field by field onto keys

enum RowForm : uint8_t {
    FORM_PLAIN,    // fields joined by single blanks
    FORM_PAREN,    // "(a) (b) ..."
    FORM_DIGITMAP  // "a (b) c d"
};

// Each table picks one rule in RowSpec.rule. row_rules_pass applies it to the whole row before any
// field is checked against its key or stored.
enum RowRule : uint8_t {
    RULE_NONE,
    RULE_PORT_PAIR,       // fields 0 and 1 are ordered ports, stored as "%d"
    RULE_VIRTUAL_SERVER,  // WAN ports 0..1 and server ports 2..3 ordered
    RULE_FIELD_RANGE,     // one integer field within min..max, except in one row
    RULE_IP_ORDER,        // start and end address, each cut to 15 characters, ordered
    RULE_SECURITY         // security-group conflicts with the LAN and the other tunnels
};

// Describes one table member: which key holds each field and how a row number maps to a store
// instance. For example, kCongestionTone has stride 4 and offset 1, so its row 2 is instance 9 of
// each tone key.
struct RowSpec {
    int32_t fields;                    // value fields of one row
    int32_t keys[CLI_ROW_FIELDS_MAX];  // the key of every field
    int32_t rows;                      // rows 0..rows-1; 0: as many as the keys' counts hold
    int32_t stride;                    // instance = offset + stride x row
    int32_t offset;
    RowForm showForm;                  // how GET shows a row
    RowForm defaultForm;               // how DEFAULT shows the defaults
    bool rawInt;                       // integers through the profile layer, without the keys' ranges
    RowRule rule;
    int32_t ruleField;                 // RULE_FIELD_RANGE: the field, its bounds and the row it spares
    int32_t ruleMin;
    int32_t ruleMax;
    int32_t ruleFreeRow;
    const char* infoTail;              // INFO text after "Count(%d) "; null: the PIN text
};

// Pads the keys arrays past the used fields. Every loop reads only the first `fields` entries, so
// the padding is never used as a key.
const int32_t kNoKey = -1;

// Rows 0 with stride 1 means the rows are the instances the QoS keys hold, one instance per row.
const RowSpec kLanQos = {4, {KEY_QosLanPriority, KEY_QosLanFlowControl, KEY_QosLanIncomingRate,
                             KEY_QosLanOutgoingRate, kNoKey, kNoKey},
                         0, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0,
                         "Range(0:Low 1:High, 0-1, 0:Full 128-256-512-1024-2048-4096-8192-16384-32768 kb, "
                         "0:Full 128-256-512-1024-2048-4096-8192-16384-32768 kb"};

// The four tones share these six keys. Each tone takes every fourth instance, at offsets 0 to 3 in
// the RowSpecs below, and their integers go through the profile layer (rawInt).
#define TONE_KEYS                                                                                  \
    {KEY_TrunkCptLowFrequency, KEY_TrunkCptHighFrequency, KEY_TrunkCptTOn1, KEY_TrunkCptTOff1,   \
     KEY_TrunkCptTOn2, KEY_TrunkCptTOff2}
#define TONE_INFO "Range(300-2000Hz, 0-2000Hz, 50-10000ms, 0-10000ms, 0-10000ms, 0-10000ms)"

// Offset 0 gives the dial tone instances 0, 4, 8 and so on.
const RowSpec kDialTone = {6, TONE_KEYS, 0, 4, 0, FORM_PLAIN, FORM_PLAIN, true, RULE_NONE, 0, 0, 0, 0, TONE_INFO};
const RowSpec kCongestionTone = {6, TONE_KEYS, 0, 4, 1, FORM_PLAIN, FORM_PLAIN, true, RULE_NONE, 0, 0, 0, 0,
                                 TONE_INFO};
const RowSpec kBusyTone = {6, TONE_KEYS, 0, 4, 2, FORM_PLAIN, FORM_PLAIN, true, RULE_NONE, 0, 0, 0, 0, TONE_INFO};
const RowSpec kRingBackTone = {6, TONE_KEYS, 0, 4, 3, FORM_PLAIN, FORM_PLAIN, true, RULE_NONE, 0, 0, 0, 0,
                               TONE_INFO};

// GET shows the prefix field in parentheses (FORM_DIGITMAP) but DEFAULT shows the defaults plain.
// Because the show form is not FORM_PLAIN, SET accepts the parenthesised form back. The table has
// 50 rows.
const RowSpec kDigitmap = {4, {KEY_DialingPlanEnable, KEY_DialingPlanPrefix, KEY_DialingPlanLength,
                               KEY_DialingPlanInterface, kNoKey, kNoKey},
                           50, 1, 0, FORM_DIGITMAP, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0,
                           "Range(0-1, STRING, 0=Disable 1-40, 0:Auto 1:VoIP 2:PSTN)"};

// Both forms wrap every field in parentheses. split_fields then lets a field hold blanks, so a
// code or alias with spaces can be set and shown back.
const RowSpec kSpeedDial = {2, {KEY_SpeedDialCode, KEY_SpeedDialAlias, kNoKey, kNoKey, kNoKey, kNoKey},
                            0, 1, 0, FORM_PAREN, FORM_PAREN, false, RULE_NONE, 0, 0, 0, 0, "(STRING, STRING)"};

// Five rows, one per index listed in the INFO text.
const RowSpec kDdns = {5, {KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect, kNoKey},
                       5, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0,
                       "[Index 0:DDNS 1:DynDNS 2:3322 3:TZO 4:PeanutHull]"};

const RowSpec kPhoneBook = {4, {KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort,
                                kNoKey, kNoKey},
                            100, 1, 0, FORM_PAREN, FORM_PAREN, false, RULE_NONE, 0, 0, 0, 0,
                            "(STRING, STRING, IP, INT)"};

// RULE_PORT_PAIR checks that port 0 is not above port 1 and stores both in plain decimal.
const RowSpec kPortFilter = {3, {KEY_PortfilterRmin, KEY_PortfilterRmax, KEY_PortfilterProtocol, kNoKey, kNoKey,
                                 kNoKey},
                             10, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_PORT_PAIR, 0, 0, 0, 0,
                             "Poet, Port, Protocol 0:Both 1:TCP 2:UDP"};

const RowSpec kIpFilter = {2, {KEY_Ipfilter, KEY_IpfilterProtocol, kNoKey, kNoKey, kNoKey, kNoKey},
                           10, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0,
                           "IP, Protocol 0:Both 1:TCP 2:UDP"};

// RULE_VIRTUAL_SERVER orders both port pairs but stores the texts as typed.
const RowSpec kVirtualServer = {6, {KEY_PortfwRmin, KEY_PortfwRmax, KEY_PfSvrPortStarting, KEY_PfSvrPortEnding,
                                    KEY_PortfwProtocol, KEY_PortfwIp},
                                10, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_VIRTUAL_SERVER, 0, 0, 0, 0,
                                "WAN Port1, WAN Port2, Server Port Start, Server Port End, "
                                "Protocol 0:Both 1:TCP 2:UDP, Host IP"};

// Field 1 must lie in 50..500 in every row except row 2.
const RowSpec kWholeFlood = {2, {KEY_WholeSystemFlood, KEY_WholeSystemFloodPs, kNoKey, kNoKey, kNoKey, kNoKey},
                             4, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_FIELD_RANGE, 1, 50, 500, 2, "INT, INT"};

// Field 1 must lie in 30..300 in every row except row 2.
const RowSpec kPerSourceIp = {2, {KEY_PerSourceIpFlood, KEY_PerSourceIpFloodPs, kNoKey, kNoKey, kNoKey, kNoKey},
                              4, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_FIELD_RANGE, 1, 30, 300, 2, "INT, INT"};

// Used both as the top of the outbound level range and in the INFO text of the PIN table, so the
// two always agree.
const int32_t kPinMaxLevel = 5;
// ruleFreeRow -1 spares no row, since row numbers are never negative. infoTail null makes INFO
// print the PIN text.
const RowSpec kPin = {3, {KEY_PinCode, KEY_PinEnabled, KEY_PinOutboundLevel, kNoKey, kNoKey, kNoKey},
                      10, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_FIELD_RANGE, 2, 0, kPinMaxLevel, -1, nullptr};

// A single row; instance 0 of each cadence key.
const RowSpec kBusyToneCadence = {5, {KEY_BtcOn1, KEY_BtcOff1, KEY_BtcOn2, KEY_BtcOff2, KEY_BtcAutoLearn, kNoKey},
                                  1, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0,
                                  "INT INT INT INT BOOL"};

const RowSpec kUserTone = {3, {KEY_UdtGroupEnabled, KEY_TrunkUdtLowFrequency, KEY_TrunkUdtHighFrequency, kNoKey,
                               kNoKey, kNoKey},
                           4, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0, "BOOL INT INT"};

// RULE_SECURITY cuts the four group fields to address length and the gateway to kGatewayTextMax.
// It then refuses groups that clash with the LAN or with other enabled tunnels.
const RowSpec kSecurityGroup = {5, {KEY_IpsecLocalGroup, KEY_IpsecLocalGroupMask, KEY_IpsecRemoteGroup,
                                    KEY_IpsecRemoteGroupMask, KEY_IpsecRemoteGateway, kNoKey},
                                8, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_SECURITY, 0, 0, 0, 0,
                                "IP IP IP IP IP"};

const RowSpec kRoute = {4, {KEY_SrRoute, KEY_SrRouteMask, KEY_SrNextHopIp, KEY_SrInterface, kNoKey, kNoKey},
                        5, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0, "IP IP IP INT"};

// RULE_IP_ORDER cuts both addresses and requires the start address not to be above the end
// address.
const RowSpec kSourceIp = {2, {KEY_UfStartingIp, KEY_UfEndingIp, kNoKey, kNoKey, kNoKey, kNoKey},
                           8, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_IP_ORDER, 0, 0, 0, 0, "IP IP"};

const RowSpec kCallerFilter = {3, {KEY_AclRuleEnable, KEY_AclRuleIp, KEY_AclRuleMask, kNoKey, kNoKey, kNoKey},
                               30, 1, 0, FORM_PLAIN, FORM_PLAIN, false, RULE_NONE, 0, 0, 0, 0, "BOOL, IP, IP"};

const int kIpTextMax = 15;      // characters of a dotted address field
const int kGatewayTextMax = 60; // characters of a security gateway

// The store instance of a row; false when the row lies outside the table or any key lacks it.
bool row_instance(const RowSpec& s, int32_t row, int32_t* instance)
{
    // rows 0 leaves the table open-ended, so the row count then comes only from the key counts
    // below. The instance is computed in 64 bits so a large row number cannot wrap.
    if (row < 0 || (s.rows > 0 && row >= s.rows)) {
        return false;
    }
    int64_t inst = static_cast<int64_t>(s.offset) + static_cast<int64_t>(s.stride) * row;
    if (inst > INT32_MAX) {
        return false;
    }
    // Every field's key must have the instance. With rows 0, the table therefore ends at the
    // smallest key count. For example, in kDialTone row 3 is instance 12 and exists only while
    // every tone key holds at least 13 elements.
    for (int f = 0; f < s.fields; ++f) {
        if (!key_instance_ok(s.keys[f], static_cast<int32_t>(inst))) {
            return false;
        }
    }
    *instance = static_cast<int32_t>(inst);
    return true;
}

// Joins one text per field into g_cliLine in the given form and copies the line into g_cliResult.
// field(k) must answer a text that stays valid until the next call.
template <typename FieldText>
void row_join(const RowSpec& s, RowForm form, FieldText field)
{
    // The line is built in g_cliLine and not in g_cliResult, because field(k) may itself write
    // g_cliResult through cli_key_text. For example, FORM_DIGITMAP with fields "1", "9", "4", "0"
    // gives "1 (9) 4 0".
    cli_line_begin("");
    for (int f = 0; f < s.fields; ++f) {
        bool paren = (form == FORM_PAREN) || (form == FORM_DIGITMAP && f == 1);
        if (f > 0) {
            cli_line_append(" ");
        }
        if (paren) {
            cli_line_append("(");
        }
        cli_line_append(field(f));
        if (paren) {
            cli_line_append(")");
        }
    }
    cli_result_set(g_cliLine);
}

// The text of one field of a row as GET shows it; number is where an integer field is printed. The
// answer stays valid until the next call into the CLI layer.
const char* row_field_text(const RowSpec& s, int f, int32_t instance, char (&number)[16])
{
    // With rawInt the profile integer is printed into the caller's buffer. Otherwise the answer is
    // the key text that cli_key_text leaves in g_cliResult.
    if (s.rawInt) {
        snprintf(number, sizeof number, "%d", get_int(s.keys[f], instance));
        return number;
    }
    return cli_key_text(s.keys[f], instance);
}

void row_show(const RowSpec& s, int32_t instance)
{
    // One number buffer serves every field. This works because row_join appends each field's text
    // before it asks for the next one.
    char number[16];
    row_join(s, s.showForm, [&](int f) -> const char* { return row_field_text(s, f, instance, number); });
}

void row_show_defaults(const RowSpec& s)
{
    // Every field shows its key's default text, so DEFAULT does not depend on the row index or on
    // the store.
    row_join(s, s.defaultForm, [&](int f) -> const char* { return cli_key_default_text(s.keys[f]); });
}

// The fields of a row for SET.
struct RowFields {
    // Tells RULE_FIELD_RANGE whether a refused field has an argument position to point the caret
    // at.
    bool fromArgs;                                           // taken from g_cliArgv
    char text[CLI_ROW_FIELDS_MAX][CLI_RESULT_MAX + 1];       // one text per field
};

// Splits a value text at blanks. With parens, a field may be written in parentheses as GET shows it:
// "(" starts a field that runs to the next ")" followed by a blank or the end, and the parentheses are
// dropped ("()" is the empty field). Answers the number of fields found (more than max are counted,
// not kept).
int split_fields(const char* text, bool parens, RowFields* out, int max)
{
    // An opening "(" without a ")" that is followed by a blank or the end is read as an ordinary
    // word, parenthesis included. For example, with parens "(a b) c" gives "a b" and "c", while
    // "(x y" gives "(x" and "y". Fields longer than CLI_RESULT_MAX are cut.
    const char* p = text;
    int n = 0;
    for (;;) {
        while (*p == ' ') {
            ++p;
        }
        if (!*p) {
            break;
        }
        const char* start = p;
        const char* end = nullptr;
        bool wrapped = false;
        if (parens && *p == '(') {
            for (const char* q = p + 1; *q; ++q) {
                // A ")" inside the field ends it only when a blank or the end follows. For
                // example, "(a)b c)" is the single field "a)b c".
                if (*q == ')' && (q[1] == ' ' || q[1] == '\0')) {
                    end = q + 1;
                    wrapped = true;
                    break;
                }
            }
        }
        if (!end) {
            end = start;
            while (*end && *end != ' ') {
                ++end;
            }
        }
        // Fields past max are counted but not copied, so the caller can tell "too many" from "just
        // right".
        if (n < max) {
            const char* from = wrapped ? start + 1 : start;
            int len = static_cast<int>((wrapped ? end - 1 : end) - from);
            if (len > CLI_RESULT_MAX) {
                len = CLI_RESULT_MAX;
            }
            memcpy(out->text[n], from, static_cast<size_t>(len));
            out->text[n][len] = '\0';
        }
        ++n;
        p = end;
    }
    return n;
}

// The fields of a row for SET: the argument vector when it holds them all, else the value text. Either
// way a field more than the row holds refuses the row (10031): it would be dropped unseen.
bool row_fields(const RowSpec& s, const char* value, RowFields* out)
{
    out->fromArgs = false;
    // The argument vector is used when at least `fields` arguments follow g_cliFirstValueArg. Each
    // argument is one field as typed, so a field may hold blanks or be empty. With fewer arguments
    // the value text is split instead.
    if (g_cliArgv && g_cliFirstValueArg >= 0 && g_cliArgc - g_cliFirstValueArg >= s.fields) {
        if (g_cliArgc - g_cliFirstValueArg > s.fields) {
            g_cliError = CLI_MSG_TOO_MANY_PARAMETERS;
            return false;
        }
        for (int f = 0; f < s.fields; ++f) {
            const char* arg = g_cliArgv[g_cliFirstValueArg + f];
            Str_CopyBounded(out->text[f], arg ? arg : "", CLI_RESULT_MAX + 1);
        }
        out->fromArgs = true;
        return true;
    }
    // Tables whose GET form uses parentheses accept that same form back in SET.
    bool parens = s.showForm != FORM_PLAIN;
    int n = split_fields(value ? value : "", parens, out, s.fields);
    if (n < s.fields) {
        g_cliError = CLI_MSG_TOO_FEW_PARAMETERS;
        return false;
    }
    if (n > s.fields) {
        g_cliError = CLI_MSG_TOO_MANY_PARAMETERS;
        return false;
    }
    return true;
}

// Whether a row's text, carried by a CLI line, gives back exactly the field texts in want. The reader
// hands SET the text with every run of blanks made one and no blank at either end, split as any value
// text is; only when that gives too few fields does it take the text as written instead, where every
// blank ends a field (an empty field is two blanks in a row, or a blank at either end) and each piece
// is a field as it is.
bool row_text_gives_back(const RowSpec& s, const char* text, const RowFields& want)
{
    // Step one mirrors the reader: leading blanks and repeated blanks are dropped, and one
    // trailing blank is dropped. For example, " a  b " becomes "a b". A squeezed text longer than
    // CLI_RESULT_MAX cannot be read back.
    char squeezed[CLI_RESULT_MAX + 1];
    int len = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' && (len == 0 || squeezed[len - 1] == ' ')) {
            continue;
        }
        if (len == CLI_RESULT_MAX) {
            return false;
        }
        squeezed[len++] = *p;
    }
    if (len > 0 && squeezed[len - 1] == ' ') {
        --len;
    }
    squeezed[len] = '\0';
    RowFields got;
    int n = split_fields(squeezed, s.showForm != FORM_PLAIN, &got, s.fields);
    if (n > s.fields) {
        return false;
    }
    // With exactly the right number of fields, every field must match its wanted text byte for
    // byte.
    if (n == s.fields) {
        for (int f = 0; f < s.fields; ++f) {
            if (strcmp(got.text[f], want.text[f]) != 0) {
                return false;
            }
        }
        return true;
    }
    // Fallback when too few fields came out: the raw text is cut at every single blank. For
    // example, with two fields "x " gives "x" and "", which matches a row whose second field is
    // empty.
    const char* p = text;
    for (int f = 0; f < s.fields; ++f) {
        const char* end = strchr(p, ' ');
        if (!end) {
            end = p + strlen(p);
        }
        // Every field but the last ends at a blank, and the last at the end of the text.
        if ((f < s.fields - 1) != (*end == ' ')) {
            return false;
        }
        size_t pieceLen = static_cast<size_t>(end - p);
        if (pieceLen != strlen(want.text[f]) || memcmp(p, want.text[f], pieceLen) != 0) {
            return false;
        }
        // The blank that ended a field is skipped, and the last field leaves p at the end of the
        // text.
        p = *end ? end + 1 : end;
    }
    return true;
}

// Cuts a text in place to at most max characters. A shorter text is left as it is.
void cut_text(char* text, int max)
{
    if (static_cast<int>(strlen(text)) > max) {
        text[max] = '\0';
    }
}

// The type and range test that cli_set_key_text applies, without storing anything.
bool key_text_acceptable(int32_t key, const char* text)
{
    // row_set calls this only after row_instance has checked every field's key, so the table row
    // read here exists.
    const KeyInfoRow& row = g_keyTable[key];
    int32_t v = 0;
    switch (row.type) {
    case KEYTYPE_INT:
        if (!parse_int(text, &v)) {
            return false;
        }
        if (row.hasRange && (v < row.minValue || v > row.maxValue)) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            return false;
        }
        return true;
    case KEYTYPE_BOOL:
        // An empty BOOL text is accepted, as parse_node_value accepts it for BOOL nodes.
        if (!*text) {
            return true;
        }
        if (!parse_int(text, &v)) {
            return false;
        }
        if (v != 0 && v != 1) {
            g_cliError = CLI_MSG_ZERO_OR_ONE;
            return false;
        }
        return true;
    case KEYTYPE_RAW:
        return false; // nothing stores RAW values
    default:
        return true;  // texts go in as they are; the store cuts them to the element size
    }
}

// The remote group is checked against the LAN first. Then, for every other row whose tunnel is
// enabled, this row's local group is checked against that row's remote group and this row's remote
// group against that row's local group. cli_ip_same_net is nonzero when either mask puts the two
// addresses in one network.
bool security_conflicts(const RowSpec& s, int32_t row, RowFields* f)
{
    const char* local = f->text[0];
    const char* localMask = f->text[1];
    const char* remote = f->text[2];
    const char* remoteMask = f->text[3];
    char lan[CLI_RESULT_MAX + 1];
    char lanMask[CLI_RESULT_MAX + 1];
    copy_key_text(KEY_LanIp, 0, lan, sizeof lan);
    copy_key_text(KEY_LanMask, 0, lanMask, sizeof lanMask);
    if (cli_ip_same_net(remote, remoteMask, lan, lanMask) != 0) {
        g_cliError = CLI_MSG_REMOTE_LAN_CONFLICT;
        return true;
    }
    // Only the table's own rows are scanned, and the row being set is skipped. Other texts are
    // copied out because each cli_key_text call overwrites g_cliResult.
    for (int32_t i = 0; i < s.rows; ++i) {
        int32_t inst = 0;
        if (i == row || !row_instance(s, i, &inst) || !key_instance_ok(KEY_IpsecTunnelEnable, inst) ||
            !get_flag(KEY_IpsecTunnelEnable, inst)) {
            continue;
        }
        char otherLocal[CLI_RESULT_MAX + 1], otherLocalMask[CLI_RESULT_MAX + 1];
        char otherRemote[CLI_RESULT_MAX + 1], otherRemoteMask[CLI_RESULT_MAX + 1];
        copy_key_text(KEY_IpsecLocalGroup, inst, otherLocal, sizeof otherLocal);
        copy_key_text(KEY_IpsecLocalGroupMask, inst, otherLocalMask, sizeof otherLocalMask);
        copy_key_text(KEY_IpsecRemoteGroup, inst, otherRemote, sizeof otherRemote);
        copy_key_text(KEY_IpsecRemoteGroupMask, inst, otherRemoteMask, sizeof otherRemoteMask);
        if (cli_ip_same_net(local, localMask, otherRemote, otherRemoteMask) != 0) {
            g_cliError = CLI_MSG_LOCAL_REMOTE_CONFLICT;
            return true;
        }
        if (cli_ip_same_net(remote, remoteMask, otherLocal, otherLocalMask) != 0) {
            g_cliError = CLI_MSG_REMOTE_LOCAL_CONFLICT;
            return true;
        }
    }
    return false;
}

// The member's own rules across the fields of a row; false with g_cliError when the row is refused.
// May rewrite fields into the form in which they are stored.
bool row_rules_pass(const RowSpec& s, int32_t row, RowFields* f)
{
    // Rules run before the per-key type and range checks in row_set. A rule's own message
    // therefore wins when both would refuse a field.
    int32_t a = 0, b = 0, c = 0, d = 0;
    switch (s.rule) {
    case RULE_NONE:
        return true;
    case RULE_PORT_PAIR:
        if (!parse_int(f->text[0], &a) || !parse_int(f->text[1], &b)) {
            return false;
        }
        // Two ports in descending order are refused. Both ports are written back in plain decimal,
        // so the stored text is exactly the number that parse_int read.
        if (a > b) {
            g_cliError = CLI_MSG_PORT_ORDER;
            return false;
        }
        snprintf(f->text[0], sizeof f->text[0], "%d", a);
        snprintf(f->text[1], sizeof f->text[1], "%d", b);
        return true;
    case RULE_VIRTUAL_SERVER:
        if (!parse_int(f->text[0], &a) || !parse_int(f->text[1], &b) || !parse_int(f->text[2], &c) ||
            !parse_int(f->text[3], &d)) {
            return false;
        }
        // Refuses a pair whose end is below its start, for the WAN pair and the server pair alike.
        // The texts themselves are not rewritten.
        if (b < a || d < c) {
            g_cliError = CLI_MSG_PORT_ORDER;
            return false;
        }
        return true;
    case RULE_FIELD_RANGE: {
        // For example, in kWholeFlood a field-1 value of 40 is refused in row 0 but accepted in
        // row 2, which is ruleFreeRow.
        bool ok = parse_int(f->text[s.ruleField], &a);
        if (ok && row != s.ruleFreeRow && (a < s.ruleMin || a > s.ruleMax)) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            ok = false;
        }
        if (!ok && f->fromArgs) {
            g_cliArgIndex = g_cliFirstValueArg + s.ruleField; // where the caret goes
        }
        return ok;
    }
    // Both addresses are cut before they are compared, so the order test sees the same texts that
    // are later stored.
    case RULE_IP_ORDER:
        cut_text(f->text[0], kIpTextMax);
        cut_text(f->text[1], kIpTextMax);
        if (ip_value(f->text[0]) > ip_value(f->text[1])) {
            g_cliError = CLI_MSG_IP_ORDER;
            return false;
        }
        return true;
    case RULE_SECURITY:
        for (int k = 0; k < 4; ++k) {
            cut_text(f->text[k], kIpTextMax);
        }
        cut_text(f->text[4], kGatewayTextMax);
        return !security_conflicts(s, row, f);
    }
    return true;
}

// Steps run in a fixed order: the row must exist, a store must be attached, the fields must be
// read, the rule must pass and every field must be acceptable. Only then is anything written. A
// refused row therefore leaves the store unchanged. The answer is the row as it is stored
// afterwards.
uint32_t row_set(const RowSpec& s, int32_t row, const char* value)
{
    int32_t instance = 0;
    if (!row_instance(s, row, &instance)) {
        return refuse(CLI_MSG_OUT_OF_RANGE);
    }
    // The row is checked before the store, so a missing row reports out of range. A missing store
    // returns 0 without a message.
    if (!g_cliStore) {
        return 0;
    }
    RowFields fields;
    if (!row_fields(s, value, &fields) || !row_rules_pass(s, row, &fields)) {
        return 0;
    }
    int32_t numbers[CLI_ROW_FIELDS_MAX] = {0};
    for (int f = 0; f < s.fields; ++f) {
        // rawInt fields are parsed into numbers here. Other fields are checked with the same type
        // and range test that cli_set_key_text applies, but nothing is stored yet.
        bool ok = s.rawInt ? parse_int(fields.text[f], &numbers[f]) : key_text_acceptable(s.keys[f], fields.text[f]);
        if (!ok) {
            return 0;
        }
    }
    for (int f = 0; f < s.fields; ++f) {
        if (s.rawInt) {
            set_int(s.keys[f], instance, numbers[f]);
        } else {
            cli_set_key_text(s.keys[f], instance, fields.text[f]);
        }
    }
    row_show(s, instance);
    return 1;
}

// The shared handler of the table members.
uint32_t row_handler(const RowSpec& s, uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    // The index is the row. GET and RESTORE on a missing row succeed with the empty text, while
    // SET refuses it. DEFAULT ignores the index. HAS_ROW is what cli_handler_rows counts with.
    int32_t instance = 0;
    switch (op) {
    case CLI_OP_GET:
        if (!row_instance(s, index, &instance)) {
            return answer_empty();
        }
        row_show(s, instance);
        return 1;
    case CLI_OP_SET:
        return row_set(s, index, static_cast<const char*>(value));
    case CLI_OP_DEFAULT:
        row_show_defaults(s);
        return 1;
    case CLI_OP_RESTORE:
        if (!row_instance(s, index, &instance)) {
            return answer_empty();
        }
        for (int f = 0; f < s.fields; ++f) {
            cli_key_restore(s.keys[f], instance);
        }
        row_show(s, instance);
        return 1;
    case CLI_OP_DESCRIBE:
        return generic_describe(node);
    case CLI_OP_INFO:
        if (s.infoTail) {
            cli_result_printf("Count(%d) %s", node_count(node), s.infoTail);
        } else {
            cli_result_printf("Count(%d) DIGITS, BOOL, INT (0-%d)", node_count(node), kPinMaxLevel);
        }
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, s.keys, s.fields);
    case CLI_OP_HAS_ROW:
        return row_instance(s, index, &instance) ? 1 : 0;
    default:
        return 1;
    }
}

// ---------------------------------------------------------------------------------------------------
// Long-distance control and exception codes: 6 levels of 20 codes in one key of 120 elements.

uint32_t long_code_handler(int32_t key, int32_t level, uint32_t op, ConfigTreeNode* node, int32_t index,
                           void* value)
{
    // The level picks a block of CLI_LONG_PER_LEVEL elements. For example, level 2 index 5 is
    // instance 45 when the block holds 20.
    int32_t instance = index + CLI_LONG_PER_LEVEL * level;
    bool valid = index >= 0 && index < CLI_LONG_PER_LEVEL && key_instance_ok(key, instance);
    switch (op) {
    case CLI_OP_GET:
        return key_element_show(valid, key, instance);
    case CLI_OP_SET: {
        if (!valid) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        if (!g_cliStore) {
            return 0;
        }
        // The code is cut to CLI_LONG_CODE_MAX before the duplicate test, so the test compares the
        // form that would be stored.
        char code[CLI_LONG_CODE_MAX + 1];
        Str_CopyBounded(code, value_text(value), sizeof code);
        // Empty codes are free slots and may repeat; every other code appears once across all levels.
        if (code[0]) {
            // The scan covers every element of the key, across all six levels. The new code was
            // copied out before this, so each cli_key_text overwriting g_cliResult does not
            // disturb it.
            for (int32_t i = 0; i < g_keyTable[key].count; ++i) {
                if (i != instance && strcmp(cli_key_text(key, i), code) == 0) {
                    return refuse(CLI_MSG_SAME_AS_OTHER_CODE);
                }
            }
        }
        return key_element_store(key, instance, code);
    }
    case CLI_OP_DEFAULT:
        // The key's default text, which cli_key_default_text leaves as the answer; the same for
        // every level and index.
        cli_key_default_text(key);
        return 1;
    case CLI_OP_RESTORE:
        return key_element_restore(valid, key, instance);
    case CLI_OP_DESCRIBE:
        return generic_describe(node);
    case CLI_OP_INFO:
        cli_result_printf("Count(%d) DIGITS", node_count(node));
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        // One key holds every level: the six levels of a list are selected together.
        return select_keys(op, index, value, &key, 1);
    case CLI_OP_HAS_ROW:
        return valid ? 1 : 0;
    default:
        return 1;
    }
}

// ---------------------------------------------------------------------------------------------------
// One-value members

const int32_t kWanTypeFlags[5] = {KEY_UsesPppoe, KEY_UsesDhcp, KEY_UsesPptp, KEY_UsesL2tp, KEY_UsesBigPondCable};

// The WAN type is 1 to 5 for the first set flag, in the order PPPoE, DHCP, PPTP, L2TP, BigPond,
// and 0 when none is set. For example, only the PPTP flag set gives 3.
int32_t wan_type()
{
    for (int t = 0; t < 5; ++t) {
        if (get_flag(kWanTypeFlags[t], 0)) {
            return t + 1;
        }
    }
    return 0;
}

// All five flags are cleared before one is set, so at most one holds afterwards. A type outside
// 1..5, for example 0, leaves them all clear. The answer is the type as given.
uint32_t ip_type_set(int32_t type)
{
    for (int t = 0; t < 5; ++t) {
        set_flag(kWanTypeFlags[t], 0, 0);
    }
    if (type >= 1 && type <= 5) {
        set_flag(kWanTypeFlags[type - 1], 0, 1);
    } else if (get_int(KEY_DnsType, 0) != 1) {
        // A static address needs its name servers given by hand.
        set_int(KEY_DnsType, 0, 1);
    }
    cli_result_printf("%d", type);
    return 1;
}

// The codec that the store's codec group leaves out.
int32_t excluded_codec()
{
    // Codec group 0 leaves out codec 3, group 1 leaves out codec 1, and any other group leaves out
    // codec 4. These are indices into g_cliCodecTable.
    switch (get_int(KEY_CodecGroup, 0)) {
    case 0:
        return 3;
    case 1:
        return 1;
    default:
        return 4;
    }
}

// The stored frame count is converted to milliseconds for the codec before it is shown.
uint32_t packet_time_show(int32_t codec)
{
    cli_result_printf("%d", cli_packet_frames_to_ms(codec, get_int(KEY_FrameCount, codec)));
    return 1;
}

// The answer is read back from the store. A millisecond value that the conversion replaced
// therefore shows the replacement; for example, 100 ms on codec 0 is stored as it would be for 20
// ms.
uint32_t packet_time_store(int32_t codec, int32_t ms)
{
    if (!set_int(KEY_FrameCount, codec, cli_packet_ms_to_frames(codec, ms))) {
        return 0;
    }
    return packet_time_show(codec);
}

// The members that hold one integer an element. GET shows the element; SET reads the text, RESTORE takes
// the node's default, and both hand the value to store and show the element again. An element the
// member does not have (valid false) answers the empty text, but SET refuses it. With needsStore, SET
// fails before reading the text when there is no store.
template <typename Store, typename Shown>
uint32_t int_member(uint32_t op, ConfigTreeNode* node, int32_t index, void* value, int32_t key, bool valid,
                    bool needsStore, Store store, Shown shown)
{
    // Whatever store returns decides success, so a store function that refuses gives 0 with the
    // result untouched. DEFAULT, DESCRIBE and INFO fall through to cli_opt_generic.
    int32_t v = 0;
    switch (op) {
    case CLI_OP_GET:
        if (!valid) {
            return answer_empty();
        }
        cli_result_printf("%d", shown());
        return 1;
    case CLI_OP_SET:
    case CLI_OP_RESTORE:
        if (!valid) {
            return op == CLI_OP_SET ? refuse(CLI_MSG_OUT_OF_RANGE) : answer_empty();
        }
        if (op == CLI_OP_SET) {
            // needsStore makes SET fail before parsing when there is no store, even for values
            // that store would accept without writing.
            if ((needsStore && !g_cliStore) || !parse_node_value(node, value_text(value), &v)) {
                return 0;
            }
        } else {
            v = node->defaultInt;
        }
        if (!store(v)) {
            return 0;
        }
        cli_result_printf("%d", shown());
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, &key, 1);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// Element 0 of the flag is used whatever the index. Turning one feature on clears the other, and
// turning it off leaves the other as it was.
uint32_t nat_stun(uint32_t op, ConfigTreeNode* node, int32_t index, void* value, int32_t ownKey, int32_t otherKey)
{
    auto store = [ownKey, otherKey](int32_t v) {
        if (!set_flag(ownKey, 0, v)) {
            return false;
        }
        // NAT traversal and the STUN client exclude each other.
        if (v != 0) {
            set_flag(otherKey, 0, 0);
        }
        return true;
    };
    return int_member(op, node, index, value, ownKey, node_index_ok(node, index), false, store,
                      [ownKey] { return get_flag(ownKey, 0); });
}

// The value lives in a CLI variable and not in the store, so it needs no store. Any integer is
// accepted. RESTORE with a null node keeps the value and shows it.
uint32_t setting_value(uint32_t op, ConfigTreeNode* node, int32_t index, void* value, int32_t* setting)
{
    int32_t v = 0;
    switch (op) {
    case CLI_OP_GET:
        cli_result_printf("%d", *setting);
        return 1;
    case CLI_OP_SET:
        if (!parse_node_value(node, value_text(value), &v)) {
            return 0;
        }
        *setting = v;
        cli_result_printf("%d", *setting);
        return 1;
    case CLI_OP_RESTORE:
        if (node) {
            *setting = node->defaultInt;
        }
        cli_result_printf("%d", *setting);
        return 1;
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// Every operation gets CLI_STUB_ANSWER. Text operations also clear the result so that they show
// nothing.
uint32_t stub(uint32_t op)
{
    if (is_text_op(op)) {
        g_cliResult[0] = '\0';
    }
    return CLI_STUB_ANSWER;
}

} // namespace

// -----------------------------------------------------------------------------------------------------
// Generic handler

uint32_t cli_opt_generic(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    // The result is cleared first. A null node succeeds with the empty text.
    g_cliResult[0] = '\0';
    if (!node) {
        return 1;
    }
    // A status node never stores anything: DESCRIBE shows its description, and every other
    // operation answers "<STATUS>".
    if (node->isStatus) {
        if (op == CLI_OP_DESCRIBE) {
            return generic_describe(node);
        }
        return answer_text("<STATUS>");
    }
    int32_t v = 0;
    switch (op) {
    case CLI_OP_GET:
        if (!cli_index_valid(node, index)) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        generic_show(node, index);
        return 1;
    case CLI_OP_SET:
        if (!cli_index_valid(node, index)) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        // SET without a value shows the current element and stores nothing.
        if (!value) {
            generic_show(node, index);
            return 1;
        }
        // INT values must also lie in the node's range, BOOL values are stored as 0 or 1, and text
        // is cut to the element. Other types store nothing, but the current element is still
        // shown.
        if (node->valueType == KEYTYPE_INT) {
            if (!parse_int(value_text(value), &v)) {
                return 0;
            }
            if (node->hasRange && (v < node->min || v > node->max)) {
                return refuse(CLI_MSG_OUT_OF_RANGE);
            }
            generic_store_int(node, index, v);
        } else if (node->valueType == KEYTYPE_BOOL) {
            if (!parse_node_value(node, value_text(value), &v)) {
                return 0;
            }
            generic_store_int(node, index, v != 0 ? 1 : 0);
        } else if (node->valueType == KEYTYPE_STR || node->valueType == KEYTYPE_PASS) {
            generic_store_text(node, index, value_text(value));
        }
        generic_show(node, index);
        return 1;
    case CLI_OP_DEFAULT:
        return generic_default(node);
    case CLI_OP_RESTORE:
        if (!cli_index_valid(node, index)) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        // Puts the node's own default into the element, then shows it.
        if (node->valueType == KEYTYPE_STR || node->valueType == KEYTYPE_PASS) {
            generic_store_text(node, index, node->defaultText);
        } else if (node->valueType == KEYTYPE_INT || node->valueType == KEYTYPE_BOOL) {
            generic_store_int(node, index, node->defaultInt);
        }
        generic_show(node, index);
        return 1;
    case CLI_OP_DESCRIBE:
        return generic_describe(node);
    case CLI_OP_INFO:
        return generic_info(node);
    default:
        return 1;
    }
}

// -----------------------------------------------------------------------------------------------------
// Members

uint32_t cli_opt_ip_type(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    // The index only has to be valid for the node, since the WAN type flags are single elements.
    // SET and RESTORE both go through ip_type_set. Selection covers all five flags together.
    int32_t v = 0;
    switch (op) {
    case CLI_OP_GET:
        if (!node_index_ok(node, index)) {
            return answer_empty();
        }
        cli_result_printf("%d", wan_type());
        return 1;
    case CLI_OP_SET:
        if (!node_index_ok(node, index)) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        if (!g_cliStore || !parse_int(value_text(value), &v)) {
            return 0;
        }
        return ip_type_set(v);
    case CLI_OP_RESTORE:
        if (!node_index_ok(node, index) || !g_cliStore) {
            return answer_empty();
        }
        ip_type_set(node->defaultInt);
        cli_result_printf("%d", wan_type());
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, kWanTypeFlags, 5);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// GET, SET and RESTORE all answer the WAN interface address read at that moment, and SET stores
// nothing. "(N/A)" is answered when there is no store, the read fails or the address is empty.
uint32_t cli_opt_current_ip(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    if (op == CLI_OP_GET || op == CLI_OP_SET || op == CLI_OP_RESTORE) {
        char address[PROFILE_IFADDR_SIZE] = "";
        if (!g_cliStore || !Profile_GetWanIfAddr(g_cliStore, address) || !address[0]) {
            return answer_text("(N/A)");
        }
        return answer_text(address);
    }
    return cli_opt_generic(op, node, index, value);
}

// The members that are a table of rows, each with its row layout: one list makes both the members,
// which hand their layout to row_handler, and the lookup from a member to its layout.
#define CLI_ROW_MEMBERS(X) \
    X(cli_opt_lan_qos, kLanQos) \
    X(cli_opt_dial_tone, kDialTone) \
    X(cli_opt_congestion_tone, kCongestionTone) \
    X(cli_opt_busy_tone, kBusyTone) \
    X(cli_opt_ring_back_tone, kRingBackTone) \
    X(cli_opt_digitmap, kDigitmap) \
    X(cli_opt_speeddial, kSpeedDial) \
    X(cli_opt_ddns_group, kDdns) \
    X(cli_opt_phone_book, kPhoneBook) \
    X(cli_opt_port_filter, kPortFilter) \
    X(cli_opt_ip_filter, kIpFilter) \
    X(cli_opt_virtual_server, kVirtualServer) \
    X(cli_opt_whole_flood, kWholeFlood) \
    X(cli_opt_per_source_ip, kPerSourceIp) \
    X(cli_opt_pin, kPin) \
    X(cli_opt_busy_tone_cadence, kBusyToneCadence) \
    X(cli_opt_user_tone, kUserTone) \
    X(cli_opt_security_group, kSecurityGroup) \
    X(cli_opt_route, kRoute) \
    X(cli_opt_source_ip, kSourceIp) \
    X(cli_opt_caller_filter, kCallerFilter)

// Each table member only hands its RowSpec to row_handler.
#define ROW_MEMBER(fn, rows)                                                   \
    uint32_t fn(uint32_t op, ConfigTreeNode* node, int32_t index, void* value) \
    {                                                                          \
        return row_handler(rows, op, node, index, value);                      \
    }

// Expands to one member function per CLI_ROW_MEMBERS entry. row_spec_of expands the same list, so
// a new table member gets both its function and its lookup.
CLI_ROW_MEMBERS(ROW_MEMBER)

#undef ROW_MEMBER

uint32_t cli_opt_tone_group_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    // A missing group answers the out-of-range message as its text and succeeds, unlike the other
    // members. Group 0 cannot change. For example, if it holds 1, SET 1 answers "1" and SET 0 is
    // refused.
    const int32_t key = KEY_CptGroupEnabled;
    bool valid = node_index_ok(node, index) && key_instance_ok(key, index);
    int32_t v = 0;
    switch (op) {
    case CLI_OP_GET:
        if (!valid) {
            return answer_text(cli_msg_text(CLI_MSG_OUT_OF_RANGE));
        }
        cli_result_printf("%d", get_flag(key, index));
        return 1;
    case CLI_OP_SET:
        if (!valid) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        if (!g_cliStore || !parse_node_value(node, value_text(value), &v)) {
            return 0;
        }
        // Group 0 is always on: setting it to what it holds changes nothing and succeeds.
        if (index == 0) {
            if ((v != 0 ? 1 : 0) != get_flag(key, 0)) {
                return refuse(CLI_MSG_OUT_OF_RANGE);
            }
        } else if (!set_flag(key, index, v)) {
            return 0;
        }
        cli_result_printf("%d", get_flag(key, index));
        return 1;
    case CLI_OP_RESTORE:
        if (!valid) {
            return answer_text(cli_msg_text(CLI_MSG_OUT_OF_RANGE));
        }
        // RESTORE leaves group 0 alone and still shows its value.
        if (index >= 1) {
            set_flag(key, index, node->defaultInt);
        }
        cli_result_printf("%d", get_flag(key, index));
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, &key, 1);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// Setting the codec that the group leaves out succeeds without storing. For example, under group
// 0, SET 3 answers the codec already stored, not 3.
uint32_t cli_opt_codec(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    const int32_t key = KEY_Codec;
    // The codec that the codec group leaves out is ignored.
    auto store = [](int32_t v) { return v == excluded_codec() || set_int(key, 0, v); };
    return int_member(op, node, index, value, key, node_index_ok(node, index), true, store,
                      [] { return get_int(key, 0); });
}

// The index is the codec and also the KEY_FrameCount instance. It is held below CLI_CODEC_COUNT so
// that it can index g_cliCodecTable.
uint32_t cli_opt_packet_time(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    const int32_t key = KEY_FrameCount;
    bool valid = node_index_ok(node, index) && key_instance_ok(key, index) && index < CLI_CODEC_COUNT;
    int32_t ms = 0;
    switch (op) {
    case CLI_OP_GET:
        // The codec left out by the codec group has no packet time to show.
        if (!valid || index == excluded_codec()) {
            return answer_empty();
        }
        return packet_time_show(index);
    case CLI_OP_SET:
        if (!valid) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        // SET on the left-out codec succeeds with the empty text and stores nothing.
        if (index == excluded_codec()) {
            return answer_empty();
        }
        if (!g_cliStore || !parse_int(value_text(value), &ms)) {
            return 0;
        }
        return packet_time_store(index, ms);
    case CLI_OP_RESTORE:
        if (!valid || index == excluded_codec() || !g_cliStore) {
            return answer_empty();
        }
        // The node default is in milliseconds and is converted to frames like a typed value. Any
        // refusal here still answers 1.
        packet_time_store(index, node->defaultInt);
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, &key, 1);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// Codec 2 always shows 0. SET for it succeeds without storing.
uint32_t cli_opt_comfort_noise(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    const int32_t key = KEY_CodecComfortNoise;
    const int32_t noComfortNoise = 2; // G.726 has none
    bool valid = node_index_ok(node, index) && key_instance_ok(key, index);
    auto store = [index](int32_t v) { return index == noComfortNoise || set_flag(key, index, v); };
    return int_member(op, node, index, value, key, valid, true, store,
                      [index] { return index == noComfortNoise ? 0 : get_flag(key, index); });
}

// Element 0 of KEY_UsesT38 is used whatever the index.
uint32_t cli_opt_fax_type(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    const int32_t key = KEY_UsesT38;
    return int_member(op, node, index, value, key, node_index_ok(node, index), false,
                      [](int32_t v) { return set_flag(key, 0, v); }, [] { return get_flag(key, 0); });
}

// GET, SET and RESTORE all show the clock, and SET changes nothing. The time zone is in minutes
// and the NTP offset in seconds. For example, zone 480 and offset 5 move the time by 28805
// seconds.
uint32_t cli_opt_iad_time(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    if (op == CLI_OP_GET || op == CLI_OP_SET || op == CLI_OP_RESTORE) {
        // The gateway's clock: the local time moved by its time zone (minutes) and its NTP offset.
        DateTimeRec now;
        if (!DateTime_Now(&now)) {
            return answer_empty();
        }
        int64_t t = static_cast<int64_t>(DateTime_ToTime(&now)) + 60LL * get_int(KEY_TimeZone, 0) +
                    get_int(KEY_NtpOffsetSec, 0);
        DateTimeRec shown;
        DateTime_FromTimeOrZero(&shown, static_cast<time_t>(t));
        char text[DATETIME_TEXT_SIZE];
        DateTime_Format(&shown, text, sizeof text);
        return answer_text(text);
    }
    if (op == CLI_OP_DESCRIBE || op == CLI_OP_INFO) {
        return cli_opt_generic(op, node, index, value);
    }
    // Other text operations answer empty. Every non-text operation succeeds with no answer.
    if (is_text_op(op)) {
        return answer_empty();
    }
    return 1;
}

// All four stubs behave alike and differ only in the registry slot they occupy.
uint32_t cli_opt_stub_a(uint32_t op, ConfigTreeNode*, int32_t, void*)
{
    return stub(op);
}

uint32_t cli_opt_stub_b(uint32_t op, ConfigTreeNode*, int32_t, void*)
{
    return stub(op);
}

uint32_t cli_opt_stub_c(uint32_t op, ConfigTreeNode*, int32_t, void*)
{
    return stub(op);
}

uint32_t cli_opt_stub_d(uint32_t op, ConfigTreeNode*, int32_t, void*)
{
    return stub(op);
}

// The setting is held in g_cliRestoreConfirm and not in the store.
uint32_t cli_opt_restore_confirm(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    return setting_value(op, node, index, value, &g_cliRestoreConfirm);
}

uint32_t cli_opt_keyboard_idle_timeout(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    return setting_value(op, node, index, value, &g_cliKeyboardIdleTimeout);
}

uint32_t cli_opt_nat_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    return nat_stun(op, node, index, value, KEY_UsesNat, KEY_UsesStun);
}

uint32_t cli_opt_stun_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    return nat_stun(op, node, index, value, KEY_UsesStun, KEY_UsesNat);
}

// The value goes in and out as key text, so which BOOL texts are accepted is decided by
// cli_set_key_text.
uint32_t cli_opt_dos_property(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    const int32_t key = KEY_UsesDosCapability;
    bool valid = node_index_ok(node, index) && key_instance_ok(key, index);
    switch (op) {
    case CLI_OP_GET:
        return key_element_show(valid, key, index);
    case CLI_OP_SET:
        if (!valid) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        return key_element_store(key, index, value_text(value));
    case CLI_OP_DEFAULT:
        cli_key_default_text(key);
        return 1;
    case CLI_OP_RESTORE:
        return key_element_restore(valid, key, index);
    case CLI_OP_INFO:
        cli_result_printf("Count(%d) BOOL", node_count(node));
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, &key, 1);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// Each long-code member binds one key and one level for long_code_handler.
#define LONG_MEMBER(fn, key, level)                                                \
    uint32_t fn(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)    \
    {                                                                              \
        return long_code_handler(key, level, op, node, index, value);             \
    }

// Two lists, control and exception, of six levels each. Each list is one key.
LONG_MEMBER(cli_opt_long_control_0, KEY_LongDistanceControl, 0)
LONG_MEMBER(cli_opt_long_control_1, KEY_LongDistanceControl, 1)
LONG_MEMBER(cli_opt_long_control_2, KEY_LongDistanceControl, 2)
LONG_MEMBER(cli_opt_long_control_3, KEY_LongDistanceControl, 3)
LONG_MEMBER(cli_opt_long_control_4, KEY_LongDistanceControl, 4)
LONG_MEMBER(cli_opt_long_control_5, KEY_LongDistanceControl, 5)
LONG_MEMBER(cli_opt_long_exception_0, KEY_LongDistanceException, 0)
LONG_MEMBER(cli_opt_long_exception_1, KEY_LongDistanceException, 1)
LONG_MEMBER(cli_opt_long_exception_2, KEY_LongDistanceException, 2)
LONG_MEMBER(cli_opt_long_exception_3, KEY_LongDistanceException, 3)
LONG_MEMBER(cli_opt_long_exception_4, KEY_LongDistanceException, 4)
LONG_MEMBER(cli_opt_long_exception_5, KEY_LongDistanceException, 5)

#undef LONG_MEMBER

int32_t cli_handler_rows(ConfigTreeNode* node)
{
    // For a table directory with a handler, the answer is the number of leading rows for which
    // HAS_ROW answers nonzero. HAS_ROW is asked with i + instanceBase. For example, count 10 with
    // row 6 missing gives 6. Any other node gives cli_node_count.
    int32_t count = cli_node_count(node);
    if (!node || !node->handler || cli_node_kind(node) != CLI_KIND_DIR) {
        return count;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (node->handler(CLI_OP_HAS_ROW, node, i + node->instanceBase, nullptr) == 0) {
            return i;
        }
    }
    return count;
}

namespace {

// The row layout of a table member; null for every other handler.
const RowSpec* row_spec_of(OptionHandler handler)
{
// One comparison per table member, from the same list that defines the members.
#define ROW_SPEC_OF(fn, rows) \
    if (handler == fn) {      \
        return &rows;         \
    }
    CLI_ROW_MEMBERS(ROW_SPEC_OF)
#undef ROW_SPEC_OF
    return nullptr;
}

} // namespace

// Answers -1 for a node that is not a table directory with a known row layout. Otherwise it
// answers 1 when the text would give back the row's current fields, and 0 when it would not.
int cli_row_text_reads_back(ConfigTreeNode* node, int32_t index, const char* text)
{
    if (!node || !node->handler || cli_node_kind(node) != CLI_KIND_DIR) {
        return -1;
    }
    const RowSpec* s = row_spec_of(node->handler);
    if (!s) {
        return -1;
    }
    // The text may be g_cliResult itself, which the field texts below overwrite.
    if (!text || strlen(text) > CLI_RESULT_MAX) {
        return 0;
    }
    char shown[CLI_RESULT_MAX + 1];
    Str_CopyBounded(shown, text, sizeof shown);
    // The row is computed in 64 bits, so an index plus instanceBase that leaves the int32 range is
    // refused rather than wrapped.
    int64_t row = static_cast<int64_t>(index) + node->instanceBase;
    int32_t instance = 0;
    if (row < 0 || row > INT32_MAX || !row_instance(*s, static_cast<int32_t>(row), &instance)) {
        return 0;
    }
    RowFields want;
    char number[16];
    // The wanted fields are what GET would show now, each copied out before the next field
    // overwrites g_cliResult.
    for (int f = 0; f < s->fields; ++f) {
        Str_CopyBounded(want.text[f], row_field_text(*s, f, instance, number), sizeof want.text[f]);
    }
    return row_text_gives_back(*s, shown, want) ? 1 : 0;
}

namespace {

// The calling code a country index and a custom code text stand for ("" for an unknown index).
void country_code_text(int32_t countryIndex, const char* custom)
{
    // A known index with an empty code is the custom entry, and it shows the custom text instead.
    // An unknown index answers empty.
    char code[COUNTRY_CODE_SIZE];
    if (!CountryCode_ByIndex(countryIndex, code)) {
        answer_empty();
    } else if (code[0]) {
        answer_text(code);
    } else {
        answer_text(custom);
    }
}

void country_code_show()
{
    // The custom text is copied out because answer_text writes g_cliResult, where cli_key_text
    // left it.
    char custom[CLI_RESULT_MAX + 1];
    copy_key_text(KEY_CountryCodeStr, 0, custom, sizeof custom);
    country_code_text(get_int(KEY_CountryCode, 0), custom);
}

} // namespace

uint32_t cli_opt_country_code(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    // Both keys make up the option, so they are selected together.
    static const int32_t keys[2] = {KEY_CountryCode, KEY_CountryCodeStr};
    switch (op) {
    case CLI_OP_GET:
        if (!node_index_ok(node, index)) {
            return answer_empty();
        }
        country_code_show();
        return 1;
    case CLI_OP_SET: {
        if (!node_index_ok(node, index)) {
            return refuse(CLI_MSG_OUT_OF_RANGE);
        }
        if (!g_cliStore) {
            return 0;
        }
        const char* code = value_text(value);
        // A found code stores only its index and leaves the custom text as it was. Anything else
        // stores index 0 and the text as typed.
        int found = CountryCode_Find(code);
        if (found >= 1) {
            set_int(KEY_CountryCode, 0, found);
        } else {
            // A code outside the country table is kept as text beside country 0 ("Other").
            set_int(KEY_CountryCode, 0, 0);
            cli_set_key_text(KEY_CountryCodeStr, 0, code);
        }
        country_code_show();
        return 1;
    }
    case CLI_OP_DEFAULT: {
        if (!key_ok(KEY_CountryCode) || !key_ok(KEY_CountryCodeStr)) {
            return answer_empty();
        }
        char custom[CLI_RESULT_MAX + 1];
        // The default custom text is copied before country_code_text writes the answer.
        Str_CopyBounded(custom, cli_key_default_text(KEY_CountryCodeStr), sizeof custom);
        country_code_text(g_keyTable[KEY_CountryCode].defaultInt, custom);
        return 1;
    }
    case CLI_OP_RESTORE:
        if (!node_index_ok(node, index)) {
            return answer_empty();
        }
        // Both keys are restored, so the index and the custom text come back together.
        cli_key_restore(KEY_CountryCode, 0);
        cli_key_restore(KEY_CountryCodeStr, 0);
        country_code_show();
        return 1;
    case CLI_OP_INFO:
        cli_result_printf("Count(%d) DIGITS", node_count(node));
        return 1;
    case CLI_OP_IS_SELECTED:
    case CLI_OP_SELECT:
        return select_keys(op, index, value, keys, 2);
    default:
        return cli_opt_generic(op, node, index, value);
    }
}

// -----------------------------------------------------------------------------------------------------
// LINE_INFO

uint32_t cli_opt_line_info(uint32_t op, ConfigTreeNode*, int32_t, void*)
{
    // Prints one block per line to the console and answers with the empty text. Non-GET operations
    // do nothing else.
    if (is_text_op(op)) {
        g_cliResult[0] = '\0';
    }
    if (op != CLI_OP_GET) {
        return 1;
    }
    // Lines are FXS plus FXO plus other, summed in 64 bits and capped at the KEY_TalkInfoType
    // count.
    int64_t lines = static_cast<int64_t>(g_cliFxsLines) + g_cliFxoLines + g_cliOtherLines;
    if (key_ok(KEY_TalkInfoType) && lines > g_keyTable[KEY_TalkInfoType].count) {
        lines = g_keyTable[KEY_TalkInfoType].count;
    }
    for (int32_t line = 0; line < lines; ++line) {
        int32_t type = get_int(KEY_TalkInfoType, line);
        int32_t sub = get_int(KEY_TalkInfoSubType, line);
        // A type or sub type outside its key's range reads as 0. Types 0 and 1 print a codec name,
        // and other types print TCP for a nonzero sub type or UDP for 0.
        if (!key_ok(KEY_TalkInfoType) || !KeyTable_InRange(KEY_TalkInfoType, type)) {
            type = 0;
        }
        if (!key_ok(KEY_TalkInfoSubType) || !KeyTable_InRange(KEY_TalkInfoSubType, sub)) {
            sub = 0;
        }
        Console_Printf("Line %d ", line + 1);
        if (type == 0 || type == 1) {
            Console_Printf("[%s]\n", sub >= 0 && sub < CLI_CODEC_COUNT ? g_cliCodecNames[sub] : "");
        } else {
            Console_Printf("%s", sub != 0 ? "[TCP]\n" : "[UDP]\n");
        }
        Console_Printf("Packet Sent[%d]\tPacket Received[%d]\tPacket Lost[%d]\n", get_int(KEY_TalkInfoOutCount, line),
                       get_int(KEY_TalkInfoInCount, line), get_int(KEY_TalkInfoDropCount, line));
        char ip[CLI_RESULT_MAX + 1];
        copy_key_text(KEY_TalkInfoDropIp, line, ip, sizeof ip);
        Console_Printf("The last packet's source IP[%s]\tThe last packet's source Port[%d]\n", ip,
                       get_int(KEY_TalkInfoDropPort, line));
        Console_Printf("%s\n", "--------------------------------------------------------------------------");
    }
    // The key reads above wrote g_cliResult through cli_key_text, so it is cleared again to keep
    // the answer empty.
    g_cliResult[0] = '\0';
    return 1;
}

// -----------------------------------------------------------------------------------------------------
// Registry and helpers

const OptionHandler g_cliHandlers[CLI_HANDLER_COUNT] = {
    cli_opt_ip_type,                // 0
    cli_opt_current_ip,             // 1
    cli_opt_lan_qos,                // 2
    cli_opt_tone_group_enable,      // 3
    cli_opt_dial_tone,              // 4
    cli_opt_congestion_tone,        // 5
    cli_opt_busy_tone,              // 6
    cli_opt_ring_back_tone,         // 7
    cli_opt_codec,                  // 8
    cli_opt_packet_time,            // 9
    cli_opt_comfort_noise,          // 10
    cli_opt_fax_type,               // 11
    cli_opt_digitmap,               // 12
    cli_opt_speeddial,              // 13
    cli_opt_iad_time,               // 14
    cli_opt_stub_a,                 // 15
    cli_opt_stub_b,                 // 16
    cli_opt_stub_c,                 // 17
    cli_opt_stub_d,                 // 18
    cli_opt_restore_confirm,        // 19
    cli_opt_keyboard_idle_timeout,  // 20
    cli_opt_nat_enable,             // 21
    cli_opt_stun_enable,            // 22
    cli_opt_ddns_group,             // 23
    cli_opt_phone_book,             // 24
    cli_opt_port_filter,            // 25
    cli_opt_ip_filter,              // 26
    cli_opt_virtual_server,         // 27
    cli_opt_whole_flood,            // 28
    cli_opt_per_source_ip,          // 29
    cli_opt_dos_property,           // 30
    cli_opt_pin,                    // 31
    cli_opt_busy_tone_cadence,      // 32
    cli_opt_user_tone,              // 33
    cli_opt_security_group,         // 34
    cli_opt_route,                  // 35
    cli_opt_source_ip,              // 36
    cli_opt_long_control_0,         // 37
    cli_opt_long_control_1,         // 38
    cli_opt_long_control_2,         // 39
    cli_opt_long_control_3,         // 40
    cli_opt_long_control_4,         // 41
    cli_opt_long_control_5,         // 42
    cli_opt_long_exception_0,       // 43
    cli_opt_long_exception_1,       // 44
    cli_opt_long_exception_2,       // 45
    cli_opt_long_exception_3,       // 46
    cli_opt_long_exception_4,       // 47
    cli_opt_long_exception_5,       // 48
    cli_opt_caller_filter,          // 49
    cli_opt_country_code,           // 50
};

// The handler count exported to other files, equal to the size of g_cliHandlers.
const int32_t g_cliHandlerCount = CLI_HANDLER_COUNT;

// The time and current-IP members compute their values when read and store nothing.
bool cli_node_is_computed(ConfigTreeNode* node)
{
    return node && node->handler && (node->handler == cli_opt_iad_time || node->handler == cli_opt_current_ip);
}

// A handler's number is its position in g_cliHandlers, so moving an entry changes its number. Null
// or unlisted handlers give -1.
int32_t cli_handler_index(OptionHandler handler)
{
    if (!handler) {
        return -1;
    }
    for (int32_t i = 0; i < CLI_HANDLER_COUNT; ++i) {
        if (g_cliHandlers[i] == handler) {
            return i;
        }
    }
    return -1;
}

// Codec 1 accepts 30..90 ms and uses 60 otherwise. The others accept 20..90 ms and use 20
// otherwise. The result is then divided by msPerFrame, rounding down. An unknown codec gives 0
// frames.
int32_t cli_packet_ms_to_frames(int32_t codec, int32_t ms)
{
    if (codec < 0 || codec >= CLI_CODEC_COUNT) {
        return 0;
    }
    if (codec == 1) {
        if (ms < 30 || ms > 90) {
            ms = 60;
        }
    } else if (ms < 20 || ms > 90) {
        ms = 20;
    }
    return ms / g_cliCodecTable[codec].msPerFrame;
}

// Frames are multiplied by msPerFrame and doubled when the count lies outside 1..3 for codec 1 or
// 2..9 for the others. A result outside int32 gives 0. For example, 0 frames give 0 ms.
int32_t cli_packet_frames_to_ms(int32_t codec, int32_t frames)
{
    if (codec < 0 || codec >= CLI_CODEC_COUNT) {
        return 0;
    }
    int32_t low = codec == 1 ? 1 : 2;
    int32_t high = codec == 1 ? 3 : 9;
    int64_t ms = static_cast<int64_t>(frames) * g_cliCodecTable[codec].msPerFrame;
    if (frames < low || frames > high) {
        ms *= 2;
    }
    if (ms > INT32_MAX || ms < INT32_MIN) {
        return 0;
    }
    return static_cast<int32_t>(ms);
}

int cli_ip_same_net(const char* a, const char* maskA, const char* b, const char* maskB)
{
    uint32_t ia = ip_value(a);
    uint32_t ib = ip_value(b);
    uint32_t ma = ip_value(maskA);
    uint32_t mb = ip_value(maskB);
    if ((ia & mb) == (ib & mb)) {
        return 1;
    }
    if ((ia & ma) == (ib & ma)) {
        return 2;
    }
    return 0;
}

// Maps 0 to 0, 1 to 4, 2 to 1, 3 to 3, and any other index to 2.
int32_t cli_index_map_a(int32_t i)
{
    switch (i) {
    case 0:
        return 0;
    case 1:
        return 4;
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 2;
    }
}

// Maps 0 to 0, 3 to 3, 4 to 1, and any other index to 2.
int32_t cli_index_map_b(int32_t i)
{
    switch (i) {
    case 0:
        return 0;
    case 3:
        return 3;
    case 4:
        return 1;
    default:
        return 2;
    }
}
