// Key table: the census of the built-in table and the validation rules.
#include "config/key_ids.h"
#include "config/key_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every test starts and ends with the validated built-in table installed.
class KeyTableTest : public ::testing::Test {
protected:
    // Reinstalling in TearDown matters because tests install SmallTable rows that live on the
    // stack. The current table pointer would otherwise refer to rows of a finished test, since
    // Reinit later recomputes the installed rows in place.
    void SetUp() override { ASSERT_TRUE(KeyTable_UseBuiltin()); }
    void TearDown() override { KeyTable_UseBuiltin(); }
};

// The rows the system addresses by id, every column after validation. A null default text
// means an INT or BOOL key; a default integer of -1 on PasswordSeed is checked by range below.
struct ListedRow {
    int id;
    int count;
    int type;
    int size;
    // Expected value of KeyTable_Width after validation. In these rows an INT shows 6 unless the
    // table sets another width, as KEY_CgiCmdReloadTime does with 3, and a BOOL shows 4.
    int width;
    const char* defaultText;
    int defaultInt;
    // Zero means minValue and maxValue are not checked for that row.
    int hasRange;
    int minValue;
    int maxValue;
    int label;
    int unit;
    int page;
    int category;
    // Expected portMask bits, checked for exact equality.
    uint32_t mask;
};

const ListedRow kListedRows[] = {
    {KEY_UsesDhcp, 1, KEYTYPE_BOOL, 4, 4, nullptr, 1, 0, 0, 0, 17, -1, 10, 1, 0x0},
    {KEY_Ip, 1, KEYTYPE_STR, 15, 15, "192.168.1.2", 0, 0, 0, 0, 364, -1, 11, 1, 0x0},
    {KEY_Mask, 1, KEYTYPE_STR, 15, 15, "255.255.255.0", 0, 0, 0, 0, 15, -1, 11, 1, 0x0},
    {KEY_Gateway, 1, KEYTYPE_STR, 15, 15, "192.168.1.254", 0, 0, 0, 0, 16, -1, 11, 1, 0x0},
    {KEY_Dns, 1, KEYTYPE_STR, 15, 15, nullptr, 0, 0, 0, 0, 18, -1, 11, 1, 0x0},
    {KEY_CountryCode, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 9, -1, 44, 31, 0x0},
    {KEY_PhoneNumber, 1, KEYTYPE_STR, 20, 20, "", 0, 0, 0, 0, 11, -1, 44, 31, 0x0},
    {KEY_Extension, 32, KEYTYPE_STR, 20, 10, "", 0, 0, 0, 0, 192, -1, 44, 31, 0x3},
    {KEY_Hunt, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 114, -1, 44, 2, 0x3},
    {KEY_User, 1, KEYTYPE_STR, 30, 30, "", 0, 0, 0, 0, 561, -1, 22, 4, 0x0},
    {KEY_Password, 1, KEYTYPE_PASS, 20, 20, "", 0, 0, 0, 0, 562, -1, 22, 4, 0x0},
    {KEY_OutputVolume, 32, KEYTYPE_INT, 4, 6, nullptr, 6, 1, -2, 10, 31, -1, 48, 34, 0x7},
    {KEY_Restart, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_Stop, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 55, -1, 4, 8, 0x0},
    {KEY_NetworkChanged, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_GatekeeperRelogin, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_InitTime, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_InputGain, 32, KEYTYPE_INT, 4, 6, nullptr, 6, 1, -2, 10, 43, -1, 48, 34, 0x7},
    {KEY_BasicsChanged, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_IpType, 1, KEYTYPE_STR, 11, 11, "", 0, 0, 0, 0, 0, -1, 11, 1, 0x0},
    {KEY_SpeedDialCode, 100, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, 75, -1, 17, 3, 0x0},
    {KEY_SpeedDialAlias, 100, KEYTYPE_STR, 30, 30, "", 0, 0, 0, 0, 76, -1, 17, 3, 0x0},
    {KEY_PageChanged, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_UsesPppoe, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 78, -1, 10, 1, 0x0},
    {KEY_PppoeUser, 1, KEYTYPE_STR, 60, 60, "", 0, 0, 0, 0, 96, -1, 11, 1, 0x0},
    {KEY_PppoePassword, 1, KEYTYPE_PASS, 20, 20, "", 0, 0, 0, 0, 97, -1, 11, 1, 0x0},
    {KEY_UsesNat, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 99, -1, 65, 16, 0x0},
    {KEY_ToSave, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 133, -1, 4, 8, 0x0},
    {KEY_SomethingChanged, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 141, -1, 4, 8, 0x0},
    {KEY_ListenPort, 1, KEYTYPE_INT, 4, 6, nullptr, 5060, 1, 1, 65535, 142, 281, 45, 1, 0x0},
    {KEY_Codec, 1, KEYTYPE_INT, 4, 6, nullptr, 1, 0, 0, 0, 633, -1, 20, 4, 0x0},
    {KEY_FrameCount, 5, KEYTYPE_INT, 4, 6, nullptr, 2, 0, 0, 0, 149, 281, 20, 4, 0x0},
    {KEY_TrunkCptLowFrequency, 16, KEYTYPE_INT, 4, 6, nullptr, 300, 1, 300, 2000, 157, 283, 25, 10, 0x0},
    {KEY_TrunkCptHighFrequency, 16, KEYTYPE_INT, 4, 6, nullptr, 300, 1, 0, 2000, 158, 283, 25, 10, 0x0},
    {KEY_TrunkCptTOn1, 16, KEYTYPE_INT, 4, 6, nullptr, 50, 1, 50, 10000, 159, 285, 25, 10, 0x0},
    {KEY_TrunkCptTOff1, 16, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 10000, 160, 285, 25, 10, 0x0},
    {KEY_TrunkCptTOn2, 16, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 10000, 161, 285, 25, 10, 0x0},
    {KEY_TrunkCptTOff2, 16, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 10000, 162, 285, 25, 10, 0x0},
    {KEY_FaxLine, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 2, 181, -1, 13, 2, 0x3},
    {KEY_TrunkCptChanged, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 188, -1, 4, 8, 0x0},
    {KEY_ExtensionCount, 1, KEYTYPE_INT, 4, 6, nullptr, 4, 1, 0, 32, 196, -1, 18, 4, 0x0},
    {KEY_TimeZone, 1, KEYTYPE_INT, 4, 6, nullptr, 480, 0, 0, 0, 210, -1, 2, 6, 0x0},
    {KEY_TimeServer, 3, KEYTYPE_STR, 60, 60, "", 0, 0, 0, 0, 223, -1, 2, 6, 0x0},
    {KEY_SystemMode, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 237, -1, 4, 8, 0x0},
    {KEY_SystemReady, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_HotLineEnabled, 32, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 268, -1, 15, 2, 0x3},
    {KEY_HotLineCode, 32, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, 263, -1, 15, 2, 0x3},
    {KEY_SessionTime, 1, KEYTYPE_INT, 4, 6, nullptr, 60, 1, 30, 300, 279, 280, 22, 4, 0x0},
    {KEY_LoginTime, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_LogoutTime, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_LoginIp, 1, KEYTYPE_STR, 50, 50, "", 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_FaxCodec, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 293, -1, 19, 4, 0x0},
    {KEY_Upgrade, 2, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_LongDistanceControl, 120, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, -1, -1, 29, 14, 0x0},
    {KEY_LongDistanceException, 120, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, -1, -1, 30, 15, 0x0},
    {KEY_LineType, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 13, 2, 0x7},
    {KEY_FxsLineCount, 1, KEYTYPE_INT, 4, 6, nullptr, 2, 0, 0, 0, -1, -1, 13, 2, 0x0},
    {KEY_FxoLineCount, 1, KEYTYPE_INT, 4, 6, nullptr, 2, 0, 0, 0, -1, -1, 13, 2, 0x0},
    {KEY_CodecGroup, 1, KEYTYPE_INT, 4, 6, nullptr, 2, 1, 0, 2, -1, -1, 18, 4, 0x0},
    {KEY_ToSet, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 246, -1, 4, 8, 0x0},
    {KEY_PhoneBookChanged, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_CptGroupEnabled, 4, KEYTYPE_BOOL, 4, 4, nullptr, 1, 0, 0, 0, 40, -1, 25, 10, 0x0},
    {KEY_DdnsServer, 5, KEYTYPE_STR, 60, 40, "", 0, 0, 0, 0, 341, -1, 64, 16, 0x0},
    {KEY_DdnsDomain, 5, KEYTYPE_STR, 40, 40, "", 0, 0, 0, 0, 342, -1, 64, 16, 0x0},
    {KEY_DdnsId, 5, KEYTYPE_STR, 30, 30, "", 0, 0, 0, 0, -1, -1, 64, 16, 0x0},
    {KEY_DdnsPassword, 5, KEYTYPE_PASS, 20, 20, "", 0, 0, 0, 0, 343, -1, 64, 16, 0x0},
    {KEY_TrunkUdtLowFrequency, 4, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 300, 2000, 157, 283, 25, 10, 0x1006},
    {KEY_TrunkUdtHighFrequency, 4, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 2000, 158, 283, 25, 10, 0x1006},
    {KEY_IpAutoDetect, 5, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 346, -1, 64, 16, 0x0},
    {KEY_Version, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_LanIp, 1, KEYTYPE_STR, 15, 15, "192.168.8.254", 0, 0, 0, 0, 559, 281, 12, 1, 0x0},
    {KEY_LanMask, 1, KEYTYPE_STR, 15, 15, "255.255.255.0", 0, 0, 0, 0, 15, 281, 12, 1, 0x0},
    {KEY_UsesT38, 1, KEYTYPE_INT, 4, 6, nullptr, 1, 0, 0, 0, 374, -1, 19, 4, 0x0},
    {KEY_ToDetectCpt, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 375, 281, 4, 8, 0x0},
    {KEY_RemoteIp, 1, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_PageChangedExt, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_CountryCodeStr, 1, KEYTYPE_STR, 3, 3, "", 0, 0, 0, 0, -1, -1, 44, 31, 0x0},
    {KEY_DtmfDetectLevel, 1, KEYTYPE_INT, 4, 6, nullptr, 4, 1, 0, 4, 458, -1, 21, 4, 0x0},
    {KEY_TalkInfoType, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 2, 55, -1, 23, 7, 0x7},
    {KEY_TalkInfoSubType, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 3, 148, -1, 23, 7, 0x7},
    {KEY_TalkInfoPeerIp, 32, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 465, -1, 23, 7, 0x7},
    {KEY_TalkInfoPeerPort, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 466, -1, 23, 7, 0x7},
    {KEY_TalkInfoOutCount, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 467, -1, 23, 7, 0x7},
    {KEY_TalkInfoInCount, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 468, -1, 23, 7, 0x7},
    {KEY_TalkInfoDropCount, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 469, -1, 23, 7, 0x7},
    {KEY_TalkInfoDropIp, 32, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 470, -1, 23, 7, 0x7},
    {KEY_TalkInfoDropPort, 32, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 471, -1, 23, 7, 0x7},
    {KEY_PasswordSeed, 1, KEYTYPE_INT, 4, 6, nullptr, -1, 0, 0, 0, -1, -1, 23, 7, 0x0},
    {KEY_UsesStun, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 476, -1, 65, 16, 0x0},
    {KEY_StunNatType, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 479, -1, 10, 1, 0x0},
    {KEY_IvrUseChannel, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_CgiCmdCode, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdBeginTime, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdTimeout, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdReloadTime, 1, KEYTYPE_INT, 4, 3, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdResultStr, 1, KEYTYPE_STR, 61, 61, "", 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdResult, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_CgiCmdIsDoProcess, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 7, 30, 0x0},
    {KEY_UsesForceUpgrade, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 4, 8, 0x0},
    {KEY_FxsFlashTime, 32, KEYTYPE_INT, 4, 6, nullptr, 2, 0, 0, 0, 543, -1, 48, 34, 0x3},
    {KEY_DnsType, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 11, 1, 0x0},
    {KEY_CancelAutoProvision, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_RunningAutoProvision, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_UsesDosCapability, 12, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 49, 35, 0x0},
    {KEY_WholeSystemFlood, 4, KEYTYPE_BOOL, 4, 4, nullptr, 1, 0, 0, 0, 40, -1, 49, 35, 0x0},
    {KEY_WholeSystemFloodPs, 4, KEYTYPE_INT, 4, 6, nullptr, 50, 0, 0, 0, -1, -1, 49, 35, 0x0},
    {KEY_PerSourceIpFlood, 4, KEYTYPE_BOOL, 4, 4, nullptr, 1, 0, 0, 0, 40, -1, 49, 35, 0x0},
    {KEY_PerSourceIpFloodPs, 4, KEYTYPE_INT, 4, 6, nullptr, 30, 0, 0, 0, -1, -1, 49, 35, 0x0},
    {KEY_TestPatternType, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_DialingPlanPrefix, 60, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, 638, -1, 50, 36, 0x0},
    {KEY_DialingPlanLength, 60, KEYTYPE_INT, 4, 6, nullptr, 10, 1, 0, 25, 639, 281, 50, 36, 0x0},
    {KEY_IpsecTunnelEnable, 8, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 757, 281, 52, 37, 0x0},
    {KEY_IpsecRemoteGroup, 8, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 659, 281, 52, 37, 0x0},
    {KEY_IpsecRemoteGroupMask, 8, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 667, -1, 52, 37, 0x0},
    {KEY_PingTestRun, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 4, 8, 0x0},
    {KEY_DialingPlanEnable, 60, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 50, 36, 0x0},
    {KEY_CodecComfortNoise, 5, KEYTYPE_BOOL, 4, 4, nullptr, 1, 0, 0, 0, -1, 281, 18, 4, 0x0},
    {KEY_DialingPlanInterface, 60, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 793, 281, 50, 36, 0x0},
    {KEY_NtpOffsetSec, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 4, 8, 0x0},
    {KEY_NtpOffsetUsec, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 281, 4, 8, 0x0},
    {KEY_IpsecLocalGroup, 8, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 694, -1, 52, 37, 0x0},
    {KEY_IpsecLocalGroupMask, 8, KEYTYPE_STR, 15, 15, "", 0, 0, 0, 0, 742, -1, 52, 37, 0x0},
    {KEY_SpName, 8, KEYTYPE_STR, 20, 20, "", 0, 0, 0, 0, 213, 281, 59, 45, 0x0},
    {KEY_SpIncomingType, 8, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 781, 281, 59, 45, 0x0},
    {KEY_SpIncomingPortRange, 8, KEYTYPE_STR, 60, 30, "", 0, 0, 0, 0, 782, 281, 59, 45, 0x0},
    {KEY_SpTriggerStartPort, 8, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 784, 281, 59, 45, 0x0},
    {KEY_SpTriggerEndPort, 8, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 784, 281, 59, 45, 0x0},
    {KEY_UsesPptp, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 10, 1, 0x0},
    {KEY_PlatformDsp, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, -1, 0, 0, 0x0},
    {KEY_UsesL2tp, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 10, 1, 0x0},
    {KEY_UsesUploadProfile, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 8, 33, 0x0},
    {KEY_UploadProfile, 1, KEYTYPE_STR, 30, 30, "", 0, 0, 0, 0, 842, 281, 8, 33, 0x0},
    {KEY_UsesBigPondCable, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, 281, 10, 1, 0x0},
    {KEY_PageChanged2, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_PageChanged2Ext, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_SomethingChanged2, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_SipProxyEnable, 2, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 876, -1, 44, 31, 0x0},
    {KEY_VlanIType, 4, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, -1, 280, 53, 38, 0x0},
    {KEY_VlanId, 2, KEYTYPE_INT, 4, 6, nullptr, 1, 1, 1, 4094, 897, 281, 11, 38, 0x0},
    {KEY_VlanPriority, 2, KEYTYPE_INT, 4, 6, nullptr, 0, 1, 0, 7, 688, 281, 11, 38, 0x0},
    {KEY_NotifyApEvent, 1, KEYTYPE_INT, 4, 6, nullptr, 0, 0, 0, 0, 0, -1, 4, 8, 0x0},
    {KEY_WanIfName, 1, KEYTYPE_STR, 10, 10, "", 0, 0, 0, 0, -1, -1, 0, 0, 0x0},
    {KEY_IsChipLegerity, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, -1, -1, 4, 8, 0x0},
    {KEY_ResetAllDefault, 1, KEYTYPE_BOOL, 4, 4, nullptr, 0, 0, 0, 0, 632, -1, 4, 8, 0x0},
};

// Keys that follow the device's ports: each carries a port mask, so the command tree shows them
// only once lines exist.
const int kPortKeys[] = {
    KEY_Extension, KEY_Hunt, KEY_OutputVolume, KEY_InputGain, KEY_TrunkPrefix, KEY_IsdnType,
    KEY_IsdnRole, KEY_IsdnClock, KEY_OverlapDtmfReceiving, KEY_HotLineEnabled, KEY_HotLineCode,
    KEY_IsdnId, KEY_LineEnabled, KEY_TrunkUdtLowFrequency, KEY_TrunkUdtHighFrequency,
    KEY_UdtGroupEnabled, KEY_UsesShowCallerId, KEY_DialPlayVoice, KEY_UsesFxoExtension,
    KEY_UsesRegistHunting, KEY_HotLineDialWait, KEY_FenEmpty, KEY_IsdnTrunkPrefix,
    KEY_UsesIsdnGetDtmf, KEY_InboundRepresentativeNum, KEY_TrunkAnswerDelay,
    KEY_UsesRegisterFxoHunting, KEY_SipFxoGwId, KEY_SipRegister, KEY_SipUsername, KEY_SipPassword,
    KEY_SipFxsUsername, KEY_SipFxsPassword, KEY_SipFxoUsername, KEY_SipFxoPassword, KEY_ForwardType,
    KEY_ForwardingEnd, KEY_NoAnswerTime, KEY_UsesCallTransfer, KEY_UsesCallWaiting,
    KEY_FxoForwardType, KEY_FxoForwardingEnd, KEY_FxsForwardType, KEY_FxsForwardingEnd,
    KEY_UsesCallHold, KEY_UsesFxoDetectCallerID, KEY_ToneVolume, KEY_FxsFlashTime,
    KEY_UsesFaxEnable, KEY_FskCallerIdType, KEY_UsesFxsPolarityReverse, KEY_T1LboType,
    KEY_TrunkDialOutVerify, KEY_TrunkDialOutReplace, KEY_TrunkDialOutDeny, KEY_SipInviteId,
    KEY_ThreeWayCalling, KEY_SwitchPstnStr, KEY_ThreeWayDest, KEY_PstnAnsDetection,
    KEY_FxoTransInBusyLimit, KEY_FxoCallerIdGain, KEY_BillingPinLen, KEY_AnonyTransitInCid,
    KEY_IsdnCdpnTon, KEY_IsdnCdpnNp, KEY_IsdnCgpnTon, KEY_IsdnCgpnNp, KEY_IsdnCgpnPresent,
    KEY_IsdnCgpnScreen, KEY_IsdnCrLen, KEY_IsdnChBitmap, KEY_IsdnTransitOutCli, KEY_IsdnOnlyRsp183,
    KEY_SupportOneWayMedia, KEY_CmpSipToForTransitOut, KEY_FxsBfForwardingEnd,
    KEY_FxoBfForwardingEnd, KEY_BfForwardingEnd, KEY_NafForwardingEnd, KEY_FxsGroupType,
    KEY_FxsSequRingSec, KEY_FxoLineDefaultDialOut, KEY_FxoLineVoipCallInOption,
    KEY_FxoHuntDefaultDialOut, KEY_FxoHuntVoipCallInOption, KEY_TrunkHuntOrder, KEY_PstnRingOffMs,
    KEY_IsdnOffLimit, KEY_IsdnAnsCallProgAt180,
};

// Keys that the command tree shows as plain leaves: none of them may carry a port mask.
const int kPlainTreeKeys[] = {
    KEY_Ip, KEY_Mask, KEY_Gateway, KEY_Dns, KEY_InternationalCode, KEY_ZoneLead, KEY_ZoneCode,
    KEY_PhoneNumber, KEY_User, KEY_Password, KEY_FirstDtmfTimeout, KEY_InterDtmfTimeout,
    KEY_SilenceSuppression, KEY_Language, KEY_Gatekeeper, KEY_UsesGatekeeper, KEY_SpeedDialCode,
    KEY_SpeedDialAlias, KEY_NatIp, KEY_PppoeUser, KEY_PppoePassword, KEY_GatekeeperUser,
    KEY_ListenPort, KEY_UdpPortBase, KEY_GatekeeperPort, KEY_Ttl, KEY_EchoCancelling, KEY_Codec,
    KEY_Jitter, KEY_TrunkCptLowFrequency, KEY_TrunkCptHighFrequency, KEY_TrunkCptTOn1,
    KEY_TrunkCptTOff1, KEY_TrunkCptTOn2, KEY_TrunkCptTOff2, KEY_PhoneBookName, KEY_PhoneBookAlias,
    KEY_PhoneBookIp, KEY_PhoneBookPort, KEY_TimeZone, KEY_TimeServer, KEY_PinCode,
    KEY_InboundValidation, KEY_PinOutboundLevel, KEY_PinEnabled, KEY_OutboundValidation,
    KEY_SilenceLevel, KEY_SilenceTime, KEY_SessionTime, KEY_FaxCodec, KEY_FaxJitter,
    KEY_LongDistanceControl, KEY_LongDistanceException, KEY_RunLocalServer, KEY_UsesDdns,
    KEY_DdnsGroup, KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect,
    KEY_UsesIvrOption, KEY_DownloadBandwidth, KEY_UploadBandwidth, KEY_UsesQoS, KEY_CdrServer,
    KEY_CdrServerIp, KEY_CdrServerPort, KEY_LanIp, KEY_LanMask, KEY_T38Type, KEY_UsesSipProxy,
    KEY_SipProxyIp, KEY_SipProxyPort, KEY_LocalServerLoginPassword, KEY_SipProxyTtl,
    KEY_SipProxyRealm, KEY_PeriodTimeOn, KEY_PeriodTimeOff, KEY_UsesOutBandDtmf, KEY_UsesToS,
    KEY_WanPort, KEY_DtmfDetectLevel, KEY_StunServer, KEY_StunServerPort, KEY_SipCallerId,
    KEY_FaxDetectLevel, KEY_UsesPortfilter, KEY_PortfilterProtocol, KEY_PortfilterComment,
    KEY_PortfilterRmin, KEY_PortfilterRmax, KEY_UsesIpfilter, KEY_IpfilterProtocol,
    KEY_IpfilterComment, KEY_Ipfilter, KEY_UsesMacfilter, KEY_MacfilterComment, KEY_Macfilter,
    KEY_UsesPortfw, KEY_PortfwProtocol, KEY_PortfwComment, KEY_PortfwRmin, KEY_PortfwRmax,
    KEY_PortfwIp, KEY_UsesDmz, KEY_DmzHost, KEY_OutBandDtmfPayloadType, KEY_EnableDhcpServer,
    KEY_UsesSecureT38, KEY_UsesUPnP, KEY_UsesSharePhoneBook, KEY_RingTimeLimit, KEY_DnsExt,
    KEY_DnsType, KEY_Uses2ndCptForVoipCall, KEY_DhcpFirstIp, KEY_DhcpLastIp, KEY_DhcpDnsMode,
    KEY_DhcpLeastTime, KEY_DhcpDns, KEY_DhcpDnsExt, KEY_UsesOutBoundProxy, KEY_UserExt,
    KEY_PasswordExt, KEY_GatewayManagerPort, KEY_UsesAutoProvision, KEY_ApProfileId,
    KEY_ApRetryCount, KEY_OutboundProxyDomain, KEY_OutboundProxyPort, KEY_ApRetryInterval,
    KEY_RoutingBridgeType, KEY_UsesDomainRegister, KEY_UsesEndOfDigit, KEY_OutBandDtmfType,
    KEY_T38Redundant, KEY_UsesDoSPrevention, KEY_TcpUdpPortScanLevel, KEY_UsesSourceIpBlocking,
    KEY_BlockTime, KEY_WholeSystemFlood, KEY_WholeSystemFloodPs, KEY_PerSourceIpFlood,
    KEY_PerSourceIpFloodPs, KEY_UsesLanSideCheck, KEY_TosSignalingPrecedence, KEY_TosDataPrecedence,
    KEY_DscpSignalingValue, KEY_DscpDataValue, KEY_AnonymousCallOut, KEY_MacCloning,
    KEY_DialingPlanPrefix, KEY_DialingPlanLength, KEY_IpsecTunnelEnable, KEY_IpsecRemoteGroup,
    KEY_IpsecRemoteGateway, KEY_IpsecAuthType, KEY_IpsecPreSharedKey, KEY_IpsecPfsEnable,
    KEY_IpsecKeyLifetime, KEY_IpsecIsakmpKeyLifetime, KEY_QosLanPriority, KEY_QosLanFlowControl,
    KEY_QosLanIncomingRate, KEY_QosLanOutgoingRate, KEY_QosLanEnable, KEY_IpsecRemoteGroupMask,
    KEY_DialingPlanEnable, KEY_DialingPlanInterface, KEY_SnmpEnable, KEY_SnmpGetCommunity,
    KEY_SnmpSetCommunity, KEY_SnmpTrapCommunity, KEY_SnmpTrapDestination, KEY_PfSvrPortStarting,
    KEY_PfSvrPortEnding, KEY_UsesApStartedRun, KEY_IpsecLocalGroup, KEY_IpsecLocalGroupMask,
    KEY_qorvServer, KEY_qorvServerPort, KEY_qorvMailServer, KEY_qorvMailServerPort,
    KEY_IpsecEncryptionType, KEY_PptpIp, KEY_PptpMask, KEY_PptpServerIp, KEY_PptpId,
    KEY_PptpPassword, KEY_SrRoute, KEY_SrRouteMask, KEY_SrNextHopIp, KEY_SrInterface,
    KEY_RipSendVersion, KEY_RipRecVersion, KEY_RipEnableAuth, KEY_RipAuthPassword,
    KEY_RipUpdateTimer, KEY_RipTimeoutTimer, KEY_RipGarbageTimer, KEY_UfEnable, KEY_UfUrlStrPattern,
    KEY_UfStartingIp, KEY_UfEndingIp, KEY_SpName, KEY_SpIncomingType, KEY_SpIncomingPortRange,
    KEY_SpTriggerType, KEY_SpTriggerStartPort, KEY_SpTriggerEndPort, KEY_SpEnable, KEY_UsesRip,
    KEY_UsesE164, KEY_EnumException, KEY_UsesE164ForTrunk, KEY_qorvRingTimeLimit, KEY_qorvName,
    KEY_qorvMailAddress, KEY_AclOpt, KEY_AclRuleEnable, KEY_AclRuleIp, KEY_AclRuleMask,
    KEY_BpcUserName, KEY_BpcPassword, KEY_BpcLoginServer, KEY_AlertIfAutoFails, KEY_SipProxyBindSec,
    KEY_SipProxyEnable, KEY_DynDdnsIsCustom, KEY_SessExp, KEY_SessRefreshReq, KEY_SessRefresher,
    KEY_PsIntervalRange, KEY_UsesPsPeriodically, KEY_CheckWanIpForOutbound, KEY_ProvisionServer,
    KEY_qorvPrefix, KEY_InitUnreg, KEY_qorvRegPppoe, KEY_qorvPppoeServer, KEY_qorvPppoeServerPort,
    KEY_qorvNumber, KEY_qorvPassword, KEY_SipT1Value, KEY_StopService, KEY_SipTryingTimeoutSec,
    KEY_IpsecVoipTunnel, KEY_UsesNotifyVoipCaller, KEY_UsesHookFlashEvent, KEY_UsesHttp,
    KEY_UsesTelnet, KEY_VoipPrefix, KEY_PsPacketFormat, KEY_DefaultCallRoute, KEY_EnableCodec,
    KEY_qorvQryTimeout, KEY_FxoDialType, KEY_PulseDialMarkSpaceRatio, KEY_InvUrlNeedPhone,
    KEY_IpsecLoaclId, KEY_IpsecRemoteId, KEY_MaxExternalCall, KEY_RequirePrack, KEY_UsesSipPAssert,
    KEY_SipPrivacyType, KEY_Sip183RecvType, KEY_UsesCompactForm, KEY_UsesHoldMusic,
    KEY_UsesPoundKey, KEY_SipRetryAfterValue, KEY_UsesDnsSrv, KEY_UsesDnsSrvAutoPrefix,
    KEY_DnsSrvFallbackSec,
};

TEST_F(KeyTableTest, CensusOfTheBuiltinTable)
{
    // The built-in table, KEY_COUNT and the id list must agree on 699 keys, and their values must
    // fill 40784 bytes.
    ASSERT_EQ(g_builtinKeyCount, 699);
    ASSERT_EQ(KEY_COUNT, 699);
    EXPECT_EQ(g_keyValueAreaSize, 40784);

    std::map<int, int> byType, byCount, byCategory, byPage;
    std::map<uint32_t, int> byMask;
    int ranged = 0, noUnitText = 0;
    std::set<std::string> names;
    // Maps count each column's values, so one pass gives the whole census. Rows are checked one by
    // one inside it for names, message ids, pages, defaults, ranges and masks.
    for (int i = 0; i < g_builtinKeyCount; i++) {
        const KeyInfoRow& r = g_builtinKeyTable[i];
        SCOPED_TRACE(r.name);
        // Each key's id equals its row index, which lets every other test write
        // g_builtinKeyTable[id].
        EXPECT_EQ(r.id, i);
        byType[r.type]++;
        byCount[r.count]++;
        byCategory[r.category]++;
        byPage[r.page]++;
        byMask[r.portMask]++;
        ranged += r.hasRange ? 1 : 0;
        // Counts rows whose unit message id is 281.
        noUnitText += r.unitMsg == 281 ? 1 : 0;
        names.insert(r.name);
        EXPECT_GE(strlen(r.name), 1u);
        EXPECT_LE(strlen(r.name), 25u);
        // Label and unit ids are rows of the general message table, or -1.
        EXPECT_TRUE(r.labelMsg == -1 || (r.labelMsg >= 0 && r.labelMsg < 1088));
        EXPECT_TRUE(r.unitMsg == -1 || (r.unitMsg >= 0 && r.unitMsg < 1088));
        EXPECT_GE(r.page, 0);
        EXPECT_LE(r.page, 75);
        if (r.type == KEYTYPE_PASS) {
            // Every PASS key starts empty.
            EXPECT_STREQ(r.defaultText, "");
        }
        if (r.type == KEYTYPE_STR || r.type == KEYTYPE_PASS) {
            // ASSERT, because the length check below and the kept-category test read these default
            // texts directly. Each STR or PASS default must fit its element, and elements stay
            // within 255 bytes.
            ASSERT_NE(r.defaultText, nullptr);
            EXPECT_LE((int)strlen(r.defaultText), r.elemSize);
            EXPECT_LE(r.elemSize, 255);
        }
        if (r.type == KEYTYPE_BOOL) {
            // A BOOL default is 0 or 1, matching what SetBool stores.
            EXPECT_TRUE(r.defaultInt == 0 || r.defaultInt == 1);
        }
        // Every key's table default passes its own range, except the UDT frequencies, whose
        // zero default means "no tone".
        if (r.hasRange && (r.type == KEYTYPE_INT) && i != KEY_TrunkUdtLowFrequency) {
            EXPECT_TRUE(r.minValue <= r.defaultInt && r.defaultInt <= r.maxValue);
        }
        // A port mask makes sense only with whole-count or per-port elements.
        if (r.portMask != 0) {
            EXPECT_TRUE(r.count == 1 || r.count == 32 || (r.portMask & PORTMASK_WHOLE_COUNT));
        }
    }
    // All 699 names are distinct, so a name identifies exactly one key.
    EXPECT_EQ(names.size(), 699u);

    // 313 + 193 + 170 + 23 = 699: every row has one of the four value types, and none is RAW.
    EXPECT_EQ(byType, (std::map<int, int>{{KEYTYPE_INT, 313}, {KEYTYPE_STR, 193}, {KEYTYPE_BOOL, 170},
                                         {KEYTYPE_PASS, 23}}));
    // 551 single-element and 44 32-element keys, with the remaining 104 spread over the other
    // counts listed next.
    EXPECT_EQ(byCount[1], 551);
    EXPECT_EQ(byCount[32], 44);
    std::set<int> counts;
    for (const auto& c : byCount)
        counts.insert(c.first);
    // The exact set of element counts in use. A count placeholder left unresolved would show up
    // here as an extra value.
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5, 8, 10, 12, 16, 30, 32, 60, 100, 120}));
    EXPECT_EQ(ranged, 172);
    EXPECT_EQ(noUnitText, 189);

    // The 52 per-category totals sum to 699.
    const int perCategory[52] = {32, 64, 59, 4, 49, 1, 4, 12, 39, 24, 18, 6, 5, 10, 1, 1, 20, 3,
                                 14, 4, 10, 15, 4, 10, 16, 6, 5, 4, 9, 2, 7, 66, 16, 25, 8, 10, 7,
                                 14, 17, 5, 1, 14, 8, 4, 4, 7, 7, 4, 12, 4, 3, 5};
    for (int c = 0; c < 52; c++) {
        // byCategory[c] inserts a zero entry for a missing category. After this loop the map holds
        // at least 0 to 51, so the size check of 52 shows no row uses a category outside that
        // range.
        EXPECT_EQ(byCategory[c], perCategory[c]) << "category " << c;
    }
    EXPECT_EQ(byCategory.size(), 52u);
    EXPECT_EQ(byPage.size(), 76u);  // every page 0..75 holds keys

    // 574 + 38 + 24 + 20 + 13 + 12 + 12 + 3 + 3 = 699, so every row has one of these nine masks.
    EXPECT_EQ(byMask, (std::map<uint32_t, int>{{0x0, 574}, {0x3, 38}, {0x4, 24}, {0x2, 20}, {0x7, 13},
                                              {0x1, 12}, {0x6, 12}, {0x1006, 3}, {0x1002, 3}}));
}

TEST_F(KeyTableTest, ListedRowsColumnByColumn)
{
    for (const ListedRow& e : kListedRows) {
        const KeyInfoRow& r = g_builtinKeyTable[e.id];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.count, e.count);
        EXPECT_EQ(r.type, e.type);
        EXPECT_EQ(r.elemSize, e.size);
        EXPECT_EQ(r.width, e.width);
        // A null expected text means the default integer is compared instead, except for
        // KEY_PasswordSeed, whose value is bounded to 0 to 99 further down.
        if (e.defaultText != nullptr) {
            EXPECT_STREQ(r.defaultText, e.defaultText);
        } else if (e.id != KEY_PasswordSeed) {
            EXPECT_EQ(r.defaultInt, e.defaultInt);
        }
        EXPECT_EQ(r.hasRange, e.hasRange);
        // Bounds are compared only where a range exists; elsewhere their values are not part of
        // the contract.
        if (e.hasRange) {
            EXPECT_EQ(r.minValue, e.minValue);
            EXPECT_EQ(r.maxValue, e.maxValue);
        }
        EXPECT_EQ(r.labelMsg, e.label);
        EXPECT_EQ(r.unitMsg, e.unit);
        EXPECT_EQ(r.page, e.page);
        EXPECT_EQ(r.category, e.category);
        EXPECT_EQ(r.portMask, e.mask);
    }
    // Defaults chosen for this program where the listing leaves them open.
    EXPECT_STREQ(g_builtinKeyTable[KEY_Dns].defaultText, "168.95.1.1");
    EXPECT_GE(g_builtinKeyTable[KEY_PasswordSeed].defaultInt, 0);
    EXPECT_LE(g_builtinKeyTable[KEY_PasswordSeed].defaultInt, 99);
}

TEST_F(KeyTableTest, PortMasksFollowTheCommandTree)
{
    // Every port key carries a non-zero mask, and every plain-tree key a zero mask. A key in
    // neither list is not constrained here.
    for (int id : kPortKeys) {
        EXPECT_NE(g_builtinKeyTable[id].portMask, 0u) << g_builtinKeyTable[id].name;
    }
    for (int id : kPlainTreeKeys) {
        EXPECT_EQ(g_builtinKeyTable[id].portMask, 0u) << g_builtinKeyTable[id].name;
    }
}

// Keys that a new store leaves at zero: only these have a non-zero table default.
TEST_F(KeyTableTest, KeptCategoriesHoldOnlyTheKnownDefaults)
{
    // The kept categories are 8, 18, 46, 48, 49 and 51. Within them, the search collects each key
    // whose default is a non-empty text or a non-zero integer, and the result must match the
    // twelve listed keys exactly.
    const std::set<int> kept = {8, 18, 46, 48, 49, 51};
    const std::set<int> expected = {KEY_PingTestPacketSize, KEY_DtUnitTime, KEY_CptToneDetect,
                                    KEY_UsesSlsTunnel, KEY_Extension2Net, KEY_PhoneNumber2Net,
                                    KEY_RtpRelayStartPort, KEY_MaxRelayCount, KEY_PptpPeerNetworkIp,
                                    KEY_PptpNetmask, KEY_VoipOverPptp, KEY_SysLogServerPort};
    std::set<int> found;
    for (int i = 0; i < g_builtinKeyCount; i++) {
        const KeyInfoRow& r = g_builtinKeyTable[i];
        if (!kept.count(r.category))
            continue;
        bool text = r.type == KEYTYPE_STR || r.type == KEYTYPE_PASS;
        // defaultText[0] is read without a null check because the census asserts that every STR
        // and PASS row has a non-null default.
        if ((text && r.defaultText[0] != '\0') || (!text && r.defaultInt != 0))
            found.insert(i);
    }
    EXPECT_EQ(found, expected);
    // Zero lies outside this key's range, so reads of a new store still give its default.
    EXPECT_FALSE(KeyTable_InRange(KEY_SysLogServerPort, 0));
}

TEST_F(KeyTableTest, ValidationFillsSizesWidthsAndOffsets)
{
    // Checks what validation fills in. INT and BOOL elements are 4 bytes, every width is at least
    // 1, and totalBytes is count × elemSize. valueOffset is the running sum of the earlier totals,
    // and the last sum equals g_keyValueAreaSize.
    EXPECT_TRUE(KeyTable_IsReady());
    int32_t offset = 0;
    for (int i = 0; i < g_keyCount; i++) {
        const KeyInfoRow& r = g_keyTable[i];
        if (r.type == KEYTYPE_INT || r.type == KEYTYPE_BOOL) {
            EXPECT_EQ(r.elemSize, 4) << r.name;
        }
        EXPECT_GE(r.width, 1) << r.name;
        EXPECT_EQ(r.totalBytes, r.count * r.elemSize) << r.name;
        EXPECT_EQ(r.valueOffset, offset) << r.name;
        offset += r.totalBytes;
    }
    EXPECT_EQ(offset, g_keyValueAreaSize);
    EXPECT_EQ(KeyTable_Width(KEY_Codec), 6);         // INT row holding 0
    EXPECT_EQ(KeyTable_Width(KEY_UsesDhcp), 4);      // BOOL: the element size
    EXPECT_EQ(KeyTable_Width(KEY_DdnsServer), 40);   // explicit width kept
    EXPECT_EQ(KeyTable_Width(KEY_CgiCmdReloadTime), 3);
}

// A small table to install from outside.
struct SmallTable {
    // Three zeroed rows with two elements each. Only row 1 is STR, with 10-byte elements. The INT
    // rows leave elemSize at 0 for validation to fill in, and names point to string literals, so
    // they outlive the struct.
    KeyInfoRow rows[3];
    SmallTable()
    {
        memset(rows, 0, sizeof(rows));
        const char* names[3] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; i++) {
            rows[i].count = 2;
            rows[i].name = names[i];
            rows[i].id = i;
            rows[i].type = KEYTYPE_INT;
            // An empty default text, so no row carries a null default.
            rows[i].defaultText = "";
        }
        rows[1].type = KEYTYPE_STR;
        rows[1].elemSize = 10;
    }
};

TEST_F(KeyTableTest, InvalidRowStillCompletesTheRowsAfterIt)
{
    SmallTable t;
    // Row 0 claims id 7 at index 0, which makes the table invalid.
    t.rows[0].id = 7;
    EXPECT_FALSE(KeyTable_Set(t.rows, 3));
    EXPECT_FALSE(KeyTable_IsReady());
    // Validation still completes later rows. Row 2 gets elemSize 4, width 6 and 8 total bytes.
    EXPECT_EQ(t.rows[2].elemSize, 4);
    EXPECT_EQ(t.rows[2].width, 6);
    EXPECT_EQ(t.rows[2].totalBytes, 8);
    // Offsets follow from the totals. Row 0 has 2 × 4 = 8 bytes, so row 1 starts at 8. Row 1 has 2
    // × 10 = 20 bytes, so row 2 starts at 28. The area ends at 36.
    EXPECT_EQ(t.rows[1].valueOffset, 8);
    EXPECT_EQ(t.rows[2].valueOffset, 28);
    EXPECT_EQ(g_keyValueAreaSize, 36);
}

TEST_F(KeyTableTest, TablesThatFailValidation)
{
    // Each case starts from a fresh SmallTable and spoils one thing. KEYCOUNT_FXS_PORTS is a count
    // placeholder that must be resolved before validation. 16 × 1024 × 1024 is 16777216 bytes, and
    // 0x10000 × 0x10000 is 2^32, which would wrap to 0 in 32-bit arithmetic.
    struct Case {
        const char* what;
        void (*spoil)(SmallTable&);
    } cases[] = {
        {"STR row without element size", [](SmallTable& t) { t.rows[1].elemSize = 0; }},
        {"count 0", [](SmallTable& t) { t.rows[0].count = 0; }},
        {"count placeholder", [](SmallTable& t) { t.rows[2].count = KEYCOUNT_FXS_PORTS; }},
        {"INT element of 2 bytes", [](SmallTable& t) { t.rows[0].elemSize = 2; }},
        {"BOOL element of 8 bytes", [](SmallTable& t) { t.rows[2].type = KEYTYPE_BOOL; t.rows[2].elemSize = 8; }},
        {"empty name", [](SmallTable& t) { t.rows[0].name = ""; }},
        {"null name", [](SmallTable& t) { t.rows[0].name = nullptr; }},
        {"name of 26 characters", [](SmallTable& t) { t.rows[0].name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; }},
        // 16 MiB exactly is already too big; the product is taken in 64 bits.
        {"key of 16 MiB", [](SmallTable& t) { t.rows[1].elemSize = 16; t.rows[1].count = 1024 * 1024; }},
        {"count x size beyond 32 bits", [](SmallTable& t) { t.rows[1].elemSize = 0x10000; t.rows[1].count = 0x10000; }},
        {"value area of 16 MiB", [](SmallTable& t) {
             // 255 × 65000 = 16575000 bytes is under 16 MiB on its own. Row 2's 200000 × 4 =
             // 800000 and row 0's 8 bytes bring the area to 17375008.
             t.rows[1].elemSize = 255; t.rows[1].count = 65000; t.rows[2].count = 200000; }},
    };
    for (const Case& c : cases) {
        SmallTable t;
        c.spoil(t);
        EXPECT_FALSE(KeyTable_Set(t.rows, 3)) << c.what;
        EXPECT_FALSE(KeyTable_IsReady()) << c.what;
        // Even after a refusal, the recorded area size never exceeds KEY_SIZE_LIMIT, so no
        // overflowed sum is left behind.
        EXPECT_LE(g_keyValueAreaSize, KEY_SIZE_LIMIT) << c.what;
    }
    SmallTable good;
    // 25 characters is the longest accepted name; 26 was refused above.
    good.rows[0].name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters are fine
    EXPECT_TRUE(KeyTable_Set(good.rows, 3));
}

TEST_F(KeyTableTest, SetRefusesNoRowsAndKeepsTheCurrentTable)
{
    // A null row pointer or a zero count is refused before anything changes, so the built-in table
    // stays installed and ready.
    EXPECT_FALSE(KeyTable_Set(nullptr, 3));
    SmallTable t;
    EXPECT_FALSE(KeyTable_Set(t.rows, 0));
    EXPECT_EQ(g_keyTable, g_builtinKeyTable);
    EXPECT_EQ(g_keyCount, 699);
    EXPECT_TRUE(KeyTable_IsReady());
}

TEST_F(KeyTableTest, InitOnceSetAlwaysRecomputes)
{
    SmallTable t;
    // Set validates and installs the stack rows. Changing a count afterwards does nothing until
    // something recomputes.
    ASSERT_TRUE(KeyTable_Set(t.rows, 3));
    t.rows[0].count = 5;
    EXPECT_TRUE(KeyTable_Init());  // ready: nothing recomputed
    EXPECT_EQ(t.rows[0].totalBytes, 8);
    EXPECT_TRUE(KeyTable_Set(t.rows, 3));
    // Set recomputes unconditionally: 5 elements × 4 bytes = 20.
    EXPECT_EQ(t.rows[0].totalBytes, 20);
    EXPECT_TRUE(KeyTable_Reinit());
    // Reinit recomputes the installed rows even though the table is ready: 20 + 2 × 10 + 2 × 4 =
    // 48.
    EXPECT_EQ(g_keyValueAreaSize, 48);
}

TEST_F(KeyTableTest, ResolveCountsReplacesPlaceholdersOnly)
{
    KeyInfoRow rows[5];
    memset(rows, 0, sizeof(rows));
    const int before[5] = {KEYCOUNT_ALL_PORTS, KEYCOUNT_FXS_PORTS, KEYCOUNT_FXO_PORTS,
                           KEYCOUNT_THIRD_PORTS, 7};
    for (int i = 0; i < 5; i++)
        rows[i].count = before[i];
    // The arguments are 4 FXS ports, 2 FXO ports and 0 third ports. The all-ports placeholder
    // becomes 4 + 2 + 0 = 6, each other placeholder becomes its own count, and the literal 7 is
    // left alone.
    KeyTable_ResolveCounts(rows, 5, 4, 2, 0);
    const int after[5] = {6, 4, 2, 0, 7};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(rows[i].count, after[i]);
    }
}

TEST_F(KeyTableTest, IdChecksAndSingleFields)
{
    // Valid ids run from 0 to 698, and Page answers -1 for any id outside them.
    EXPECT_TRUE(KeyTable_IsValidKey(0));
    EXPECT_TRUE(KeyTable_IsValidKey(698));
    EXPECT_FALSE(KeyTable_IsValidKey(699));
    EXPECT_FALSE(KeyTable_IsValidKey(-1));
    EXPECT_EQ(KeyTable_Page(699), -1);
    EXPECT_EQ(KeyTable_Page(-1), -1);
    EXPECT_EQ(KeyTable_Page(KEY_ListenPort), 45);
    // Element indices run from 0 to count - 1, which is 0 to 31 for a 32-element key.
    EXPECT_TRUE(KeyTable_IsValidIndex(KEY_Extension, 31));
    EXPECT_FALSE(KeyTable_IsValidIndex(KEY_Extension, 32));
    EXPECT_FALSE(KeyTable_IsValidIndex(KEY_Extension, -1));
    EXPECT_STREQ(KeyTable_DefaultString(KEY_Ip), "192.168.1.2");
    EXPECT_EQ(KeyTable_DefaultInt(KEY_ListenPort), 5060);
    EXPECT_EQ(KeyTable_DefaultBool(KEY_UsesDhcp), 1);
    // Range bounds are inclusive: 32 is the maximum of KEY_ExtensionCount, and -3 is below
    // KEY_OutputVolume's minimum of -2.
    EXPECT_TRUE(KeyTable_InRange(KEY_ExtensionCount, 32));
    EXPECT_FALSE(KeyTable_InRange(KEY_ExtensionCount, 33));
    EXPECT_FALSE(KeyTable_InRange(KEY_OutputVolume, -3));
    EXPECT_TRUE(KeyTable_InRange(KEY_Codec, 12345));  // no range
}

}  // namespace
