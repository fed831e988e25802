// Built-in command tree: the listing of the gateway's options as data and the builder over it.
#include "config/cli_builtin_tree.h"

#include "config/cli_handlers.h"
#include "config/cli_value.h"
#include "config/key_ids.h"
#include "config/key_table.h"

namespace {

// Child kinds of the listing.
enum BuiltinKind : uint8_t {
    BT_KIND_DIR,       // a subdirectory with its own entry in s_btDirs
    BT_KIND_KEY,       // a key leaf
    BT_KIND_STR,       // handler node with STR values
    BT_KIND_INT,       // handler node with INT values
    BT_KIND_BOOL,      // handler node with BOOL values
    BT_KIND_TABLE      // handler node owning table rows
};

// Mode marks: a child with a mark is made only in the modes it names.
enum : uint8_t {
    BT_P = 1, // only when the tree is not grouped
    BT_G = 2, // only when the tree is grouped
    BT_R = 4  // only when RTP and CLI are wanted
};

const int32_t BT_SLOT_LINE_INFO = -2; // LINE_INFO's handler, which is not in the registry

struct BuiltinChild {
    const char* name;        // the option's name as the gateway spells it
    BuiltinKind kind;
    uint8_t marks;           // BT_P, BT_G, BT_R
    uint8_t lines;           // the key follows the device's ports (documentation of the listing)
    int16_t dir;             // BT_KIND_DIR: index in s_btDirs
    int32_t key;             // key leaf: its key; table: the key whose count gives the rows; BOOL: the
                             // key whose default is the node's default; -1 otherwise
    int32_t msgId;           // help text; -1: a key leaf's own label
    int32_t slot;            // handler slot in g_cliHandlers, BT_SLOT_LINE_INFO, or -1
    int32_t size;            // STR: bytes per instance
    int32_t count;           // STR, INT, BOOL: instances
    int32_t defaultInt;      // INT, BOOL
    int32_t hasRange;        // INT
    int32_t min;
    int32_t max;
    const char* defaultText; // STR
    int32_t rows;            // table: rows, or 0 when key gives them
    int32_t fields;          // table: fields per row
};

struct BuiltinDir {
    const char* path;        // option path, "/" for the root
    int32_t msgId;           // help text
    int32_t first;           // first child in s_btChildren
    int32_t count;           // children
    int32_t requireKey;      // made only when this key shows an instance; -1 always
};

struct BuiltinGroup {
    int16_t dir;             // directory of the group
    int16_t first;           // first member in s_btGroupMembers
    int16_t count;           // members, master first
    uint8_t mode;            // BT_G: grouped mode only; 0: both modes
};

#define BT_SUBDIR(name, dir, marks) \
    {name, BT_KIND_DIR, marks, 0, dir, -1, -1, -1, 0, 0, 0, 0, 0, 0, nullptr, 0, 0}
#define BT_KEY(name, key, msg, lines, marks) \
    {name, BT_KIND_KEY, marks, lines, -1, key, msg, -1, 0, 0, 0, 0, 0, 0, nullptr, 0, 0}
#define BT_STR(name, slot, size, count, def, msg, marks) \
    {name, BT_KIND_STR, marks, 0, -1, -1, msg, slot, size, count, 0, 0, 0, 0, def, 0, 0}
#define BT_INT(name, slot, count, def, hasRange, min, max, msg, marks) \
    {name, BT_KIND_INT, marks, 0, -1, -1, msg, slot, 0, count, def, hasRange, min, max, nullptr, 0, 0}
#define BT_BOOL(name, slot, count, def, msg, marks) \
    {name, BT_KIND_BOOL, marks, 0, -1, -1, msg, slot, 0, count, def, 0, 0, 0, nullptr, 0, 0}
#define BT_BOOL_KEYDEF(name, slot, count, key, msg, marks) \
    {name, BT_KIND_BOOL, marks, 0, -1, key, msg, slot, 0, count, 0, 0, 0, 0, nullptr, 0, 0}
#define BT_TABLE(name, slot, rows, fields, msg, marks) \
    {name, BT_KIND_TABLE, marks, 0, -1, -1, msg, slot, 0, 0, 0, 0, 0, 0, nullptr, rows, fields}
#define BT_TABLE_KEYROWS(name, slot, key, fields, msg, marks) \
    {name, BT_KIND_TABLE, marks, 0, -1, key, msg, slot, 0, 0, 0, 0, 0, 0, nullptr, 0, fields}
#define BT_DIR(path, msg, first, count, requireKey) {path, msg, first, count, requireKey}
#define BT_GROUP(dir, first, count, mode) {dir, first, count, mode}

// ---- Generated from the gateway's option listing by tools/gen_cli_tree.py; do not edit by hand. ----
enum { BT_MAX_CHILDREN = 35 }; // the most children of one directory

// Children of every directory, directory by directory in the order of s_btDirs.
static const BuiltinChild s_btChildren[] = {
    // /
    BT_SUBDIR("NET", 1, 0),
    BT_SUBDIR("QORV", 10, 0),
    BT_SUBDIR("QOS", 11, 0),
    BT_SUBDIR("NAT_DDNS", 15, 0),
    BT_SUBDIR("TELEPHONE", 18, 0),
    BT_SUBDIR("SIP", 21, 0),
    BT_SUBDIR("CALL", 28, 0),
    BT_SUBDIR("ADVANCED", 29, 0),
    BT_SUBDIR("CALLER_FILTER", 38, 0),
    BT_SUBDIR("CDR", 39, 0),
    BT_SUBDIR("DIGITMAP", 40, 0),
    BT_SUBDIR("SNMP", 41, 0),
    BT_SUBDIR("PHONE_BOOK", 42, 0),
    BT_SUBDIR("SPEEDDIAL", 43, 0),
    BT_SUBDIR("LANGUAGE", 44, 0),
    BT_SUBDIR("TIME", 45, 0),
    BT_SUBDIR("IPSEC", 46, 0),
    BT_SUBDIR("ROUTE", 47, 0),
    BT_SUBDIR("RIP", 48, 0),
    BT_SUBDIR("PORT_FILTER", 49, 0),
    BT_SUBDIR("IP_FILTER", 50, 0),
    BT_SUBDIR("MAC_FILTER", 51, 0),
    BT_SUBDIR("VIRTUAL_SERVER", 52, 0),
    BT_SUBDIR("DMZ", 53, 0),
    BT_SUBDIR("URL_FILTER", 54, 0),
    BT_SUBDIR("SPECIAL_APP", 55, 0),
    BT_SUBDIR("DOS", 56, 0),
    BT_SUBDIR("TRUNK", 58, 0),
    BT_SUBDIR("TRANSIT_CALL", 60, 0),
    BT_SUBDIR("LONG_CONTROL", 61, 0),
    BT_SUBDIR("LONG_EXCEPTION", 62, 0),
    BT_SUBDIR("TONE", 63, 0),
    BT_SUBDIR("RTP", 65, BT_R),
    BT_SUBDIR("AUTO_PROVISION", 66, 0),
    BT_SUBDIR("CLI", 67, BT_P | BT_R),
    // NET
    BT_SUBDIR("WAN", 2, 0),
    BT_SUBDIR("PHONE_BOOK_MANAGER", 7, 0),
    BT_KEY("LAN_INTERFACE", KEY_RoutingBridgeType, 10111, 0, 0),
    BT_SUBDIR("LAN", 8, 0),
    // NET WAN
    BT_STR("CURRENT_IP", 1, 15, 1, "(N/A)", 403, BT_P),
    BT_KEY("LISTEN_PORT", KEY_ListenPort, -1, 0, 0),
    BT_KEY("RTP_PORT", KEY_UdpPortBase, -1, 0, 0),
    BT_INT("IP_TYPE", 0, 1, 0, 1, 0, 3, 10107, 0),
    BT_SUBDIR("STATIC", 3, 0),
    BT_SUBDIR("PPPOE", 4, 0),
    BT_SUBDIR("PPTP", 5, 0),
    BT_SUBDIR("BIG_POND", 6, 0),
    BT_KEY("DNS_MODE", KEY_DnsType, 10109, 0, 0),
    BT_KEY("PRIMARY_DNS", KEY_Dns, -1, 0, 0),
    BT_KEY("SECONDARY_DNS", KEY_DnsExt, 10085, 0, 0),
    BT_KEY("CURRENT_MAC_ADDRESS", KEY_MacCloning, -1, 0, 0),
    BT_KEY("HTTP_PORT", KEY_WanPort, -1, 0, 0),
    BT_KEY("ENABLE_WEB", KEY_UsesHttp, -1, 0, 0),
    BT_KEY("ENABLE_TELNET", KEY_UsesTelnet, -1, 0, 0),
    // NET WAN STATIC
    BT_KEY("IP", KEY_Ip, -1, 0, 0),
    BT_KEY("MASK", KEY_Mask, -1, 0, 0),
    BT_KEY("DEFAULT_GATEWAY", KEY_Gateway, -1, 0, 0),
    // NET WAN PPPOE
    BT_KEY("PPPOE_ACCOUNT", KEY_PppoeUser, -1, 0, 0),
    BT_KEY("PPPOE_PASSWORD", KEY_PppoePassword, -1, 0, 0),
    // NET WAN PPTP
    BT_KEY("PPTP_IP", KEY_PptpIp, -1, 0, 0),
    BT_KEY("PPTP_MASK", KEY_PptpMask, -1, 0, 0),
    BT_KEY("PPTP_SERVER_IP", KEY_PptpServerIp, -1, 0, 0),
    BT_KEY("PPTP_ID", KEY_PptpId, -1, 0, 0),
    BT_KEY("PPTP_PASSWORD", KEY_PptpPassword, -1, 0, 0),
    // NET WAN BIG_POND
    BT_KEY("L2TP_MASK", KEY_BpcUserName, -1, 0, 0),
    BT_KEY("L2TP_SERVER_IP", KEY_BpcPassword, -1, 0, 0),
    BT_KEY("L2TP_ID", KEY_BpcLoginServer, -1, 0, 0),
    // NET PHONE_BOOK_MANAGER
    BT_KEY("ENABLE", KEY_RunLocalServer, -1, 0, 0),
    BT_KEY("SHARE_PHONE_BOOK", KEY_UsesSharePhoneBook, -1, 0, 0),
    BT_KEY("TTL", KEY_Ttl, -1, 0, 0),
    BT_KEY("REGISTER", KEY_UsesGatekeeper, -1, 0, 0),
    BT_KEY("GATEWAY_NAME", KEY_GatekeeperUser, -1, 0, 0),
    BT_KEY("LOGIN_PASSWORD", KEY_LocalServerLoginPassword, -1, 0, 0),
    BT_KEY("IP_DOMAIN", KEY_Gatekeeper, -1, 0, 0),
    BT_KEY("LISTEN_PORT", KEY_GatekeeperPort, -1, 0, 0),
    // NET LAN
    BT_KEY("IP", KEY_LanIp, -1, 0, 0),
    BT_KEY("MASK", KEY_LanMask, -1, 0, 0),
    BT_SUBDIR("DHCP_SERVER", 9, 0),
    // NET LAN DHCP_SERVER
    BT_KEY("ENABLE", KEY_EnableDhcpServer, -1, 0, 0),
    BT_KEY("START_IP", KEY_DhcpFirstIp, -1, 0, 0),
    BT_KEY("END_IP", KEY_DhcpLastIp, -1, 0, 0),
    BT_KEY("LEASE_TIME", KEY_DhcpLeastTime, -1, 0, 0),
    BT_KEY("DNS_MODE", KEY_DhcpDnsMode, 10109, 0, 0),
    BT_KEY("PRIMARY_DNS", KEY_DhcpDns, -1, 0, 0),
    BT_KEY("SECONDARY_DNS", KEY_DhcpDnsExt, -1, 0, 0),
    // QORV
    BT_KEY("SERVER", KEY_qorvServer, -1, 0, 0),
    BT_KEY("SERVER_PORT", KEY_qorvServerPort, -1, 0, 0),
    BT_KEY("QUERY_TIMEOUT", KEY_qorvQryTimeout, -1, 0, 0),
    BT_KEY("MAIL_SERVER", KEY_qorvMailServer, -1, 0, 0),
    BT_KEY("MAIL_SERVER_PORT", KEY_qorvMailServerPort, -1, 0, 0),
    BT_KEY("NAME", KEY_qorvName, -1, 0, 0),
    BT_KEY("MAIL_ADDRESS", KEY_qorvMailAddress, -1, 0, 0),
    BT_KEY("REG_PPPOE", KEY_qorvRegPppoe, -1, 0, 0),
    BT_KEY("PPPOE_SVR", KEY_qorvPppoeServer, -1, 0, 0),
    BT_KEY("PPPOE_SVR_PORT", KEY_qorvPppoeServerPort, -1, 0, 0),
    BT_KEY("QORV_NUMBER", KEY_qorvNumber, -1, 0, 0),
    BT_KEY("QORV_PWD", KEY_qorvPassword, -1, 0, 0),
    BT_KEY("RING_TIME_LIMIT", KEY_qorvRingTimeLimit, -1, 0, 0),
    BT_KEY("PREFIX", KEY_qorvPrefix, -1, 0, 0),
    // QOS
    BT_SUBDIR("WAN_QOS", 12, 0),
    BT_SUBDIR("LAN_QOS", 14, 0),
    // QOS WAN_QOS
    BT_KEY("ENABLE", KEY_UsesQoS, -1, 0, 0),
    BT_KEY("DOWNLOAD_BANDWIDTH", KEY_DownloadBandwidth, 10145, 0, 0),
    BT_KEY("UPLOAD_BANDWIDTH", KEY_UploadBandwidth, 10146, 0, 0),
    BT_SUBDIR("TOS", 13, 0),
    // QOS WAN_QOS TOS
    BT_KEY("TOS_TYPE", KEY_UsesToS, 10140, 0, 0),
    BT_KEY("TOS_SIG", KEY_TosSignalingPrecedence, 10206, 0, 0),
    BT_KEY("TOS_VOICE", KEY_TosDataPrecedence, 10207, 0, 0),
    BT_KEY("DSCP_SIG", KEY_DscpSignalingValue, 10123, 0, 0),
    BT_KEY("DSCP_VOICE", KEY_DscpDataValue, 10124, 0, 0),
    // QOS LAN_QOS
    BT_KEY("ENABLE", KEY_QosLanEnable, -1, 0, 0),
    BT_KEY("PRIORITY", KEY_QosLanPriority, 10086, 0, BT_G),
    BT_KEY("FLOW_CONTROL", KEY_QosLanFlowControl, 10087, 0, BT_G),
    BT_KEY("INCOMING_RATE", KEY_QosLanIncomingRate, 10088, 0, BT_G),
    BT_KEY("OUTGOING_RATE", KEY_QosLanOutgoingRate, 10089, 0, BT_G),
    BT_TABLE_KEYROWS("QOS", 2, KEY_QosLanPriority, 4, 10141, BT_P),
    // NAT_DDNS
    BT_SUBDIR("NAT", 16, 0),
    BT_SUBDIR("DDNS", 17, 0),
    // NAT_DDNS NAT
    BT_BOOL("NAT_ENABLE", 21, 1, 0, 10045, 0),
    BT_KEY("NAT_IP_Domain", KEY_NatIp, -1, 0, 0),
    BT_BOOL("STUN_ENABLE", 22, 1, 0, 10046, 0),
    BT_KEY("STUN_SERVER", KEY_StunServer, -1, 0, 0),
    BT_KEY("STUN_PORT", KEY_StunServerPort, -1, 0, 0),
    BT_KEY("UPNP_ENABLE", KEY_UsesUPnP, -1, 0, 0),
    // NAT_DDNS DDNS
    BT_KEY("REG_DDNS", KEY_UsesDdns, 10235, 0, 0),
    BT_KEY("USE_DDNS_GROUP", KEY_DdnsGroup, 10274, 0, 0),
    BT_KEY("CUSTOM", KEY_DynDdnsIsCustom, -1, 0, 0),
    BT_KEY("SERVER", KEY_DdnsServer, -1, 0, BT_G),
    BT_KEY("HOSTNAME", KEY_DdnsDomain, -1, 0, BT_G),
    BT_KEY("ID", KEY_DdnsId, 10209, 0, BT_G),
    BT_KEY("PASSWORD", KEY_DdnsPassword, -1, 0, BT_G),
    BT_KEY("BEHIND_NAT", KEY_IpAutoDetect, -1, 0, BT_G),
    BT_TABLE("SERVER_SETTINGS", 23, 5, 5, 10048, BT_P),
    // TELEPHONE
    BT_KEY("ISDN_TRUNK_PREFIX", KEY_IsdnTrunkPrefix, -1, 1, 0),
    BT_SUBDIR("PREFIX_RULES", 19, 0),
    BT_KEY("CID_GEN", KEY_UsesShowCallerId, 10125, 1, 0),
    BT_KEY("CID_DETECTION", KEY_UsesFxoDetectCallerID, -1, 1, 0),
    BT_KEY("CID_DET_LEVEL", KEY_FxoCallerIdGain, -1, 1, 0),
    BT_KEY("FSK_TYPE", KEY_FskCallerIdType, 10126, 1, 0),
    BT_KEY("CLIR", KEY_AnonymousCallOut, -1, 0, 0),
    BT_KEY("TRANSIT_WO", KEY_AnonyTransitInCid, -1, 1, 0),
    BT_KEY("INCOMING_VOICE", KEY_DialPlayVoice, 10127, 1, 0),
    BT_KEY("FXO_HUNT_VOIP_CALL_IN_OPTION", KEY_FxoHuntVoipCallInOption, 10266, 1, 0),
    BT_KEY("FXO_HUNT_DEFAULT_DIAL_OUT", KEY_FxoHuntDefaultDialOut, -1, 1, 0),
    BT_KEY("FXO_VOIP_CALL_IN_OPTION", KEY_FxoLineVoipCallInOption, 10265, 1, 0),
    BT_KEY("FXS_GROUP_TYPE", KEY_FxsGroupType, -1, 1, 0),
    BT_KEY("FXS_SEQU_RING", KEY_FxsSequRingSec, -1, 1, 0),
    BT_SUBDIR("TEL_LINE_SETTINGS", 20, 0),
    BT_KEY("TRUNK_HUNT_ORDER", KEY_TrunkHuntOrder, 10268, 1, 0),
    BT_KEY("ENABLE_TRUNK_EXT_NUM", KEY_UsesFxoExtension, -1, 1, 0),
    BT_KEY("PICK_UP_DIALING_EXT_NUM", KEY_FenEmpty, -1, 1, 0),
    BT_KEY("WAIT_CID_PICK_UP", KEY_TrunkAnswerDelay, -1, 1, 0),
    BT_KEY("BUSY_TONE_LIMIT", KEY_FxoTransInBusyLimit, -1, 1, 0),
    BT_KEY("RING_TIME", KEY_RingTimeLimit, -1, 0, 0),
    BT_KEY("END_OF_DIGIT_TONE", KEY_UsesEndOfDigit, -1, 0, 0),
    BT_KEY("NOTIFY_VOIP_CALLER", KEY_UsesNotifyVoipCaller, -1, 0, 0),
    BT_KEY("ENABLE_BUILT-IN_CALL_HOLD_MUSIC", KEY_UsesHoldMusic, -1, 0, 0),
    BT_KEY("PSTN_CODE", KEY_SwitchPstnStr, -1, 1, 0),
    BT_KEY("EARLY_MEDIA_OPTION", KEY_SupportOneWayMedia, 10275, 1, 0),
    BT_KEY("EARLY_MEDIA_TREATMENT", KEY_Sip183RecvType, -1, 0, 0),
    BT_KEY("SIP_TRANSIT_OUT", KEY_CmpSipToForTransitOut, -1, 1, 0),
    BT_KEY("MAX_EXT_CALL", KEY_MaxExternalCall, -1, 0, 0),
    // TELEPHONE PREFIX_RULES
    BT_KEY("DIAL_OUT_VERIFY", KEY_TrunkDialOutVerify, -1, 1, 0),
    BT_KEY("DIAL_OUT_REPLACE", KEY_TrunkDialOutReplace, -1, 1, 0),
    BT_KEY("DIAL_OUT_DENY", KEY_TrunkDialOutDeny, -1, 1, 0),
    // TELEPHONE TEL_LINE_SETTINGS
    BT_KEY("LINE_ENABLE", KEY_LineEnabled, -1, 1, 0),
    BT_KEY("HOT_LINE_ENABLE", KEY_HotLineEnabled, -1, 1, 0),
    BT_KEY("HOT_LINE_NO", KEY_HotLineCode, -1, 1, 0),
    BT_KEY("DIAL_WAIT", KEY_HotLineDialWait, -1, 1, 0),
    BT_KEY("DIAL_OUT_PREFIX", KEY_TrunkPrefix, -1, 1, 0),
    BT_KEY("DEFAULT_DIAL_OUT", KEY_FxoLineDefaultDialOut, -1, 1, 0),
    BT_KEY("FXS_GROUP_HUNTING", KEY_Hunt, -1, 1, 0),
    BT_KEY("FAX", KEY_UsesFaxEnable, -1, 1, 0),
    // SIP
    BT_SUBDIR("OUTBOUND_PROXY", 22, 0),
    BT_KEY("USES_DNS_SRV", KEY_UsesDnsSrv, -1, 0, 0),
    BT_KEY("DNS_SRV_AUTO_PREFIX", KEY_UsesDnsSrvAutoPrefix, -1, 0, 0),
    BT_KEY("PROXY_FALLBACK_INTERVAL", KEY_DnsSrvFallbackSec, -1, 0, 0),
    BT_SUBDIR("SESS", 23, 0),
    BT_KEY("ENABLE_P_ASSERT", KEY_UsesSipPAssert, -1, 0, 0),
    BT_KEY("PRIVACY_TYPE", KEY_SipPrivacyType, -1, 0, 0),
    BT_KEY("RESENDING_TIMER", KEY_SipT1Value, 10262, 0, 0),
    BT_KEY("MAX_RESPONSE_TIME", KEY_SipTryingTimeoutSec, -1, 0, 0),
    BT_KEY("INVITE_URL_NEED_PHONE", KEY_InvUrlNeedPhone, -1, 0, 0),
    BT_KEY("REQUIRE_PRACK", KEY_RequirePrack, -1, 0, 0),
    BT_KEY("COMPACT_FORM", KEY_UsesCompactForm, -1, 0, 0),
    BT_KEY("RETRY_AFTER_VALUE", KEY_SipRetryAfterValue, -1, 0, 0),
    BT_SUBDIR("COUNTRY", 24, 0),
    BT_SUBDIR("E_164", 25, 0),
    BT_SUBDIR("SIP_PROXY", 26, 0),
    BT_KEY("PROXY_BIND", KEY_SipProxyBindSec, -1, 0, 0),
    BT_KEY("INIT_UNREG", KEY_InitUnreg, -1, 0, 0),
    BT_SUBDIR("ACCOUNT", 27, 0),
    // SIP OUTBOUND_PROXY
    BT_KEY("ENABLE", KEY_UsesOutBoundProxy, -1, 0, 0),
    BT_KEY("CHECK_WAN_IP", KEY_CheckWanIpForOutbound, -1, 0, 0),
    BT_KEY("IP", KEY_OutboundProxyDomain, -1, 0, 0),
    BT_KEY("PORT", KEY_OutboundProxyPort, -1, 0, 0),
    // SIP SESS
    BT_KEY("EXP", KEY_SessExp, -1, 0, 0),
    BT_KEY("REFRESH_REG", KEY_SessRefreshReq, 10255, 0, 0),
    BT_KEY("REFRESHER", KEY_SessRefresher, 10256, 0, 0),
    // SIP COUNTRY
    BT_INT("COUNTRY_CODE", 50, 1, 0, 0, 0, 0, 10150, 0),
    BT_KEY("CALL_PREFIX", KEY_InternationalCode, -1, 0, 0),
    BT_KEY("LD_CALL_PREFIX", KEY_ZoneLead, -1, 0, 0),
    BT_KEY("AREA_CODE", KEY_ZoneCode, -1, 0, 0),
    // SIP E_164
    BT_KEY("ENABLE", KEY_UsesE164, -1, 0, 0),
    BT_KEY("USE_TRUNK", KEY_UsesE164ForTrunk, -1, 0, 0),
    BT_KEY("ENUM", KEY_EnumException, -1, 0, 0),
    // SIP SIP_PROXY
    BT_KEY("ENABLE", KEY_UsesSipProxy, -1, 0, 0),
    BT_KEY("ENABLE_PROXY", KEY_SipProxyEnable, -1, 0, 0),
    BT_KEY("PROXY_SERVER", KEY_SipProxyIp, -1, 0, 0),
    BT_KEY("PROXY_PORT", KEY_SipProxyPort, -1, 0, 0),
    BT_KEY("PROXY_REALM", KEY_SipProxyRealm, -1, 0, 0),
    BT_KEY("TTL", KEY_SipProxyTtl, -1, 0, 0),
    BT_KEY("SIP_DOMAIN", KEY_SipCallerId, -1, 0, 0),
    BT_KEY("DOMAIN_REG", KEY_UsesDomainRegister, -1, 0, 0),
    // SIP ACCOUNT
    BT_KEY("FXS_REP_NUM", KEY_PhoneNumber, -1, 0, 0),
    BT_KEY("FXS_REG_HUNT", KEY_UsesRegistHunting, -1, 1, 0),
    BT_KEY("FXS_USER", KEY_SipFxsUsername, -1, 1, 0),
    BT_KEY("FXS_PWD", KEY_SipFxsPassword, -1, 1, 0),
    BT_KEY("FXO_REP_NUM", KEY_SipFxoGwId, -1, 1, 0),
    BT_KEY("FXO_REG_HUNT", KEY_UsesRegisterFxoHunting, -1, 1, 0),
    BT_KEY("FXO_USER", KEY_SipFxoUsername, -1, 1, 0),
    BT_KEY("FXO_PWD", KEY_SipFxoPassword, -1, 1, 0),
    BT_KEY("NUMBER", KEY_Extension, -1, 1, 0),
    BT_KEY("REGISTER", KEY_SipRegister, -1, 1, 0),
    BT_KEY("INVITE", KEY_SipInviteId, -1, 1, 0),
    BT_KEY("USER", KEY_SipUsername, -1, 1, 0),
    BT_KEY("PASSWORD", KEY_SipPassword, -1, 1, 0),
    // CALL
    BT_KEY("FXS_FORWARD_TYPE", KEY_FxsForwardType, 10155, 1, 0),
    BT_KEY("FXS_NUM_FORWARD", KEY_FxsForwardingEnd, 10156, 1, 0),
    BT_KEY("FXS_BUSY_FORWARD", KEY_FxsBfForwardingEnd, 10250, 1, 0),
    BT_KEY("FXO_FORWARD_TYPE", KEY_FxoForwardType, 10248, 1, 0),
    BT_KEY("FXO_NUM_FORWARD", KEY_FxoForwardingEnd, 10249, 1, 0),
    BT_KEY("FXO_BUSY_FORWARD", KEY_FxoBfForwardingEnd, 10251, 1, 0),
    BT_KEY("FORWARD_TYPE", KEY_ForwardType, 10090, 1, 0),
    BT_KEY("NO_ANSWER_TIME", KEY_NoAnswerTime, -1, 1, 0),
    BT_KEY("NUMBER_FORWARD", KEY_ForwardingEnd, -1, 1, 0),
    BT_KEY("BUSY_NUM_FORWARD", KEY_BfForwardingEnd, 10252, 1, 0),
    BT_KEY("NO_ANSWER_NUM_FORWARD", KEY_NafForwardingEnd, 10253, 1, 0),
    BT_KEY("HOLD", KEY_UsesCallHold, -1, 1, 0),
    BT_KEY("TRANSFER", KEY_UsesCallTransfer, -1, 1, 0),
    BT_KEY("WAITING", KEY_UsesCallWaiting, -1, 1, 0),
    BT_KEY("ENABLE_TWC", KEY_ThreeWayCalling, 10210, 1, 0),
    BT_KEY("ENABLE_TWC_ID", KEY_ThreeWayDest, 10211, 1, 0),
    // ADVANCED
    BT_SUBDIR("LOGIN", 30, 0),
    BT_SUBDIR("DIAL", 31, 0),
    BT_SUBDIR("LINE_SETTINGS", 33, 0),
    BT_SUBDIR("CODEC", 34, 0),
    BT_SUBDIR("FAX", 35, 0),
    // ADVANCED LOGIN
    BT_KEY("ID", KEY_User, -1, 0, 0),
    BT_KEY("PASSWORD", KEY_Password, -1, 0, 0),
    BT_KEY("USER_ID", KEY_UserExt, -1, 0, 0),
    BT_KEY("USER_PASSWORD", KEY_PasswordExt, -1, 0, 0),
    BT_KEY("AUTO_LOGOUT_TIME", KEY_SessionTime, -1, 0, 0),
    // ADVANCED DIAL
    BT_KEY("WAIT_TIMEOUT", KEY_FirstDtmfTimeout, -1, 0, 0),
    BT_KEY("INTER_TIMEOUT", KEY_InterDtmfTimeout, -1, 0, 0),
    BT_KEY("DTMF_MIN_ON", KEY_PeriodTimeOn, -1, 0, 0),
    BT_KEY("DTMF_MIN_OFF", KEY_PeriodTimeOff, -1, 0, 0),
    BT_KEY("DTMF_DETECT_LEVEL", KEY_DtmfDetectLevel, -1, 0, 0),
    BT_KEY("FXO_DIAL_TYPE", KEY_FxoDialType, 10269, 0, 0),
    BT_KEY("PULSE_DIAL_RATIO", KEY_PulseDialMarkSpaceRatio, 10270, 0, 0),
    BT_SUBDIR("OUTBAND_DTMF", 32, 0),
    BT_KEY("USES_2ND_CPT", KEY_Uses2ndCptForVoipCall, -1, 0, 0),
    // ADVANCED DIAL OUTBAND_DTMF
    BT_KEY("ENABLE", KEY_UsesOutBandDtmf, -1, 0, 0),
    BT_KEY("ENABLE_HOOK_FLASH_EVENT", KEY_UsesHookFlashEvent, -1, 0, 0),
    BT_KEY("DTMF_TYPE", KEY_OutBandDtmfType, 10091, 0, 0),
    BT_KEY("PAYLOAD_TYPE", KEY_OutBandDtmfPayloadType, -1, 0, 0),
    // ADVANCED LINE_SETTINGS
    BT_KEY("LISTEN_VOLUME", KEY_OutputVolume, 10272, 1, 0),
    BT_KEY("SPEAK_VOLUME", KEY_InputGain, 10271, 1, 0),
    BT_KEY("TONE_VOLUME", KEY_ToneVolume, 10128, 1, 0),
    BT_KEY("FLASH_TIME", KEY_FxsFlashTime, 10129, 1, 0),
    BT_KEY("POLARITY_REVERSAL", KEY_UsesFxsPolarityReverse, -1, 1, 0),
    BT_KEY("ANS_DETECTION", KEY_PstnAnsDetection, 10157, 1, 0),
    BT_KEY("PSTN_RING_OFF", KEY_PstnRingOffMs, -1, 1, 0),
    // ADVANCED CODEC
    BT_KEY("PREFERRED_CODEC", KEY_Codec, 10130, 0, 0),
    BT_KEY("JITTER_BUFFER", KEY_Jitter, -1, 0, 0),
    BT_KEY("SILENCE_SUPPRESSION", KEY_SilenceSuppression, -1, 0, 0),
    BT_KEY("ECHO_CANCELLING", KEY_EchoCancelling, -1, 0, 0),
    BT_KEY("ENABLE_CODEC", KEY_EnableCodec, -1, 0, 0),
    BT_INT("PACKET_TIME", 9, 5, 20, 0, 0, 0, 10137, 0),
    // ADVANCED FAX
    BT_INT("FAX_TYPE", 11, 1, 0, 1, 0, 1, 10122, 0),
    BT_SUBDIR("T38", 36, 0),
    BT_SUBDIR("T30", 37, 0),
    // ADVANCED FAX T38
    BT_KEY("T38_TYPE", KEY_T38Type, 10134, 0, 0),
    BT_KEY("HIGH_QUALITY", KEY_T38Redundant, -1, 0, 0),
    BT_KEY("SECURE_T38", KEY_UsesSecureT38, -1, 0, 0),
    // ADVANCED FAX T30
    BT_KEY("CODEC", KEY_FaxCodec, 10212, 0, 0),
    BT_KEY("JITTER_BUFFER", KEY_FaxJitter, -1, 0, 0),
    BT_KEY("TONE_DETECT_SENSITIVITY", KEY_FaxDetectLevel, -1, 0, 0),
    // CALLER_FILTER
    BT_KEY("OPTION", KEY_AclOpt, 10225, 0, 0),
    BT_KEY("ENABLE", KEY_AclRuleEnable, -1, 0, BT_G),
    BT_KEY("IP", KEY_AclRuleIp, -1, 0, BT_G),
    BT_KEY("MASK", KEY_AclRuleMask, -1, 0, BT_G),
    BT_TABLE("FILTER", 49, 30, 3, 10226, BT_P),
    // CDR
    BT_KEY("ENABLE", KEY_CdrServer, -1, 0, 0),
    BT_KEY("IP", KEY_CdrServerIp, -1, 0, 0),
    BT_KEY("PORT", KEY_CdrServerPort, -1, 0, 0),
    // DIGITMAP
    BT_KEY("ALERT", KEY_AlertIfAutoFails, -1, 0, 0),
    BT_KEY("VOIP_PREFIX", KEY_VoipPrefix, -1, 0, 0),
    BT_KEY("DEF_CALL_ROUTE", KEY_DefaultCallRoute, 10267, 0, 0),
    BT_KEY("USES_POUND_KEY_TO_FAST_LAUNCH", KEY_UsesPoundKey, -1, 0, 0),
    BT_KEY("ENABLE", KEY_DialingPlanEnable, 10092, 0, BT_G),
    BT_KEY("LEADING_DIGITS", KEY_DialingPlanPrefix, -1, 0, BT_G),
    BT_KEY("MAX_DIGIT_COUNT", KEY_DialingPlanLength, -1, 0, BT_G),
    BT_KEY("PL_INTERFACE", KEY_DialingPlanInterface, 10133, 0, BT_G),
    BT_TABLE_KEYROWS("DIGITMAP", 12, KEY_DialingPlanEnable, 4, 10142, BT_P),
    // SNMP
    BT_KEY("ENABLE", KEY_SnmpEnable, -1, 0, 0),
    BT_KEY("GET_COMMUNITY", KEY_SnmpGetCommunity, -1, 0, 0),
    BT_KEY("SET_COMMUNITY", KEY_SnmpSetCommunity, -1, 0, 0),
    BT_KEY("TRAP_COMMUNITY", KEY_SnmpTrapCommunity, -1, 0, 0),
    BT_KEY("TRAP_HOST", KEY_SnmpTrapDestination, -1, 0, 0),
    // PHONE_BOOK
    BT_KEY("NAME", KEY_PhoneBookName, -1, 0, BT_G),
    BT_KEY("ALIAS", KEY_PhoneBookAlias, -1, 0, BT_G),
    BT_KEY("IP", KEY_PhoneBookIp, -1, 0, BT_G),
    BT_KEY("PORT", KEY_PhoneBookPort, -1, 0, BT_G),
    BT_TABLE_KEYROWS("PHONE_BOOK", 24, KEY_SpeedDialCode, 4, 10160, BT_P),
    // SPEEDDIAL
    BT_KEY("CODE", KEY_SpeedDialCode, -1, 0, BT_G),
    BT_KEY("NUMBER", KEY_SpeedDialAlias, -1, 0, BT_G),
    BT_TABLE_KEYROWS("SPEEDDIAL", 13, KEY_SpeedDialCode, 2, 10143, BT_P),
    // LANGUAGE
    BT_KEY("LANGUAGE", KEY_Language, 10135, 0, 0),
    // TIME
    BT_STR("IAD_TIME", 14, 19, 1, "(N/A)", 10115, BT_P),
    BT_KEY("ZONE", KEY_TimeZone, 10136, 0, 0),
    BT_KEY("SERVER", KEY_TimeServer, -1, 0, 0),
    // IPSEC
    BT_KEY("VOIP_ROUTE", KEY_IpsecVoipTunnel, 10273, 0, 0),
    BT_KEY("ENABLE", KEY_IpsecTunnelEnable, -1, 0, 0),
    BT_KEY("LOCAL", KEY_IpsecLocalGroup, -1, 0, 0),
    BT_KEY("LOCAL_MASK", KEY_IpsecLocalGroupMask, -1, 0, 0),
    BT_KEY("REMOTE", KEY_IpsecRemoteGroup, -1, 0, 0),
    BT_KEY("REMOTE_MASK", KEY_IpsecRemoteGroupMask, -1, 0, 0),
    BT_KEY("REMOTE_GW", KEY_IpsecRemoteGateway, -1, 0, 0),
    BT_KEY("LOCAL_ID", KEY_IpsecLoaclId, -1, 0, 0),
    BT_KEY("REMOTE_ID", KEY_IpsecRemoteId, -1, 0, 0),
    BT_KEY("ENP_TYPE", KEY_IpsecEncryptionType, 10162, 0, 0),
    BT_KEY("AUTH_TYPE", KEY_IpsecAuthType, 10163, 0, 0),
    BT_KEY("SHARE_KEY", KEY_IpsecPreSharedKey, -1, 0, 0),
    BT_KEY("PFS_ENABLE", KEY_IpsecPfsEnable, -1, 0, 0),
    BT_KEY("LIFE_TIME", KEY_IpsecKeyLifetime, -1, 0, 0),
    BT_KEY("IK_LIFE_TIME", KEY_IpsecIsakmpKeyLifetime, -1, 0, 0),
    // ROUTE
    BT_KEY("ROUTE", KEY_SrRoute, -1, 0, BT_G),
    BT_KEY("MASK", KEY_SrRouteMask, -1, 0, BT_G),
    BT_KEY("NEXT_HOP", KEY_SrNextHopIp, -1, 0, BT_G),
    BT_KEY("INTERFACE", KEY_SrInterface, 10165, 0, BT_G),
    BT_TABLE("ROUTE", 35, 5, 4, 10217, BT_P),
    // RIP
    BT_KEY("ENABLE", KEY_UsesRip, -1, 0, 0),
    BT_KEY("SEND_VER", KEY_RipSendVersion, 10167, 0, 0),
    BT_KEY("REC_VER", KEY_RipRecVersion, 10168, 0, 0),
    BT_KEY("AUTH", KEY_RipEnableAuth, -1, 0, 0),
    BT_KEY("AUTH_PWD", KEY_RipAuthPassword, -1, 0, 0),
    BT_KEY("UPDATE", KEY_RipUpdateTimer, -1, 0, 0),
    BT_KEY("TIMEOUT", KEY_RipTimeoutTimer, -1, 0, 0),
    BT_KEY("GARBAGE", KEY_RipGarbageTimer, -1, 0, 0),
    // PORT_FILTER
    BT_KEY("ENABLE", KEY_UsesPortfilter, -1, 0, 0),
    BT_KEY("STARTING_PORT", KEY_PortfilterRmin, -1, 0, BT_G),
    BT_KEY("ENDING_PORT", KEY_PortfilterRmax, -1, 0, BT_G),
    BT_KEY("PROTOCOL", KEY_PortfilterProtocol, 10218, 0, BT_G),
    BT_KEY("REMARK", KEY_PortfilterComment, -1, 0, BT_G),
    BT_TABLE("PORT_FILTER", 25, 10, 3, 10170, BT_P),
    BT_KEY("REMARK", KEY_PortfilterComment, -1, 0, BT_P),
    // IP_FILTER
    BT_KEY("ENABLE", KEY_UsesIpfilter, -1, 0, 0),
    BT_KEY("IP", KEY_Ipfilter, -1, 0, BT_G),
    BT_KEY("PROTOCOL", KEY_IpfilterProtocol, 10218, 0, BT_G),
    BT_KEY("REMARK", KEY_IpfilterComment, -1, 0, BT_G),
    BT_TABLE("IP_FILTER", 26, 10, 2, 10173, BT_P),
    BT_KEY("REMARK", KEY_IpfilterComment, -1, 0, BT_P),
    // MAC_FILTER
    BT_KEY("ENABLE", KEY_UsesMacfilter, -1, 0, 0),
    BT_KEY("MAC", KEY_Macfilter, -1, 0, 0),
    BT_KEY("REMARK", KEY_MacfilterComment, -1, 0, 0),
    // VIRTUAL_SERVER
    BT_KEY("ENABLE", KEY_UsesPortfw, -1, 0, 0),
    BT_KEY("STARTING_WAN_PORT", KEY_PortfwRmin, -1, 0, BT_G),
    BT_KEY("ENDING_WAN_PORT", KEY_PortfwRmax, -1, 0, BT_G),
    BT_KEY("PROTOCOL", KEY_PortfwProtocol, 10218, 0, BT_G),
    BT_KEY("LAN_HOST", KEY_PortfwIp, -1, 0, BT_G),
    BT_KEY("STARTING_SVR_PORT", KEY_PfSvrPortStarting, -1, 0, BT_G),
    BT_KEY("ENDING_SVR_PORT", KEY_PfSvrPortEnding, -1, 0, BT_G),
    BT_TABLE("VIRTUAL_SERVER", 27, 10, 6, 10176, BT_P),
    BT_KEY("REMARK", KEY_PortfwComment, -1, 0, 0),
    // DMZ
    BT_KEY("ENABLE", KEY_UsesDmz, -1, 0, 0),
    BT_KEY("HOST", KEY_DmzHost, -1, 0, 0),
    // URL_FILTER
    BT_KEY("ENABLE", KEY_UfEnable, -1, 0, 0),
    BT_KEY("URL", KEY_UfUrlStrPattern, -1, 0, 0),
    BT_KEY("STARTING_IP", KEY_UfStartingIp, -1, 0, BT_G),
    BT_KEY("ENDING_IP", KEY_UfEndingIp, -1, 0, BT_G),
    BT_TABLE("SOURCE_IP", 36, 8, 2, 10220, BT_P),
    // SPECIAL_APP
    BT_KEY("ENABLE", KEY_SpEnable, -1, 0, 0),
    BT_KEY("NAME", KEY_SpName, -1, 0, 0),
    BT_KEY("INCOMING", KEY_SpIncomingType, 10180, 0, 0),
    BT_KEY("PORT_RANGE", KEY_SpIncomingPortRange, -1, 0, 0),
    BT_KEY("TRIGGER", KEY_SpTriggerType, 10181, 0, 0),
    BT_KEY("START_PORT", KEY_SpTriggerStartPort, -1, 0, 0),
    BT_KEY("END_PORT", KEY_SpTriggerEndPort, -1, 0, 0),
    // DOS
    BT_KEY("ENABLE", KEY_UsesDoSPrevention, -1, 0, 0),
    BT_KEY("ENABLE_ON_LAN", KEY_UsesLanSideCheck, -1, 0, 0),
    BT_KEY("WSF_ENABLE", KEY_WholeSystemFlood, -1, 0, BT_G),
    BT_KEY("WSF_PS", KEY_WholeSystemFloodPs, 10222, 0, BT_G),
    BT_KEY("PIF_ENABLE", KEY_PerSourceIpFlood, -1, 0, BT_G),
    BT_KEY("PIF_PS", KEY_PerSourceIpFloodPs, 10223, 0, BT_G),
    BT_TABLE("WHOLE_FLOOD", 28, 4, 2, 10183, BT_P),
    BT_TABLE("PER_SOURCE_IP", 29, 4, 2, 10184, BT_P),
    BT_BOOL("DOS_PROPERTY", 30, 12, 0, 10185, 0),
    BT_KEY("SCAN_LEVEL", KEY_TcpUdpPortScanLevel, 10186, 0, 0),
    BT_SUBDIR("BLOCKING", 57, 0),
    // DOS BLOCKING
    BT_KEY("ENABLE", KEY_UsesSourceIpBlocking, -1, 0, 0),
    BT_KEY("BLOCK_TIME", KEY_BlockTime, -1, 0, 0),
    // TRUNK
    BT_KEY("ID", KEY_IsdnId, -1, 1, 0),
    BT_KEY("TYPE", KEY_IsdnType, 10188, 1, 0),
    BT_KEY("LBO", KEY_T1LboType, 10189, 1, 0),
    BT_KEY("ROLE", KEY_IsdnRole, 10190, 1, 0),
    BT_KEY("CLOCK", KEY_IsdnClock, 10191, 1, 0),
    BT_KEY("OVERLAP_DTMF", KEY_UsesIsdnGetDtmf, 10192, 1, 0),
    BT_KEY("NUMBER", KEY_InboundRepresentativeNum, 10193, 1, 0),
    BT_KEY("OVERLAP_REC", KEY_OverlapDtmfReceiving, -1, 1, 0),
    BT_KEY("BILLING", KEY_BillingPinLen, -1, 1, 0),
    BT_KEY("RSP_183", KEY_IsdnOnlyRsp183, -1, 1, 0),
    BT_KEY("ISND_ANS_CALL_PROG_AT_180", KEY_IsdnAnsCallProgAt180, -1, 1, 0),
    BT_KEY("ISDN_OFF_LIMIT", KEY_IsdnOffLimit, -1, 1, 0),
    BT_SUBDIR("ISDN_PARAMETER", 59, 0),
    BT_KEY("CLI", KEY_IsdnTransitOutCli, -1, 1, 0),
    BT_KEY("THRESHOLD", KEY_SilenceLevel, -1, 0, 0),
    BT_KEY("INTERVAL", KEY_SilenceTime, -1, 0, 0),
    BT_KEY("ENABLE_VOICE_MENU", KEY_UsesIvrOption, -1, 0, 0),
    // TRUNK ISDN_PARAMETER
    BT_KEY("CDPN_TON", KEY_IsdnCdpnTon, 10227, 1, 0),
    BT_KEY("CDPN_NP", KEY_IsdnCdpnNp, 10228, 1, 0),
    BT_KEY("CGPN_TON", KEY_IsdnCgpnTon, 10229, 1, 0),
    BT_KEY("CGPN_NP", KEY_IsdnCgpnNp, 10230, 1, 0),
    BT_KEY("CGPN_PRESENT", KEY_IsdnCgpnPresent, 10231, 1, 0),
    BT_KEY("CGPN_SCREEN", KEY_IsdnCgpnScreen, 10232, 1, 0),
    BT_KEY("CR_LEN", KEY_IsdnCrLen, 10233, 1, 0),
    BT_KEY("CH_BITMAP", KEY_IsdnChBitmap, 10234, 1, 0),
    // TRANSIT_CALL
    BT_KEY("INBOUND", KEY_InboundValidation, -1, 0, 0),
    BT_KEY("OUTBOUN", KEY_OutboundValidation, -1, 0, 0),
    BT_KEY("CODE", KEY_PinCode, -1, 0, BT_G),
    BT_KEY("ENABLE", KEY_PinEnabled, -1, 0, BT_G),
    BT_KEY("LEVEL", KEY_PinOutboundLevel, -1, 0, BT_G),
    BT_TABLE("PIN", 31, 10, 3, 10196, BT_P),
    // LONG_CONTROL
    BT_KEY("Level", KEY_LongDistanceControl, 10240, 0, BT_G),
    BT_STR("0_LEVEL", 37, 11, 20, "", 10199, BT_P),
    BT_STR("1_LEVEL", 38, 11, 20, "", 10199, BT_P),
    BT_STR("2_LEVEL", 39, 11, 20, "", 10199, BT_P),
    BT_STR("3_LEVEL", 40, 11, 20, "", 10199, BT_P),
    BT_STR("4_LEVEL", 41, 11, 20, "", 10199, BT_P),
    BT_STR("5_LEVEL", 42, 11, 20, "", 10199, BT_P),
    // LONG_EXCEPTION
    BT_KEY("Level", KEY_LongDistanceException, 10241, 0, BT_G),
    BT_STR("0_LEVEL", 43, 11, 20, "", 10199, BT_P),
    BT_STR("1_LEVEL", 44, 11, 20, "", 10199, BT_P),
    BT_STR("2_LEVEL", 45, 11, 20, "", 10199, BT_P),
    BT_STR("3_LEVEL", 46, 11, 20, "", 10199, BT_P),
    BT_STR("4_LEVEL", 47, 11, 20, "", 10199, BT_P),
    BT_STR("5_LEVEL", 48, 11, 20, "", 10199, BT_P),
    // TONE
    BT_BOOL_KEYDEF("ENABLE", 3, 3, KEY_CptGroupEnabled, 10144, 0),
    BT_KEY("LOW_FREQUENCY", KEY_TrunkCptLowFrequency, -1, 0, BT_G),
    BT_KEY("HIGH_FREQUENCY", KEY_TrunkCptHighFrequency, -1, 0, BT_G),
    BT_KEY("ON1", KEY_TrunkCptTOn1, -1, 0, BT_G),
    BT_KEY("OFF1", KEY_TrunkCptTOff1, -1, 0, BT_G),
    BT_KEY("ON2", KEY_TrunkCptTOn2, -1, 0, BT_G),
    BT_KEY("OFF2", KEY_TrunkCptTOff2, -1, 0, BT_G),
    BT_TABLE("DIAL_TONE", 4, 3, 6, 10118, BT_P),
    BT_TABLE("CONGESTION_TONE", 5, 3, 6, 10119, BT_P),
    BT_TABLE("BUSY_TONE", 6, 3, 6, 10120, BT_P),
    BT_TABLE("RING_BACK_TONE", 7, 3, 6, 10121, BT_P),
    BT_SUBDIR("UDT", 64, 0),
    // TONE UDT
    BT_KEY("ENABLE", KEY_UdtGroupEnabled, -1, 1, BT_G),
    BT_KEY("LOW_FREQUENCY", KEY_TrunkUdtLowFrequency, -1, 1, BT_G),
    BT_KEY("HIGH_FREQUENCY", KEY_TrunkUdtHighFrequency, -1, 1, BT_G),
    BT_TABLE("TONE", 33, 4, 3, 10205, BT_P),
    // RTP
    BT_TABLE("LINE_INFO", BT_SLOT_LINE_INFO, 1, 1, 10261, BT_R),
    // AUTO_PROVISION
    BT_KEY("ENABLE", KEY_UsesAutoProvision, -1, 0, 0),
    BT_KEY("SERVER_IP", KEY_ProvisionServer, -1, 0, 0),
    BT_KEY("SERVER_PORT", KEY_GatewayManagerPort, -1, 0, 0),
    BT_KEY("PACKET_FORMAT", KEY_PsPacketFormat, -1, 0, 0),
    BT_KEY("START_RUN", KEY_UsesApStartedRun, -1, 0, 0),
    BT_KEY("PERIODICALLY", KEY_UsesPsPeriodically, -1, 0, 0),
    BT_KEY("PERIOD_TIME", KEY_ApProfileId, -1, 0, 0),
    BT_KEY("PERIOD_RANGE", KEY_PsIntervalRange, 10258, 0, 0),
    BT_KEY("RETRY_COUNT", KEY_ApRetryCount, -1, 0, 0),
    BT_KEY("RETRY_INTERVAL", KEY_ApRetryInterval, -1, 0, 0),
    BT_KEY("SUSPEND", KEY_StopService, -1, 0, 0),
    // CLI
    BT_BOOL("RESTORE_CONFIRM", 19, 1, 1, 10035, BT_P | BT_R),
    BT_INT("KEYBOARD_IDLE_TIMEOUT", 20, 1, 10800, 0, 0, 0, 10037, BT_P | BT_R),
};

// Directories in pre-order: option path, message id, first child, child count, required key.
static const BuiltinDir s_btDirs[] = {
    BT_DIR("/", 10023, 0, 35, -1),
    BT_DIR("NET", 10008, 35, 4, -1),
    BT_DIR("NET WAN", 10009, 39, 15, -1),
    BT_DIR("NET WAN STATIC", 10000, 54, 3, -1),
    BT_DIR("NET WAN PPPOE", 10000, 57, 2, -1),
    BT_DIR("NET WAN PPTP", 10000, 59, 5, -1),
    BT_DIR("NET WAN BIG_POND", 10000, 64, 3, -1),
    BT_DIR("NET PHONE_BOOK_MANAGER", 10015, 67, 8, -1),
    BT_DIR("NET LAN", 10012, 75, 3, -1),
    BT_DIR("NET LAN DHCP_SERVER", 10063, 78, 7, -1),
    BT_DIR("QORV", 10008, 85, 14, -1),
    BT_DIR("QOS", 10042, 99, 2, -1),
    BT_DIR("QOS WAN_QOS", 10064, 101, 4, -1),
    BT_DIR("QOS WAN_QOS TOS", 10066, 105, 5, -1),
    BT_DIR("QOS LAN_QOS", 10068, 110, 6, -1),
    BT_DIR("NAT_DDNS", 10043, 116, 2, -1),
    BT_DIR("NAT_DDNS NAT", 10044, 118, 6, -1),
    BT_DIR("NAT_DDNS DDNS", 10047, 124, 9, -1),
    BT_DIR("TELEPHONE", 10016, 133, 29, -1),
    BT_DIR("TELEPHONE PREFIX_RULES", 10017, 162, 3, -1),
    BT_DIR("TELEPHONE TEL_LINE_SETTINGS", 10147, 165, 8, -1),
    BT_DIR("SIP", 10049, 173, 19, -1),
    BT_DIR("SIP OUTBOUND_PROXY", 10071, 192, 4, -1),
    BT_DIR("SIP SESS", 10254, 196, 3, -1),
    BT_DIR("SIP COUNTRY", 10149, 199, 4, -1),
    BT_DIR("SIP E_164", 10151, 203, 3, -1),
    BT_DIR("SIP SIP_PROXY", 10152, 206, 8, -1),
    BT_DIR("SIP ACCOUNT", 10073, 214, 13, -1),
    BT_DIR("CALL", 10050, 227, 16, -1),
    BT_DIR("ADVANCED", 10018, 243, 5, -1),
    BT_DIR("ADVANCED LOGIN", 10074, 248, 5, -1),
    BT_DIR("ADVANCED DIAL", 10075, 253, 9, -1),
    BT_DIR("ADVANCED DIAL OUTBAND_DTMF", 10076, 262, 4, -1),
    BT_DIR("ADVANCED LINE_SETTINGS", 10077, 266, 7, -1),
    BT_DIR("ADVANCED CODEC", 10078, 273, 6, -1),
    BT_DIR("ADVANCED FAX", 10079, 279, 3, -1),
    BT_DIR("ADVANCED FAX T38", 10080, 282, 3, -1),
    BT_DIR("ADVANCED FAX T30", 10081, 285, 3, -1),
    BT_DIR("CALLER_FILTER", 10224, 288, 5, -1),
    BT_DIR("CDR", 10158, 293, 3, -1),
    BT_DIR("DIGITMAP", 10052, 296, 9, -1),
    BT_DIR("SNMP", 10053, 305, 5, -1),
    BT_DIR("PHONE_BOOK", 10159, 310, 5, -1),
    BT_DIR("SPEEDDIAL", 10054, 315, 3, -1),
    BT_DIR("LANGUAGE", 10055, 318, 1, -1),
    BT_DIR("TIME", 10056, 319, 3, -1),
    BT_DIR("IPSEC", 10161, 322, 15, -1),
    BT_DIR("ROUTE", 10164, 337, 5, -1),
    BT_DIR("RIP", 10166, 342, 8, -1),
    BT_DIR("PORT_FILTER", 10169, 350, 7, -1),
    BT_DIR("IP_FILTER", 10172, 357, 6, -1),
    BT_DIR("MAC_FILTER", 10174, 363, 3, -1),
    BT_DIR("VIRTUAL_SERVER", 10175, 366, 9, -1),
    BT_DIR("DMZ", 10177, 375, 2, -1),
    BT_DIR("URL_FILTER", 10178, 377, 5, -1),
    BT_DIR("SPECIAL_APP", 10179, 382, 7, -1),
    BT_DIR("DOS", 10182, 389, 11, -1),
    BT_DIR("DOS BLOCKING", 10194, 400, 2, -1),
    BT_DIR("TRUNK", 10187, 402, 17, -1),
    BT_DIR("TRUNK ISDN_PARAMETER", 10236, 419, 8, -1),
    BT_DIR("TRANSIT_CALL", 10195, 427, 6, -1),
    BT_DIR("LONG_CONTROL", 10197, 433, 7, -1),
    BT_DIR("LONG_EXCEPTION", 10198, 440, 7, -1),
    BT_DIR("TONE", 10051, 447, 12, -1),
    BT_DIR("TONE UDT", 10204, 459, 4, KEY_UdtGroupEnabled),
    BT_DIR("RTP", 10259, 463, 1, -1),
    BT_DIR("AUTO_PROVISION", 10060, 464, 11, -1),
    BT_DIR("CLI", 10034, 475, 2, -1),
};

// Option groups: directory, first member in s_btGroupMembers, member count, mode (BT_G: grouped
// mode only, 0: both modes). Members are child positions within the directory, master first.
static const BuiltinGroup s_btGroups[] = {
    BT_GROUP(14, 0, 4, BT_G), // QOS LAN_QOS: PRIORITY, FLOW_CONTROL, INCOMING_RATE, OUTGOING_RATE
    BT_GROUP(17, 4, 5, BT_G), // NAT_DDNS DDNS: SERVER, HOSTNAME, ID, PASSWORD, BEHIND_NAT
    BT_GROUP(20, 9, 8, BT_G), // TELEPHONE TEL_LINE_SETTINGS: LINE_ENABLE, HOT_LINE_ENABLE, HOT_LINE_NO, DIAL_WAIT, DIAL_OUT_PREFIX, DEFAULT_DIAL_OUT, FXS_GROUP_HUNTING, FAX
    BT_GROUP(26, 17, 7, BT_G), // SIP SIP_PROXY: ENABLE_PROXY, PROXY_SERVER, PROXY_PORT, PROXY_REALM, TTL, SIP_DOMAIN, DOMAIN_REG
    BT_GROUP(27, 24, 5, BT_G), // SIP ACCOUNT: NUMBER, REGISTER, INVITE, USER, PASSWORD
    BT_GROUP(28, 29, 10, BT_G), // CALL: FORWARD_TYPE, NO_ANSWER_TIME, NUMBER_FORWARD, BUSY_NUM_FORWARD, NO_ANSWER_NUM_FORWARD, HOLD, TRANSFER, WAITING, ENABLE_TWC, ENABLE_TWC_ID
    BT_GROUP(33, 39, 7, BT_G), // ADVANCED LINE_SETTINGS: LISTEN_VOLUME, SPEAK_VOLUME, TONE_VOLUME, FLASH_TIME, POLARITY_REVERSAL, ANS_DETECTION, PSTN_RING_OFF
    BT_GROUP(34, 46, 2, BT_G), // ADVANCED CODEC: ENABLE_CODEC, PACKET_TIME
    BT_GROUP(38, 48, 3, BT_G), // CALLER_FILTER: ENABLE, IP, MASK
    BT_GROUP(40, 51, 4, BT_G), // DIGITMAP: ENABLE, LEADING_DIGITS, MAX_DIGIT_COUNT, PL_INTERFACE
    BT_GROUP(42, 55, 4, BT_G), // PHONE_BOOK: NAME, ALIAS, IP, PORT
    BT_GROUP(43, 59, 2, BT_G), // SPEEDDIAL: CODE, NUMBER
    BT_GROUP(46, 61, 14, BT_G), // IPSEC: ENABLE, LOCAL, LOCAL_MASK, REMOTE, REMOTE_MASK, REMOTE_GW, LOCAL_ID, REMOTE_ID, ENP_TYPE, AUTH_TYPE, SHARE_KEY, PFS_ENABLE, LIFE_TIME, IK_LIFE_TIME
    BT_GROUP(47, 75, 4, BT_G), // ROUTE: ROUTE, MASK, NEXT_HOP, INTERFACE
    BT_GROUP(49, 79, 4, BT_G), // PORT_FILTER: STARTING_PORT, ENDING_PORT, PROTOCOL, REMARK
    BT_GROUP(50, 83, 3, BT_G), // IP_FILTER: IP, PROTOCOL, REMARK
    BT_GROUP(51, 86, 2, BT_G), // MAC_FILTER: MAC, REMARK
    BT_GROUP(52, 88, 7, BT_G), // VIRTUAL_SERVER: STARTING_WAN_PORT, ENDING_WAN_PORT, PROTOCOL, LAN_HOST, STARTING_SVR_PORT, ENDING_SVR_PORT, REMARK
    BT_GROUP(54, 95, 4, BT_G), // URL_FILTER: ENABLE, URL, STARTING_IP, ENDING_IP
    BT_GROUP(55, 99, 7, BT_G), // SPECIAL_APP: ENABLE, NAME, INCOMING, PORT_RANGE, TRIGGER, START_PORT, END_PORT
    BT_GROUP(56, 106, 2, BT_G), // DOS: WSF_ENABLE, WSF_PS
    BT_GROUP(56, 108, 2, BT_G), // DOS: PIF_ENABLE, PIF_PS
    BT_GROUP(56, 110, 1, BT_G), // DOS: DOS_PROPERTY
    BT_GROUP(60, 111, 3, BT_G), // TRANSIT_CALL: CODE, ENABLE, LEVEL
    BT_GROUP(61, 114, 1, BT_G), // LONG_CONTROL: Level
    BT_GROUP(62, 115, 1, BT_G), // LONG_EXCEPTION: Level
    BT_GROUP(63, 116, 6, BT_G), // TONE: LOW_FREQUENCY, HIGH_FREQUENCY, ON1, OFF1, ON2, OFF2
    BT_GROUP(64, 122, 3, BT_G), // TONE UDT: ENABLE, LOW_FREQUENCY, HIGH_FREQUENCY
    BT_GROUP(45, 125, 1, 0), // TIME: SERVER
    BT_GROUP(63, 126, 1, 0), // TONE: ENABLE
};
static const int16_t s_btGroupMembers[] = {
    1, 2, 3, 4, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6,
    7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 6, 7, 8,
    9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 4, 5,
    1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 0, 1, 1, 2, 3,
    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 1,
    2, 3, 4, 1, 2, 3, 1, 2, 1, 2, 3, 4, 5, 6, 8, 0,
    1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 8, 2,
    3, 4, 0, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 2, 0,
};
// ---- End of the generated rows. ----

#undef BT_SUBDIR
#undef BT_KEY
#undef BT_STR
#undef BT_INT
#undef BT_BOOL
#undef BT_BOOL_KEYDEF
#undef BT_TABLE
#undef BT_TABLE_KEYROWS
#undef BT_DIR
#undef BT_GROUP

const int kGroupCount = static_cast<int>(sizeof s_btGroups / sizeof s_btGroups[0]);

OptionHandler handler_of(int32_t slot)
{
    if (slot == BT_SLOT_LINE_INFO) {
        return cli_opt_line_info;
    }
    if (slot >= 0 && slot < CLI_HANDLER_COUNT) {
        return g_cliHandlers[slot];
    }
    return nullptr;
}

bool made_in_mode(uint8_t marks, int withoutRtpCli, int grouped)
{
    if ((marks & BT_P) && grouped) {
        return false;
    }
    if ((marks & BT_G) && !grouped) {
        return false;
    }
    if ((marks & BT_R) && withoutRtpCli) {
        return false;
    }
    return true;
}

int32_t key_count(int32_t key)
{
    const KeyInfoRow* row = KeyTable_Row(key);
    return row != nullptr ? row->count : 0;
}

ConfigTreeNode* make_child(ConfigTreeNode* parent, const BuiltinChild& c, int withoutRtpCli, int grouped);

// Makes the children of one directory in listing order, then links its option groups.
void build_dir(ConfigTreeNode* node, int dirIndex, int withoutRtpCli, int grouped)
{
    const BuiltinDir& d = s_btDirs[dirIndex];
    ConfigTreeNode* made[BT_MAX_CHILDREN] = {};
    for (int i = 0; i < d.count; ++i) {
        const BuiltinChild& c = s_btChildren[d.first + i];
        if (made_in_mode(c.marks, withoutRtpCli, grouped)) {
            made[i] = make_child(node, c, withoutRtpCli, grouped);
        }
    }
    // The first member that exists becomes the master; later ones that exist join it.
    for (int g = 0; g < kGroupCount; ++g) {
        const BuiltinGroup& grp = s_btGroups[g];
        if (grp.dir != dirIndex || (grp.mode == BT_G && !grouped)) {
            continue;
        }
        ConfigTreeNode* master = nullptr;
        for (int m = 0; m < grp.count; ++m) {
            ConfigTreeNode* member = made[s_btGroupMembers[grp.first + m]];
            if (!member) {
                continue;
            }
            if (!master) {
                master = cli_group_begin(member);
            } else {
                cli_group_add(master, member);
            }
        }
    }
}

ConfigTreeNode* make_child(ConfigTreeNode* parent, const BuiltinChild& c, int withoutRtpCli, int grouped)
{
    ConfigTreeNode* node = nullptr;
    OptionHandler handler = handler_of(c.slot);
    switch (c.kind) {
    case BT_KIND_DIR: {
        const BuiltinDir& sub = s_btDirs[c.dir];
        int32_t first = 0;
        if (sub.requireKey >= 0 && cli_key_visible_count(sub.requireKey, &first) < 1) {
            return nullptr;
        }
        node = cli_new_dir(parent, c.name, nullptr, sub.msgId, -1);
        if (node) {
            build_dir(node, c.dir, withoutRtpCli, grouped);
        }
        return node;
    }
    case BT_KIND_KEY:
        return c.msgId < 0 ? cli_new_key_leaf(parent, c.name, c.key)
                           : cli_new_key_leaf_msg(parent, c.name, c.key, c.msgId);
    case BT_KIND_STR:
        return cli_new_string_node(parent, c.name, handler, c.msgId, c.defaultText, c.size, c.count);
    case BT_KIND_INT:
        return cli_new_int_node(parent, c.name, handler, c.msgId, c.defaultInt, c.count, c.hasRange, c.min,
                                c.max);
    case BT_KIND_BOOL: {
        int32_t def = c.defaultInt;
        if (c.key >= 0) {
            const KeyInfoRow* row = KeyTable_Row(c.key);
            def = row != nullptr ? row->defaultInt : 0;
        }
        return cli_new_bool_node(parent, c.name, handler, c.msgId, def, c.count);
    }
    case BT_KIND_TABLE:
        node = cli_new_table_node(parent, c.name, handler, c.msgId, c.rows > 0 ? c.rows : key_count(c.key));
        if (node) {
            cli_node_set_fields(node, c.fields);
        }
        return node;
    }
    return nullptr;
}

} // namespace

void cli_build_option_tree(int withoutRtpCli, int grouped)
{
    if (!g_cliRoot) {
        return;
    }
    build_dir(g_cliRoot, 0, withoutRtpCli, grouped);
    cli_number_nodes();
}

ConfigTreeNode* cli_new_key_leaf_msg(ConfigTreeNode* parent, const char* name, int32_t key, int32_t msgId)
{
    const KeyInfoRow* row = KeyTable_Row(key);
    if (row == nullptr) {
        return nullptr;
    }
    int32_t first = 0;
    int32_t count = cli_key_visible_count(key, &first);
    if (count < 1) {
        return nullptr;
    }
    ConfigTreeNode* node = cli_new_node(parent, name);
    if (!node) {
        return nullptr;
    }
    node->keyIndex = key;
    node->msgId = msgId;
    node->valueType = row->type;
    node->count = count;
    node->instanceBase = first;
    node->elemSize = row->elemSize;
    node->hasRange = row->hasRange;
    node->min = row->minValue;
    node->max = row->maxValue;
    return node;
}

ConfigTreeNode* cli_new_key_leaf(ConfigTreeNode* parent, const char* name, int32_t key)
{
    return cli_new_key_leaf_msg(parent, name, key, -1);
}
