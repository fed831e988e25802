// The built-in general message table and the country calling codes with their names.
// The English column is the device's own wording, kept byte for byte (trailing blanks, "%%" and
// printf-like rows included): every template carries these texts. The Chinese columns are still
// empty, so every language answers the English text.
#include "config/messages.h"

// The row's position is the message id, as the trailing numbers show, and each row holds one text
// per language column. Several texts occur under more than one id (for example "Time" at 56 and
// 90, "ms" at 187 and 285), so texts must be picked by id, not searched by wording. Rows 281, 550,
// 551 and 1024 are empty in every column. The rows with %s and %d expect matching printf-style
// arguments in the order written, and in row 396 "%%" prints as a single percent sign when the row
// is used as a format.
const MessageRow g_builtinMessages[MSG_BUILTIN_COUNT] = {
    {{"Unknown message", "", ""}}, // 0
    {{"System Settings", "", ""}}, // 1
    {{"Network Settings", "", ""}}, // 2
    {{"Status", "", ""}}, // 3
    {{"System Log", "", ""}}, // 4
    {{"Restart", "", ""}}, // 5
    {{"Options", "", ""}}, // 6
    {{"Basic Settings", "", ""}}, // 7
    {{"International Call Prefix Digit", "", ""}}, // 8
    {{"Country Code", "", ""}}, // 9
    {{"Area Code", "", ""}}, // 10
    {{"Gateway and SIP Prefix Number", "", ""}}, // 11
    {{"Dial Wait Timeout", "", ""}}, // 12
    {{"Inter Digits Timeout", "", ""}}, // 13
    {{"IP", "", ""}}, // 14
    {{"Subnet mask", "", ""}}, // 15
    {{"Default Gateway IP", "", ""}}, // 16
    {{"DHCP", "", ""}}, // 17
    {{"Domain Name Server", "", ""}}, // 18
    {{"Web UI Login ID", "", ""}}, // 19
    {{"Web UI / IVR Password", "", ""}}, // 20
    {{"Extensions", "", ""}}, // 21
    {{"Advanced Options", "", ""}}, // 22
    {{"English", "", ""}}, // 23
    {{"Traditional Chinese", "", ""}}, // 24
    {{"Language", "", ""}}, // 25
    {{"Following lines are available:", "", ""}}, // 26
    {{"I want to restart the system", "", ""}}, // 27
    {{"System Inquiry", "", ""}}, // 28
    {{"Description", "", ""}}, // 29
    {{"Silence Detection / Suppression", "", ""}}, // 30
    {{"Listening Volume", "", ""}}, // 31
    {{"New language selected", "", ""}}, // 32
    {{"Network Settings has changed, please remember to restart the system", "", ""}}, // 33
    {{"Error Log", "", ""}}, // 34
    {{"The field", "", ""}}, // 35
    {{"should be all digits without inter-spaces", "", ""}}, // 36
    {{"Web UI / IVR Language ", "", ""}}, // 37
    {{"Long Distance Call Prefix Digit", "", ""}}, // 38
    {{"Line", "", ""}}, // 39
    {{"Enable", "", ""}}, // 40
    {{"Backup system settings", "", ""}}, // 41
    {{"Restore Default Configurations", "", ""}}, // 42
    {{"Speaking Volume", "", ""}}, // 43
    {{"Internal Settings", "", ""}}, // 44
    {{"Accept", "", ""}}, // 45
    {{"Reset", "", ""}}, // 46
    {{"Phone Book Manager IP/Domain", "", ""}}, // 47
    {{"Administrator Name", "", ""}}, // 48
    {{"Administrator Password", "", ""}}, // 49
    {{"Up", "", ""}}, // 50
    {{"Down", "", ""}}, // 51
    {{"Function not available yet", "", ""}}, // 52
    {{"Please copy these settings for later [Restore system settings] usage", "", ""}}, // 53
    {{"Please copy those settings you got from [Backup system settings] to edit area below", "", ""}}, // 54
    {{"Type", "", ""}}, // 55
    {{"Time", "", ""}}, // 56
    {{"Event", "", ""}}, // 57
    {{"Initial connection response time", "", ""}}, // 58
    {{"Start time", "", ""}}, // 59
    {{"Passed time", "", ""}}, // 60
    {{"Reset System Settings", "", ""}}, // 61
    {{"Current Time", "", ""}}, // 62
    {{"Details", "", ""}}, // 63
    {{"Confirm Password", "", ""}}, // 64
    {{"Passwords not the same. Please Reenter Password", "", ""}}, // 65
    {{"Shutdown", "", ""}}, // 66
    {{"I want to shutdown the system", "", ""}}, // 67
    {{"I am sure of it", "", ""}}, // 68
    {{"System is restarting<P>It could take a few moments<P>Configuration is not possible for now", "", ""}}, // 69
    {{"System is shutting down...<P>", "", ""}}, // 70
    {{"Retry", "", ""}}, // 71
    {{"Register to Phone Book Manager", "", ""}}, // 72
    {{"Extension Delimiting Character", "", ""}}, // 73
    {{"Speed Dial", "", ""}}, // 74
    {{"Code", "", ""}}, // 75
    {{"Phone Number", "", ""}}, // 76
    {{"Port", "", ""}}, // 77
    {{"PPPoE", "", ""}}, // 78
    {{"NTP", "", ""}}, // 79
    {{"Local Time", "", ""}}, // 80
    {{"Gateway Time", "", ""}}, // 81
    {{"Year", "", ""}}, // 82
    {{"Month", "", ""}}, // 83
    {{"Day", "", ""}}, // 84
    {{"Hour", "", ""}}, // 85
    {{"Minute", "", ""}}, // 86
    {{"Second", "", ""}}, // 87
    {{"New Gateway Time", "", ""}}, // 88
    {{"Date", "", ""}}, // 89
    {{"Time", "", ""}}, // 90
    {{"Set Gateway-Time to Local-Time", "", ""}}, // 91
    {{"Set to Local-Time", "", ""}}, // 92
    {{"Update", "", ""}}, // 93
    {{"Got Gateway Current Time", "", ""}}, // 94
    {{"Operation Complete", "", ""}}, // 95
    {{"PPPoE Account", "", ""}}, // 96
    {{"PPPoE Password", "", ""}}, // 97
    {{"Please Reenter PPPoE Password", "", ""}}, // 98
    {{"NAT Public IP", "", ""}}, // 99
    {{"NAT IP/Domain", "", ""}}, // 100
    {{"Bandwidth", "", ""}}, // 101
    {{"International Leading Code, Zone Leading Code and Phone Number can not be left empty", "", ""}}, // 102
    {{"Gateway Name for Phone Book Manager", "", ""}}, // 103
    {{"Gatekeeper Password", "", ""}}, // 104
    {{"PPPoE Passwords not the same. Please Reenter Password", "", ""}}, // 105
    {{"Gatekeeper Passwords not the same. Please Reenter Password", "", ""}}, // 106
    {{"New Configuration accepted<BR>", "", ""}}, // 107
    {{"New Configuration rejected<BR>", "", ""}}, // 108
    {{"Value of %s [%d] should be between %d and %d", "", ""}}, // 109
    {{"%s is not confirmed", "", ""}}, // 110
    {{"%s [%s] must contains only digits", "", ""}}, // 111
    {{"Insufficient fields", "", ""}}, // 112
    {{"FXS Group Hunting / Ring Priority", "", ""}}, // 113
    {{"FXS Group", "", ""}}, // 114
    {{"Page Not Found[%s]", "", ""}}, // 115
    {{"Synchronize with Local-Time", "", ""}}, // 116
    {{"Incorrect", "", ""}}, // 117
    {{"Please Identify yourself", "", ""}}, // 118
    {{"Identification failed", "", ""}}, // 119
    {{"Access Denied", "", ""}}, // 120
    {{"Save Settings", "", ""}}, // 121
    {{"This feature is not available on Microsoft Windows", "", ""}}, // 122
    {{"%s [%s] must be four integer (from 0 to 255) delimited with '.'", "", ""}}, // 123
    {{"%s [%s] must be filled out", "", ""}}, // 124
    {{"%s [%s] must be four integer (from 0 to 255) delimited with '.'. Multiple IPs must be unique.", "", ""}}, // 125
    {{"Save all configurations.<BR>", "", ""}}, // 126
    {{"Restart the Gateway right away. All calls will be DROPPED when Restart.<BR>", "", ""}}, // 127
    {{"To Save Current Settings, ", "", ""}}, // 128
    {{"Debug", "", ""}}, // 129
    {{"Notice: Once the network settings changed, You may be no longer connected to Gateway.<BR>Please be sure you are connecting to the new IP.<BR>If you do not use fixed IP, please find out the new IP with IVR.", "", ""}}, // 130
    {{"Static IP", "", ""}}, // 131
    {{"Update Network Settings", "", ""}}, // 132
    {{"Save All Current Settings", "", ""}}, // 133
    {{"Network Settings changing", "", ""}}, // 134
    {{"Network Settings is changing...<BR>IP would be assigned by %s.<BR>Please query new IP with IVR or Gatekeeper.", "", ""}}, // 135
    {{"Network Settings is changing...<BR>Please wait a while before reconnect.", "", ""}}, // 136
    {{"Reconnect", "", ""}}, // 137
    {{"Simplified Chinese", "", ""}}, // 138
    {{"Settings Saved<BR>", "", ""}}, // 139
    {{"Saving Settings Failed<BR>", "", ""}}, // 140
    {{"Something Changed", "", ""}}, // 141
    {{"Listen Port UDP", "", ""}}, // 142
    {{"TCP Port Base", "", ""}}, // 143
    {{"RTP Starting Port UDP", "", ""}}, // 144
    {{"Phone Book Manager Server Listen Port", "", ""}}, // 145
    {{"TTL (Expire time: mins)", "", ""}}, // 146
    {{"Echo Cancellation", "", ""}}, // 147
    {{"Codec", "", ""}}, // 148
    {{"Frame Count Per Packet", "", ""}}, // 149
    {{"Jitter Buffer", "", ""}}, // 150
    {{"RTCP Time Interval", "", ""}}, // 151
    {{"Approximate Bandwidth Required (kbps)", "", ""}}, // 152
    {{"Trunk User ID(4 digits)", "", ""}}, // 153
    {{"Trunk User Password(6 digits)", "", ""}}, // 154
    {{"Trunk Forbidden Prefixes", "", ""}}, // 155
    {{"Trunk Allowed Prefixes", "", ""}}, // 156
    {{"Trunk CPT Low Frequency", "", ""}}, // 157
    {{"Trunk CPT High Frequency", "", ""}}, // 158
    {{"Trunk CPT T_ON_1", "", ""}}, // 159
    {{"Trunk CPT T_OFF_1", "", ""}}, // 160
    {{"Trunk CPT T_ON_2", "", ""}}, // 161
    {{"Trunk CPT T_OFF_2", "", ""}}, // 162
    {{"Trunk Management", "", ""}}, // 163
    {{"Trunk Accounts Settings", "", ""}}, // 164
    {{"Trunk Forbidden Numbers Settings", "", ""}}, // 165
    {{"FXO CPT / Cadence Settings", "", ""}}, // 166
    {{"Dial Tone", "", ""}}, // 167
    {{"Congestion Tone", "", ""}}, // 168
    {{"Busy Tone", "", ""}}, // 169
    {{"Ring-Back Tone", "", ""}}, // 170
    {{"Fast Start", "", ""}}, // 171
    {{"H.245 Tunneling", "", ""}}, // 172
    {{"Trunk Allowed Numbers Settings", "", ""}}, // 173
    {{"Accounts Settings", "", ""}}, // 174
    {{"Forbidden Prefixes Settings", "", ""}}, // 175
    {{"CPT / Cadence Settings", "", ""}}, // 176
    {{"Allowed Prefixes Settings", "", ""}}, // 177
    {{"User ID<BR>(4 digits)", "", ""}}, // 178
    {{"User Password<BR>(6 digits)", "", ""}}, // 179
    {{"Prefix<BR>(10 digits)", "", ""}}, // 180
    {{"FAX", "", ""}}, // 181
    {{"# %d User [%s] must be %d digits", "", ""}}, // 182
    {{"# %d Password [%s] must be %d digits", "", ""}}, // 183
    {{"# %d User and Password must be both entered", "", ""}}, // 184
    {{"Low Frequency", "", ""}}, // 185
    {{"High Frequency", "", ""}}, // 186
    {{"ms", "", ""}}, // 187
    {{"Trunk CPT Settings Changed", "", ""}}, // 188
    {{"# %d Trunk User ID [%s] is the same as # %d [%s]<BR>", "", ""}}, // 189
    {{"# %d Speed Dials Code [%s] is the same as # %d [%s]<BR>", "", ""}}, // 190
    {{"Enable Polarity Reverse", "", ""}}, // 191
    {{"Extension Number", "", ""}}, // 192
    {{"Go Bottom", "", ""}}, // 193
    {{"Default", "", ""}}, // 194
    {{"FAX Prefix", "", ""}}, // 195
    {{"Extension Count", "", ""}}, // 196
    {{"Dial-Out Prefix", "", ""}}, // 197
    {{"Routing Country Code", "", ""}}, // 198
    {{"Routing Zone Code", "", ""}}, // 199
    {{"Routing Section Code", "", ""}}, // 200
    {{"Routing IP", "", ""}}, // 201
    {{"Routing Port", "", ""}}, // 202
    {{"Source Phone", "", ""}}, // 203
    {{"Destination Phone", "", ""}}, // 204
    {{"Translation Enabled", "", ""}}, // 205
    {{"Phone Book Name", "", ""}}, // 206
    {{"Phone Book Alias", "", ""}}, // 207
    {{"Phone Book Ip", "", ""}}, // 208
    {{"Phone Book Port", "", ""}}, // 209
    {{"Time Zone", "", ""}}, // 210
    {{"# %d Speed Dial Code [%s] is the same as # %d [%s]<BR>", "", ""}}, // 211
    {{"Phone Book", "", ""}}, // 212
    {{"Name", "", ""}}, // 213
    {{"Translation Table", "", ""}}, // 214
    {{"Routing Table", "", ""}}, // 215
    {{"# %d Phone Book Name [%s] is the same as # %d [%s]<BR>", "", ""}}, // 216
    {{"Yes", "", ""}}, // 217
    {{"No", "", ""}}, // 218
    {{"# %d Source Phone [%s] is the same as # %d [%s]<BR>", "", ""}}, // 219
    {{"Section Code", "", ""}}, // 220
    {{"Fields with * are required.", "", ""}}, // 221
    {{"Synchroize with Time Servers", "", ""}}, // 222
    {{"Time Server", "", ""}}, // 223
    {{"Time Server Page", "", ""}}, // 224
    {{"Time Zone Page", "", ""}}, // 225
    {{"Synchronization with Time-Servers failed!", "", ""}}, // 226
    {{"Info", "", ""}}, // 227
    {{"PIN Code", "", ""}}, // 228
    {{"Transit In Call Control", "", ""}}, // 229
    {{"Privileges", "", ""}}, // 230
    {{"None", "", ""}}, // 231
    {{"Local", "", ""}}, // 232
    {{"Long Distance", "", ""}}, // 233
    {{"International", "", ""}}, // 234
    {{"Transit Call Control", "", ""}}, // 235
    {{"# %d PIN [%s] is the same as # %d [%s]<BR>", "", ""}}, // 236
    {{"System Mode", "", ""}}, // 237
    {{"Basic Mode", "", ""}}, // 238
    {{"Advanced Mode", "", ""}}, // 239
    {{"Sorry, the Gateway is currently in Advanced Mode.<BR>Please ensure it leave Advanced Modef before retry.<BR>", "", ""}}, // 240
    {{"Advanced Mode would halt every operation of the Gateway, are you sure?<BR>", "", ""}}, // 241
    {{"Try later", "", ""}}, // 242
    {{"Login", "", ""}}, // 243
    {{"The Gateway is already in Advanced Mode.<BR>", "", ""}}, // 244
    {{"This Page is available only in Advanced Mode.<BR>", "", ""}}, // 245
    {{"Enable New Settings", "", ""}}, // 246
    {{"Sorry, System is switched to Basic Mode.<BR>This function is not availabe anymore.<BR>", "", ""}}, // 247
    {{"Sorry, the Gateway is not ready yet.<BR>Please wait a moment before retry.", "", ""}}, // 248
    {{"Synchronization Port (0 to disable)", "", ""}}, // 249
    {{"Please be sure your IP is correct.", "", ""}}, // 250
    {{"ISDN Type", "", ""}}, // 251
    {{"ISDN Role", "", ""}}, // 252
    {{"Clock", "", ""}}, // 253
    {{"Overlapping DTMF", "", ""}}, // 254
    {{"Gateway ID Writer", "", ""}}, // 255
    {{"Extension First Number", "", ""}}, // 256
    {{"Quiet", "", ""}}, // 257
    {{"Loud", "", ""}}, // 258
    {{"more", "", ""}}, // 259
    {{"less", "", ""}}, // 260
    {{"Default", "", ""}}, // 261
    {{"Transit Out Call Control", "", ""}}, // 262
    {{"Hot Line No.", "", ""}}, // 263
    {{"Silence Detection Threshold", "", ""}}, // 264
    {{"Drop Silent Call Timeout", "", ""}}, // 265
    {{"ISDN ID", "", ""}}, // 266
    {{"All settings will take effect only after Gateway is restarted.<BR>Please save all settings before restart the system.<BR><BR>", "", ""}}, // 267
    {{"Hot Line", "", ""}}, // 268
    {{"Call Out Restriction Numbers", "", ""}}, // 269
    {{"Call Out Restriction Type", "", ""}}, // 270
    {{"Call Out Restriction", "", ""}}, // 271
    {{"Not Restricted", "", ""}}, // 272
    {{"Allowed", "", ""}}, // 273
    {{"Forbidden", "", ""}}, // 274
    {{"# %d Call Out Restriction Numbers [%s] is the same as # %d [%s]<BR>", "", ""}}, // 275
    {{"Back", "", ""}}, // 276
    {{"Shutdown the Gateway right away.<BR>", "", ""}}, // 277
    {{"Operation Canceled", "", ""}}, // 278
    {{"Web UI auto logout", "", ""}}, // 279
    {{"s", "", ""}}, // 280
    {{"", "", ""}}, // 281
    {{"mins", "", ""}}, // 282
    {{"Hz", "", ""}}, // 283
    {{"db", "", ""}}, // 284
    {{"ms", "", ""}}, // 285
    {{"bytes", "", ""}}, // 286
    {{"Logout", "", ""}}, // 287
    {{"From", "", ""}}, // 288
    {{"To", "", ""}}, // 289
    {{"Move", "", ""}}, // 290
    {{"Login Failed!", "", ""}}, // 291
    {{"# %d PIN-Code[%s] Length Must Be Between %d and %d", "", ""}}, // 292
    {{"FAX Codec", "", ""}}, // 293
    {{"FAX Frame Count Per Packet", "", ""}}, // 294
    {{"FAX Jitter Buffer", "", ""}}, // 295
    {{"Line Number", "", ""}}, // 296
    {{"Software Upgrade", "", ""}}, // 297
    {{"Clear Greeting", "", ""}}, // 298
    {{"Clear Greeting Successed", "", ""}}, // 299
    {{"Directory", "", ""}}, // 300
    {{"Current Software Version No. [%s]", "", ""}}, // 301
    {{"Long Distance Control Table", "", ""}}, // 302
    {{"Long Distance Exception Table", "", ""}}, // 303
    {{"# %d %s [%s] is the same as # %d [%s]<BR>", "", ""}}, // 304
    {{"Long Distance Control Code", "", ""}}, // 305
    {{"Long Distance Exception Code", "", ""}}, // 306
    {{"Extension Number Can Not Start With Zero", "", ""}}, // 307
    {{"Extension Number[%s] Too Long", "", ""}}, // 308
    {{"General Settings", "", ""}}, // 309
    {{"Trunk Settings", "", ""}}, // 310
    {{"Operator", "", ""}}, // 311
    {{"Phone", "", ""}}, // 312
    {{"Mode", "", ""}}, // 313
    {{"%s [%s] must contains only DTMF", "", ""}}, // 314
    {{"Enable Phone Book Manager Server", "", ""}}, // 315
    {{"Voice", "", ""}}, // 316
    {{"FAX", "", ""}}, // 317
    {{"ISDN Trunk Prefix", "", ""}}, // 318
    {{"If New Settings are not enabled, the Gateway would not re-enter Basic Mode and not all functions would be available.", "", ""}}, // 319
    {{"Serial Number", "", ""}}, // 320
    {{"New ID", "", ""}}, // 321
    {{"New Phone Number", "", ""}}, // 322
    {{"Initial operation", "", ""}}, // 323
    {{"Software Upgrading", "", ""}}, // 324
    {{"Software upgrade completed", "", ""}}, // 325
    {{"Operation Failed", "", ""}}, // 326
    {{"Upgrade Failed", "", ""}}, // 327
    {{"Take Time:", "", ""}}, // 328
    {{"ID Writer", "", ""}}, // 329
    {{"Back Login", "", ""}}, // 330
    {{"System Restarting", "", ""}}, // 331
    {{"Error Number :", "", ""}}, // 332
    {{"Value of %s [%d] must be more than %dHz", "", ""}}, // 333
    {{"Use UDT(User Defined Tones)", "", ""}}, // 334
    {{"Disable", "", ""}}, // 335
    {{"Use CPT", "", ""}}, // 336
    {{"%s [%d] must be lower than %s [%d]", "", ""}}, // 337
    {{"Using CPT, %s [%d] must be away from %s [%d] for at least 40Hz", "", ""}}, // 338
    {{"Using UDT, %s [%d] must be away from %s [%d] for at least 80Hz", "", ""}}, // 339
    {{"Register to DDNS", "", ""}}, // 340
    {{"Server Address", "", ""}}, // 341
    {{"Hostname", "", ""}}, // 342
    {{"Password", "", ""}}, // 343
    {{"NAT / DDNS", "", ""}}, // 344
    {{"Range", "", ""}}, // 345
    {{"Behind NAT", "", ""}}, // 346
    {{"Telephony Settings", "", ""}}, // 347
    {{"Value of %s [%d] must be more than %d", "", ""}}, // 348
    {{"User location", "", ""}}, // 349
    {{"Phone number should be all digits", "", ""}}, // 350
    {{"Phone number can not be left empty", "", ""}}, // 351
    {{"Serial number error<BR>", "", ""}}, // 352
    {{"Save configuration...(take 2 seconds)", "", ""}}, // 353
    {{"must be more than 2 digits", "", ""}}, // 354
    {{"Upgrade Progress", "", ""}}, // 355
    {{"Current Operation", "", ""}}, // 356
    {{"System Restarted(About 40 seconds)", "", ""}}, // 357
    {{"Message", "", ""}}, // 358
    {{"Being processed", "", ""}}, // 359
    {{"Connecting", "", ""}}, // 360
    {{"File download", "", ""}}, // 361
    {{"Writing flash", "", ""}}, // 362
    {{"System restart", "", ""}}, // 363
    {{"IP address", "", ""}}, // 364
    {{"System Operation", "", ""}}, // 365
    {{"Downstream Bandwidth", "", ""}}, // 366
    {{"Upstream Bandwidth", "", ""}}, // 367
    {{"Gateway uses new settings", "", ""}}, // 368
    {{"QoS", "", ""}}, // 369
    {{"Be sure to save all settings before restart.<BR>", "", ""}}, // 370
    {{"%s [%s] can not inter-spaces", "", ""}}, // 371
    {{"CDR Settings", "", ""}}, // 372
    {{"Send record to CDR Server", "", ""}}, // 373
    {{"Use T.38", "", ""}}, // 374
    {{"CPT Auto Detect", "", ""}}, // 375
    {{"Detect Channel", "", ""}}, // 376
    {{"Total Time", "", ""}}, // 377
    {{"Dial Number", "", ""}}, // 378
    {{"Detect Time", "", ""}}, // 379
    {{"Verify", "", ""}}, // 380
    {{"Use CPT auto detect", "", ""}}, // 381
    {{"This function would halt every operation of the Gateway", "", ""}}, // 382
    {{"CPT auto detect is starting... ", "", ""}}, // 383
    {{"CPT detecting...", "", ""}}, // 384
    {{"Detect progress", "", ""}}, // 385
    {{"Detect again", "", ""}}, // 386
    {{"CPT detect failed", "", ""}}, // 387
    {{"Detection Value", "", ""}}, // 388
    {{"Settings Item", "", ""}}, // 389
    {{"System Error", "", ""}}, // 390
    {{"FXS Caller ID Generation", "", ""}}, // 391
    {{"Trunk Incoming Prompt Voice", "", ""}}, // 392
    {{"Default Greeting", "", ""}}, // 393
    {{"Custom Greeting", "", ""}}, // 394
    {{"WAN IP must be on different section with LAN IP", "", ""}}, // 395
    {{"%s [%s] must contains only DTMF or,'%%','?'", "", ""}}, // 396
    {{"Enable Support of SIP Proxy Server / Soft Switch", "", ""}}, // 397
    {{"Proxy Server IP / Domain", "", ""}}, // 398
    {{"Proxy Server Port", "", ""}}, // 399
    {{"User", "", ""}}, // 400
    {{"Password", "", ""}}, // 401
    {{"Settings has changed, please remember to restart the system", "", ""}}, // 402
    {{"Current WAN IP Address", "", ""}}, // 403
    {{"Please restart the system if you want use the function.", "", ""}}, // 404
    {{"Phone Book Manager Login Password", "", ""}}, // 405
    {{"TCP / UDP", "", ""}}, // 406
    {{"Proxy Server Realm", "", ""}}, // 407
    {{"Enable FXO / Trunk Extension Number", "", ""}}, // 408
    {{"Line %d Extension [%s] is the same as Line %d Extension [%s]<BR>", "", ""}}, // 409
    {{"Representative Number", "", ""}}, // 410
    {{"Wireless Network Settings", "", ""}}, // 411
    {{"Advanced Settings", "", ""}}, // 412
    {{"Security Settings", "", ""}}, // 413
    {{"Use Wireless LAN Interface", "", ""}}, // 414
    {{"SSID", "", ""}}, // 415
    {{"Channel", "", ""}}, // 416
    {{"Authentication Type", "", ""}}, // 417
    {{"Data Rate", "", ""}}, // 418
    {{"Use Broadcast SSID", "", ""}}, // 419
    {{"Access Control", "", ""}}, // 420
    {{"WDS Settings", "", ""}}, // 421
    {{"Encryption", "", ""}}, // 422
    {{"Use 802.1x Authentication", "", ""}}, // 423
    {{"WPA Authentication Mode", "", ""}}, // 424
    {{"Key Length", "", ""}}, // 425
    {{"Key Format", "", ""}}, // 426
    {{"%s %s #%d should be %d characters.", "", ""}}, // 427
    {{"Default Key", "", ""}}, // 428
    {{"MAC", "", ""}}, // 429
    {{"Use Access Control", "", ""}}, // 430
    {{"Use WDS", "", ""}}, // 431
    {{"WEP Password", "", ""}}, // 432
    {{"Fragmentation", "", ""}}, // 433
    {{"RTS Threshold", "", ""}}, // 434
    {{"RTS Threshold", "", ""}}, // 435
    {{"Preamble Type", "", ""}}, // 436
    {{"Use IAPP", "", ""}}, // 437
    {{"MAC format error.", "", ""}}, // 438
    {{"WPA Unicast Cipher Suite", "", ""}}, // 439
    {{"Pre-Shared Key Format", "", ""}}, // 440
    {{"Pre-Shared Key", "", ""}}, // 441
    {{"Authentication RADIUS Server", "", ""}}, // 442
    {{"WEP Security Settings", "", ""}}, // 443
    {{"WDS Security Settings", "", ""}}, // 444
    {{"%s %s #%d should be hex number (0~9 or a~f).", "", ""}}, // 445
    {{"Minimum DTMF ON Length", "", ""}}, // 446
    {{"Minimum DTMF OFF Length", "", ""}}, // 447
    {{"Warm Line<BR>(Hot Line Delay)", "", ""}}, // 448
    {{"Pick up Line by Dialing Extension Number", "", ""}}, // 449
    {{"Enable Out-of-Band DTMF", "", ""}}, // 450
    {{"ToS IP Precedence", "", ""}}, // 451
    {{"Port of Web Access from WAN [0=disable, 1 - 65535]", "", ""}}, // 452
    {{"Clients List", "", ""}}, // 453
    {{"Please select the detect tone", "", ""}}, // 454
    {{"Detecting Dial Tone...", "", ""}}, // 455
    {{"Detecting Reorder Tone...", "", ""}}, // 456
    {{"Detecting Busy Tone...\nPlease hook-off after the extension ring up, then press [#] before hook-on.", "", ""}}, // 457
    {{"DTMF Detection Sensitivity", "", ""}}, // 458
    {{"Save detect value to CPT group", "", ""}}, // 459
    {{"Please make sure the Dial Number is busy, if you want to detect Busy Tone.", "", ""}}, // 460
    {{"normal", "", ""}}, // 461
    {{"Current Value", "", ""}}, // 462
    {{"If you sure overwrite Current Value, please click Accept", "", ""}}, // 463
    {{"RTP Packet Summary", "", ""}}, // 464
    {{"Peer IP", "", ""}}, // 465
    {{"Peer Port", "", ""}}, // 466
    {{"Packet Sent", "", ""}}, // 467
    {{"Packet Received", "", ""}}, // 468
    {{"Packet Lost", "", ""}}, // 469
    {{"The last packet's source IP", "", ""}}, // 470
    {{"The last packet's source Port", "", ""}}, // 471
    {{"Refresh", "", ""}}, // 472
    {{"%s [%s] contains illegal Char", "", ""}}, // 473
    {{"STUN Server IP / Domain", "", ""}}, // 474
    {{"STUN Server Port", "", ""}}, // 475
    {{"Enable STUN Client", "", ""}}, // 476
    {{"STUN Local Port", "", ""}}, // 477
    {{"STUN Inquiry", "", ""}}, // 478
    {{"NAT Type", "", ""}}, // 479
    {{"Query ", "", ""}}, // 480
    {{"SIP Domain", "", ""}}, // 481
    {{"FXO Answer Wait", "", ""}}, // 482
    {{"First Line Number", "", ""}}, // 483
    {{"Setting", "", ""}}, // 484
    {{"Overlapping Receive DTMF", "", ""}}, // 485
    {{"FAX Tone Detection Sensitivity", "", ""}}, // 486
    {{"Firewall Settings", "", ""}}, // 487
    {{"Port Filtering", "", ""}}, // 488
    {{"IP Filtering", "", ""}}, // 489
    {{"MAC Filtering", "", ""}}, // 490
    {{"Enabled with inbound representative number only", "", ""}}, // 491
    {{"Enable Port Filtering", "", ""}}, // 492
    {{"Enable IP Filtering", "", ""}}, // 493
    {{"Enable MAC Filtering", "", ""}}, // 494
    {{"Virtual Server", "", ""}}, // 495
    {{"Enable Virtual Server", "", ""}}, // 496
    {{"Enable DMZ", "", ""}}, // 497
    {{"DMZ Host IP Address", "", ""}}, // 498
    {{"Port Range", "", ""}}, // 499
    {{"Remark", "", ""}}, // 500
    {{"1st port value [%d] should be less than 2nd value [%d]", "", ""}}, // 501
    {{"1st port value [%d] must be 1 ~ 65535", "", ""}}, // 502
    {{"[%s] should be set within the current subnet", "", ""}}, // 503
    {{"Setting port [%d] - [%d] has overlapped with used port numbers", "", ""}}, // 504
    {{"Port range must be set", "", ""}}, // 505
    {{"Please do not shut-down at present", "", ""}}, // 506
    {{"Grounding Compensation", "", ""}}, // 507
    {{"Wait for Caller ID before FXO / Trunk pick up", "", ""}}, // 508
    {{"Line timing", "", ""}}, // 509
    {{"Internal timing", "", ""}}, // 510
    {{"FXO talk after DTMF", "", ""}}, // 511
    {{"Check Jumper Period", "", ""}}, // 512
    {{"Check Network Connection", "", ""}}, // 513
    {{"Payload Type", "", ""}}, // 514
    {{"Fast Answer", "", ""}}, // 515
    {{"Register", "", ""}}, // 516
    {{"Trunk Representative Number", "", ""}}, // 517
    {{"Line Base No", "", ""}}, // 518
    {{"Enable DHCP Server", "", ""}}, // 519
    {{"Current System is busy", "", ""}}, // 520
    {{"Processing, please wait...", "", ""}}, // 521
    {{"Result", "", ""}}, // 522
    {{"Enable Secure T.38", "", ""}}, // 523
    {{"Enable UPnP Control Point", "", ""}}, // 524
    {{"Share Phone Book to Clients", "", ""}}, // 525
    {{"0 : Disable", "", ""}}, // 526
    {{"Ring (Early Media) Time Limit", "", ""}}, // 527
    {{"Use same username and password for all ports", "", ""}}, // 528
    {{"Calling Features", "", ""}}, // 529
    {{"Forwarding Number", "", ""}}, // 530
    {{"No Answer Time", "", ""}}, // 531
    {{"Unconditional Forward", "", ""}}, // 532
    {{"Busy Forward", "", ""}}, // 533
    {{"No Answer Forward", "", ""}}, // 534
    {{"Call Transfer", "", ""}}, // 535
    {{"Call Waiting", "", ""}}, // 536
    {{"Call Hold", "", ""}}, // 537
    {{"NAT Traversal", "", ""}}, // 538
    {{"FXO Caller ID Detection", "", ""}}, // 539
    {{"Number", "", ""}}, // 540
    {{"Sync FXO Hook by FXS", "", ""}}, // 541
    {{"Tone Volume", "", ""}}, // 542
    {{"Flash Time", "", ""}}, // 543
    {{"Current Version", "", ""}}, // 544
    {{"Upgrade Version", "", ""}}, // 545
    {{"Connecting to Upgrade Server", "", ""}}, // 546
    {{"FXS Polarity Transparent", "", ""}}, // 547
    {{"Sorry, no matches found for upgrade version", "", ""}}, // 548
    {{"Use Second CPT after SIP registered", "", ""}}, // 549
    {{"", "", ""}}, // 550
    {{"", "", ""}}, // 551
    {{"Auto", "", ""}}, // 552
    {{"Manual", "", ""}}, // 553
    {{"IP Pool Starting Address", "", ""}}, // 554
    {{"IP Pool Ending Address ", "", ""}}, // 555
    {{"Lease Time", "", ""}}, // 556
    {{"section error", "", ""}}, // 557
    {{"%s[%s] ~ %s[%s] can not include %s[%s]", "", ""}}, // 558
    {{"LAN IP / LAN default Gateway", "", ""}}, // 559
    {{"OutBound Proxy Support", "", ""}}, // 560
    {{"Administrator's Name", "", ""}}, // 561
    {{"Administrator's Password", "", ""}}, // 562
    {{"No Authorization to Configure this Page", "", ""}}, // 563
    {{"System Information", "", ""}}, // 564
    {{"hours", "", ""}}, // 565
    {{"%s [%s] must be more than %s [%s]", "", ""}}, // 566
    {{"Drop Inactive Call", "", ""}}, // 567
    {{"ISDN Settings", "", ""}}, // 568
    {{"Provision Settings", "", ""}}, // 569
    {{"Provision Server Address", "", ""}}, // 570
    {{"Retry Interval", "", ""}}, // 571
    {{"Listen Port", "", ""}}, // 572
    {{"Remote Management Level", "", ""}}, // 573
    {{"Low", "", ""}}, // 574
    {{"Medium", "", ""}}, // 575
    {{"High", "", ""}}, // 576
    {{"FXS Hunting CLI", "", ""}}, // 577
    {{"Extension / Port Number CLI", "", ""}}, // 578
    {{"Enable Auto Provisioning", "", ""}}, // 579
    {{"Auto Provision Interval", "", ""}}, // 580
    {{"Provision Retry Times [0=always, 1 - 99]", "", ""}}, // 581
    {{"Auto Provision", "", ""}}, // 582
    {{"Auto Provision is running", "", ""}}, // 583
    {{"Cancel Auto Provision", "", ""}}, // 584
    {{"OutBound Proxy IP / Domain", "", ""}}, // 585
    {{"OutBound Proxy Port", "", ""}}, // 586
    {{"Retry Times", "", ""}}, // 587
    {{"Operation Failed", "", ""}}, // 588
    {{"Result of Last Update", "", ""}}, // 589
    {{"failed %d times", "", ""}}, // 590
    {{"New Configuration completed", "", ""}}, // 591
    {{"WEB User's Name", "", ""}}, // 592
    {{"WEB User's Password", "", ""}}, // 593
    {{"LAN interface mode", "", ""}}, // 594
    {{"Router", "", ""}}, // 595
    {{"Bridge", "", ""}}, // 596
    {{"Use Domain to Register", "", ""}}, // 597
    {{"Enable End of Digit Tone", "", ""}}, // 598
    {{"Jumper Alert On Period", "", ""}}, // 599
    {{"FSK Caller ID Type", "", ""}}, // 600
    {{"Use FXS Polarity Reverse", "", ""}}, // 601
    {{"Enable High Quality", "", ""}}, // 602
    {{"Reuse DigitMap", "", ""}}, // 603
    {{"Enable Polarity Reversal", "", ""}}, // 604
    {{"Line Settings", "", ""}}, // 605
    {{"LBO", "", ""}}, // 606
    {{"Enable DoS Prevention", "", ""}}, // 607
    {{"TCP / UDP Port Scan Level", "", ""}}, // 608
    {{"Enable Source IP Blocking", "", ""}}, // 609
    {{"Blocking Time", "", ""}}, // 610
    {{"Enable DoS Prevention on LAN", "", ""}}, // 611
    {{"DoS Prevention Settings", "", ""}}, // 612
    {{"Signaling Precedence", "", ""}}, // 613
    {{"Voice Data Precedence", "", ""}}, // 614
    {{"Signaling Value", "", ""}}, // 615
    {{"Voice Data Value", "", ""}}, // 616
    {{"DiffServ (DSCP)", "", ""}}, // 617
    {{"ToS / DiffServ Settings", "", ""}}, // 618
    {{"FXO Flash Transparent", "", ""}}, // 619
    {{"Start", "", ""}}, // 620
    {{"Stop", "", ""}}, // 621
    {{"Trunk Dial Out Verify", "", ""}}, // 622
    {{"Trunk Dial Out Replace", "", ""}}, // 623
    {{"Trunk Dial Out Deny", "", ""}}, // 624
    {{"Prefix Number Rules", "", ""}}, // 625
    {{"%s [%s] must contains only digits, ';' and ','", "", ""}}, // 626
    {{"Anonymous Caller ID (CLIR)", "", ""}}, // 627
    {{"Current MAC Address", "", ""}}, // 628
    {{"Factory Default MAC Address", "", ""}}, // 629
    {{"Your MAC Address ", "", ""}}, // 630
    {{"Clone", "", ""}}, // 631
    {{"Restore", "", ""}}, // 632
    {{"Preferred Codec Type", "", ""}}, // 633
    {{"Packet Interval (ms)", "", ""}}, // 634
    {{"Busy Tone Cadence Measurement", "", ""}}, // 635
    {{"Auto Learning", "", ""}}, // 636
    {{"Digit Map", "", ""}}, // 637
    {{"Leading Digits", "", ""}}, // 638
    {{"Total Digit Count [0=disable, 1 - 25]", "", ""}}, // 639
    {{"Domain Name Server Assignment", "", ""}}, // 640
    {{"Primary", "", ""}}, // 641
    {{"Secondary", "", ""}}, // 642
    {{"Login ID", "", ""}}, // 643
    {{"&nbsp(optional)", "", ""}}, // 644
    {{"&nbsp(optional for SIP registration)", "", ""}}, // 645
    {{"TTL (Registration interval)", "", ""}}, // 646
    {{"User ID / Account", "", ""}}, // 647
    {{"Settings", "", ""}}, // 648
    {{"CDR Server IP", "", ""}}, // 649
    {{"Gateway Name", "", ""}}, // 650
    {{"Gateway Number", "", ""}}, // 651
    {{"IP / Domain Name", "", ""}}, // 652
    {{"Speed Dial Code(\"?\" = single digit ; \"%\" = wildcard)", "", ""}}, // 653
    {{"Number To Dial", "", ""}}, // 654
    {{"LAN Host IP Address", "", ""}}, // 655
    {{"All calls will be DROPPED during upgrade.", "", ""}}, // 656
    {{"VPN", "", ""}}, // 657
    {{"IPSEC Settings", "", ""}}, // 658
    {{"Remote Security Group", "", ""}}, // 659
    {{"Remote Security Gateway", "", ""}}, // 660
    {{"Pre-shared Key", "", ""}}, // 661
    {{"QoS Settings", "", ""}}, // 662
    {{"WAN QoS", "", ""}}, // 663
    {{"FAX Settings", "", ""}}, // 664
    {{"LAN QoS", "", ""}}, // 665
    {{"Enable LAN QoS", "", ""}}, // 666
    {{"Remote Security Group Mask", "", ""}}, // 667
    {{"Ping Test", "", ""}}, // 668
    {{"Number of Ping", "", ""}}, // 669
    {{"SIP", "", ""}}, // 670
    {{"Invite with ID / Account", "", ""}}, // 671
    {{"Key", "", ""}}, // 672
    {{"E-Mail Address", "", ""}}, // 673
    {{"SNMP", "", ""}}, // 674
    {{"Enable SNMP Agent", "", ""}}, // 675
    {{"Get Community", "", ""}}, // 676
    {{"Set Community", "", ""}}, // 677
    {{"Trap Community", "", ""}}, // 678
    {{"Trap Host", "", ""}}, // 679
    {{"Three-Way Calling / Service ID", "", ""}}, // 680
    {{"Server Port Range", "", ""}}, // 681
    {{"WAN Port Range", "", ""}}, // 682
    {{"LAN Port Subnet mask", "", ""}}, // 683
    {{"IP Pool Subnet mask", "", ""}}, // 684
    {{"IP Pool Default Gateway", "", ""}}, // 685
    {{"Ping Destination", "", ""}}, // 686
    {{"Ping Packet Size", "", ""}}, // 687
    {{"Priority", "", ""}}, // 688
    {{"Flow Control", "", ""}}, // 689
    {{"Incoming Rate Limit", "", ""}}, // 690
    {{"Outgoing Rate Limit", "", ""}}, // 691
    {{"LAN Port", "", ""}}, // 692
    {{"After", "", ""}}, // 693
    {{"Local Security Group", "", ""}}, // 694
    {{"To save settings, click ", "", ""}}, // 695
    {{"Here", "", ""}}, // 696
    {{"0 (Routine)", "", ""}}, // 697
    {{"1 (Priority)", "", ""}}, // 698
    {{"2 (Immediate)", "", ""}}, // 699
    {{"Tone Type", "", ""}}, // 700
    {{"Codec Settings", "", ""}}, // 701
    {{"3 (Flash)", "", ""}}, // 702
    {{"4 (Flash Override)", "", ""}}, // 703
    {{"5 (CRITIC / ECP)", "", ""}}, // 704
    {{"0 (Best Effort, BE)", "", ""}}, // 705
    {{"10 (Assured Forwarding Class 1 - Low Drop Precedence, AF11)", "", ""}}, // 706
    {{"12 (Assured Forwarding Class 1 - Medium Drop Precedence, AF12)", "", ""}}, // 707
    {{"14 (Assured Forwarding Class 1 - High Drop Precedence, AF13)", "", ""}}, // 708
    {{"18 (Assured Forwarding Class 2 - Low Drop Precedence, AF21)", "", ""}}, // 709
    {{"20 (Assured Forwarding Class 2 - Medium Drop Precedence, AF22)", "", ""}}, // 710
    {{"22 (Assured Forwarding Class 2 - High Drop Precedence, AF23)", "", ""}}, // 711
    {{"26 (Assured Forwarding Class 3 - Low Drop Precedence, AF31)", "", ""}}, // 712
    {{"28 (Assured Forwarding Class 3 - Medium Drop Precedence, AF32)", "", ""}}, // 713
    {{"30 (Assured Forwarding Class 3 - High Drop Precedence, AF33)", "", ""}}, // 714
    {{"34 (Assured Forwarding Class 4 - Low Drop Precedence, AF41)", "", ""}}, // 715
    {{"36 (Assured Forwarding Class 4 - Medium Drop Precedence, AF42)", "", ""}}, // 716
    {{"38 (Assured Forwarding Class 4 - High Drop Precedence, AF43)", "", ""}}, // 717
    {{"46 (Expedited Forwarding, EF)", "", ""}}, // 718
    {{"Authentication", "", ""}}, // 719
    {{"Key Management", "", ""}}, // 720
    {{"Perfect Forward Secrecy", "", ""}}, // 721
    {{"IPSEC Key Lifetime", "", ""}}, // 722
    {{"ISAKMP Key Lifetime", "", ""}}, // 723
    {{"Whole System Flood", "", ""}}, // 724
    {{"Per-Source IP Flood", "", ""}}, // 725
    {{"Source Blocking", "", ""}}, // 726
    {{"TCP / UDP Port Scan", "", ""}}, // 727
    {{"TCP Scan", "", ""}}, // 728
    {{"TCP SYN with Data", "", ""}}, // 729
    {{"TCP Land", "", ""}}, // 730
    {{"UDP Echo Chargen", "", ""}}, // 731
    {{"UDP Bomb", "", ""}}, // 732
    {{"UDP Land", "", ""}}, // 733
    {{"Ping of Death", "", ""}}, // 734
    {{"ICMP Smurf", "", ""}}, // 735
    {{"ICMP Land", "", ""}}, // 736
    {{"IP Spoof", "", ""}}, // 737
    {{"Tear Drop", "", ""}}, // 738
    {{"(Packets/Second)", "", ""}}, // 739
    {{"Current Settings", "", ""}}, // 740
    {{"ITSP Name", "", ""}}, // 741
    {{"Local Security Group Mask", "", ""}}, // 742
    {{"Qorv Settings", "", ""}}, // 743
    {{"SIP Proxy Settings", "", ""}}, // 744
    {{"Qorv Server", "", ""}}, // 745
    {{"Qorv Server Port", "", ""}}, // 746
    {{"SMTP Mail Server", "", ""}}, // 747
    {{"SMTP Mail Server Port", "", ""}}, // 748
    {{"IPSEC", "", ""}}, // 749
    {{"Previous", "", ""}}, // 750
    {{"Next", "", ""}}, // 751
    {{"Phone Number", "", ""}}, // 752
    {{"Remote Group of tunnel [%d] conflict with LAN port", "", ""}}, // 753
    {{"Local Group conflict with Remote Group of tunnel [%d]", "", ""}}, // 754
    {{"Remote Group conflict with Local Group of tunnel [%d]", "", ""}}, // 755
    {{"Encryption", "", ""}}, // 756
    {{"Enable IPSEC", "", ""}}, // 757
    {{"PPTP", "", ""}}, // 758
    {{"PPTP Server", "", ""}}, // 759
    {{"PPTP ID", "", ""}}, // 760
    {{"PPTP Password", "", ""}}, // 761
    {{"Router Settings", "", ""}}, // 762
    {{"Static Route", "", ""}}, // 763
    {{"RIP", "", ""}}, // 764
    {{"Route", "", ""}}, // 765
    {{"Route Mask", "", ""}}, // 766
    {{"Next Hop IP", "", ""}}, // 767
    {{"Interface", "", ""}}, // 768
    {{"Connection Status", "", ""}}, // 769
    {{"Send Version", "", ""}}, // 770
    {{"Receive Version", "", ""}}, // 771
    {{"Enable Authentication", "", ""}}, // 772
    {{"Authentication Password", "", ""}}, // 773
    {{"Update Timer", "", ""}}, // 774
    {{"Timeout Timer", "", ""}}, // 775
    {{"Garbage Timer", "", ""}}, // 776
    {{"URL Filter", "", ""}}, // 777
    {{"URL string pattern to be blocked", "", ""}}, // 778
    {{"Source IP Range", "", ""}}, // 779
    {{"Special Application", "", ""}}, // 780
    {{"Incoming Type", "", ""}}, // 781
    {{"Incoming Port Range", "", ""}}, // 782
    {{"Trigger Type", "", ""}}, // 783
    {{"Trigger Port Range", "", ""}}, // 784
    {{"%s [%s] must contains only [-], [,] and digits", "", ""}}, // 785
    {{"%s must be same as LAN IP section", "", ""}}, // 786
    {{"Enable RIP", "", ""}}, // 787
    {{"PSTN Answer Detection", "", ""}}, // 788
    {{"Polarity Reversal", "", ""}}, // 789
    {{"Ring Tone", "", ""}}, // 790
    {{"Gain", "", ""}}, // 791
    {{"Transit In Busy Tone Limit", "", ""}}, // 792
    {{"Route", "", ""}}, // 793
    {{"Force Calling Thru PSTN Code", "", ""}}, // 794
    {{"PSTN Busy-Out With FXS Pick-Up", "", ""}}, // 795
    {{"L2TP", "", ""}}, // 796
    {{"L2TP Server", "", ""}}, // 797
    {{"L2TP ID", "", ""}}, // 798
    {{"L2TP Password", "", ""}}, // 799
    {{"E.164 Numbering", "", ""}}, // 800
    {{"ENUM Header Exception", "", ""}}, // 801
    {{"BTC Detection Sensitivity", "", ""}}, // 802
    {{"Transform to Transit Out", "", ""}}, // 803
    {{"To Invite Proxy", "", ""}}, // 804
    {{"Detection Level", "", ""}}, // 805
    {{"Qorv Ring Time Limit", "", ""}}, // 806
    {{"Private Network", "", ""}}, // 807
    {{"Phone Book Manager Service", "", ""}}, // 808
    {{"Server Settings", "", ""}}, // 809
    {{"Client Settings", "", ""}}, // 810
    {{"Password Settings", "", ""}}, // 811
    {{"Enable Phone Book Manager Tunnel", "", ""}}, // 812
    {{"Private Network Numbers", "", ""}}, // 813
    {{"Billing PIN Length [0,1-20]", "", ""}}, // 814
    {{"Behind Symmetric NAT", "", ""}}, // 815
    {{"Name", "", ""}}, // 816
    {{"E-Mail Address", "", ""}}, // 817
    {{"RTP Relay Start Port", "", ""}}, // 818
    {{"Max Relay Count", "", ""}}, // 819
    {{"%s [%d] - [%d] has overlapped with %s [%d] - [%d]", "", ""}}, // 820
    {{"RTP Relay Port", "", ""}}, // 821
    {{"RTP Port", "", ""}}, // 822
    {{"Perfect Forward Secrecy", "", ""}}, // 823
    {{"Key Lifetime", "", ""}}, // 824
    {{"ISA/KMP Key Lifetime", "", ""}}, // 825
    {{"CLIR At Transit In W/O Caller ID", "", ""}}, // 826
    {{"Three-Way Calling / Service ID", "", ""}}, // 827
    {{"Caller Filter", "", ""}}, // 828
    {{"Allow", "", ""}}, // 829
    {{"Deny", "", ""}}, // 830
    {{"Connect Provision Server During Start Up", "", ""}}, // 831
    {{"ISDN Parameter", "", ""}}, // 832
    {{"cdpn_ton", "", ""}}, // 833
    {{"cdpn_np", "", ""}}, // 834
    {{"cgpn_ton", "", ""}}, // 835
    {{"cgpn_np", "", ""}}, // 836
    {{"cgpn_present", "", ""}}, // 837
    {{"cgpn_screen", "", ""}}, // 838
    {{"cr_len", "", ""}}, // 839
    {{"ch_bitmap", "", ""}}, // 840
    {{"Drop Caller Id's Leading Zero", "", ""}}, // 841
    {{"Profile Name", "", ""}}, // 842
    {{"Upload", "", ""}}, // 843
    {{"Upload Profile completed", "", ""}}, // 844
    {{"Upload Profile failed", "", ""}}, // 845
    {{"User Name", "", ""}}, // 846
    {{"BigPond Cable", "", ""}}, // 847
    {{"DHCP Server", "", ""}}, // 848
    {{"Filter IP address", "", ""}}, // 849
    {{"BigPond Cable Password", "", ""}}, // 850
    {{"Login Server", "", ""}}, // 851
    {{"Upload Profile", "", ""}}, // 852
    {{"MIDCOM", "", ""}}, // 853
    {{"VoIP failure announcement", "", ""}}, // 854
    {{"Server IP Address", "", ""}}, // 855
    {{"Server Port", "", ""}}, // 856
    {{"Enable MIDCOM", "", ""}}, // 857
    {{"Authorisation Code", "", ""}}, // 858
    {{"Alert if Auto fails", "", ""}}, // 859
    {{"PBX Trunk Access Code", "", ""}}, // 860
    {{"This is the timeout interval for Qorv VoIP Call Procedure. Qorv VoIP call will be terminated if there is no answer in the interval you set and continue play Qorv IVR.", "", ""}}, // 861
    {{"ISDN Transit Out CLI", "", ""}}, // 862
    {{"PPTP Client", "", ""}}, // 863
    {{"Connection Name", "", ""}}, // 864
    {{"Incoming Alert Has Inband Info", "", ""}}, // 865
    {{"Peer Network IP", "", ""}}, // 866
    {{"Netmask", "", ""}}, // 867
    {{"stateful", "", ""}}, // 868
    {{"stateless", "", ""}}, // 869
    {{"Data Encryption", "", ""}}, // 870
    {{"Trunk Early Media Option", "", ""}}, // 871
    {{"Bind Proxy Interval for NAT", "", ""}}, // 872
    {{"Compare SIP 'To' Header for Transit Out", "", ""}}, // 873
    {{"Share RTP Relay", "", ""}}, // 874
    {{"Peer No.", "", ""}}, // 875
    {{"Enable SIP Proxy", "", ""}}, // 876
    {{"Default Route", "", ""}}, // 877
    {{"E1 ISDN PRI Balanced", "", ""}}, // 878
    {{"E1 ISDN PRI Unbalanced", "", ""}}, // 879
    {{"Network", "", ""}}, // 880
    {{"Custom", "", ""}}, // 881
    {{"Session Expiration [0=disable, 10 - 1800]", "", ""}}, // 882
    {{"Session Refresh Request", "", ""}}, // 883
    {{"Session Refresher", "", ""}}, // 884
    {{"Enable Popular T.38", "", ""}}, // 885
    {{"Connect Provision Server Periodically", "", ""}}, // 886
    {{"Only When Using Private IP", "", ""}}, // 887
    {{"Number to be Prefix sent Invite to Proxy", "", ""}}, // 888
    {{"Initial Unregister", "", ""}}, // 889
    {{"Register to Qorv PPPoE Server", "", ""}}, // 890
    {{"Qorv PPPoE Server", "", ""}}, // 891
    {{"Qorv PPPoE Server Port", "", ""}}, // 892
    {{"Qorv Number", "", ""}}, // 893
    {{"Proxy-Require", "", ""}}, // 894
    {{"SIP Message Resend Timer Base", "", ""}}, // 895
    {{"Enable VLAN Tagging", "", ""}}, // 896
    {{"VLAN ID", "", ""}}, // 897
    {{"Suspend Call Service", "", ""}}, // 898
    {{"Max. Response Time for Invite", "", ""}}, // 899
    {{"Can not use the same %s", "", ""}}, // 900
    {{"LAN Ports Associated", "", ""}}, // 901
    {{"VoIP Route", "", ""}}, // 902
    {{"Operation", "", ""}}, // 903
    {{"Setup Wizard", "", ""}}, // 904
    {{"Next", "", ""}}, // 905
    {{"Do Not Disturb", "", ""}}, // 906
    {{"Setup", "", ""}}, // 907
    {{"Finish", "", ""}}, // 908
    {{"Primary", "", ""}}, // 909
    {{"Optional", "", ""}}, // 910
    {{"(New settings will be effective after Gateway restarted)", "", ""}}, // 911
    {{"Select the access type of VoIP Gateway WAN interface.", "", ""}}, // 912
    {{"<BR>Options are : DHCP client, Static IP address, PPPoE client, PPTP client, BigPond Cable.", "", ""}}, // 913
    {{"Setting DNS server information.", "", ""}}, // 914
    {{"Usually if WAN port is running DHCP, PPPoE, PPTP or BigPond Cable client, DNS is assigned automatically. In this case please set the mode to 'Auto'. If you WAN port has a static IP address, set mode to 'Manual' and fill in the primary and secondary DNS server addresses. If you don't know these information, please contact with your ISP.", "", ""}}, // 915
    {{"(Caution: Wrong DNS settings may result in failure in Gateway services)", "", ""}}, // 916
    {{"Some ISP authenticate subscriber access with MAC address. In this case the authorized MAC address must be cloned on Gateway WAN port to access the network.Put in the MAC address in 'Current MAC Address' field will enable MAC cloning.", "", ""}}, // 917
    {{"Other users please skip this page by clicking 'Next'.", "", ""}}, // 918
    {{"The last step is to save changes and restart Gateway to make new settings effective.If you want to restart the Gateway later yourself, uncheck 'Restart' before clicking 'Finish'.", "", ""}}, // 919
    {{"Save and Restart takes about 40 seconds. The login page will show in about 1 minute.", "", ""}}, // 920
    {{"Random Offset", "", ""}}, // 921
    {{"VoIP Call Out Notification", "", ""}}, // 922
    {{"(0=disable)", "", ""}}, // 923
    {{"Hunting / Ring", "", ""}}, // 924
    {{"Hunting", "", ""}}, // 925
    {{"Simultaneous Ring", "", ""}}, // 926
    {{"Sequential Ring", "", ""}}, // 927
    {{"Sequential Ring Time", "", ""}}, // 928
    {{"Enable Hook Flash Event", "", ""}}, // 929
    {{"Enable Web UI", "", ""}}, // 930
    {{"Enable Telnet Service", "", ""}}, // 931
    {{"VoIP Call Allow PSTN In", "", ""}}, // 932
    {{"PSTN Call Allow VoIP In", "", ""}}, // 933
    {{"FXO Line Default Dial-Out", "", ""}}, // 934
    {{"FXO Line VoIP call in option", "", ""}}, // 935
    {{"Caller Indicate Dial-Out", "", ""}}, // 936
    {{"Default Dial-Out", "", ""}}, // 937
    {{"Greeting", "", ""}}, // 938
    {{"FXO Hunting Default Dial-Out", "", ""}}, // 939
    {{"FXO Hunting VoIP call in option", "", ""}}, // 940
    {{"Centrex Digit [5=disable, 0 - 9]", "", ""}}, // 941
    {{"VoIP Prefix [*=disable]", "", ""}}, // 942
    {{"Auto (VoIP first)", "", ""}}, // 943
    {{"Auto (PSTN first)", "", ""}}, // 944
    {{"Auto (PSTN first, VoIP need Prefix)", "", ""}}, // 945
    {{"Packet Format", "", ""}}, // 946
    {{"Default Call Route", "", ""}}, // 947
    {{"Deny", "", ""}}, // 948
    {{"Custom Greeting Upload / Backup", "", ""}}, // 949
    {{"Upload", "", ""}}, // 950
    {{"Qorv Query Timeout", "", ""}}, // 951
    {{"Trunk Hunting Order", "", ""}}, // 952
    {{"First Idle", "", ""}}, // 953
    {{"Sequential", "", ""}}, // 954
    {{"WAN Settings", "", ""}}, // 955
    {{"LAN Settings", "", ""}}, // 956
    {{"Session Timer", "", ""}}, // 957
    {{"SIP Advanced", "", ""}}, // 958
    {{"E.164 / ENUM", "", ""}}, // 959
    {{"Caller ID", "", ""}}, // 960
    {{"PSTN Control", "", ""}}, // 961
    {{"DTMF & PULSE", "", ""}}, // 962
    {{"Login Account", "", ""}}, // 963
    {{"Tools", "", ""}}, // 964
    {{"Emergency No", "", ""}}, // 965
    {{"not the same", "", ""}}, // 966
    {{"SIP Timeout Adjustment", "", ""}}, // 967
    {{"Supplementary Features", "", ""}}, // 968
    {{"Upgrade Server", "", ""}}, // 969
    {{"Current Status", "", ""}}, // 970
    {{"FXO Dial Type", "", ""}}, // 971
    {{"Pulse Dial Mark/Space Ratio", "", ""}}, // 972
    {{"If you want take effect the [%s], please enable [%s] and [%s].", "", ""}}, // 973
    {{"600 Ohm", "", ""}}, // 974
    {{"600 Ohm+1000nF", "", ""}}, // 975
    {{"320 Ohm+(1050 Ohm || 230nF)", "", ""}}, // 976
    {{"370 Ohm+(620 Ohm || 310nF)", "", ""}}, // 977
    {{"270 Ohm+(750 Ohm || 150nF)", "", ""}}, // 978
    {{"European CTR21", "", ""}}, // 979
    {{"220 Ohm+(820 Ohm || 120nF)", "", ""}}, // 980
    {{"200 Ohm+(680 Ohm || 100nF)", "", ""}}, // 981
    {{"U.S. & Canada 1 Non-Loaded", "", ""}}, // 982
    {{"U.S. & Canada 2 Loaded-Line", "", ""}}, // 983
    {{"U.S. & Canada 3 Special-Services", "", ""}}, // 984
    {{"900 Ohm+2160nF", "", ""}}, // 985
    {{"900 Ohm", "", ""}}, // 986
    {{"400 Ohm+(500 Ohm || 50nF)", "", ""}}, // 987
    {{"300 Ohm+(1000 Ohm || 220nF)", "", ""}}, // 988
    {{"ETSI-Harmonized", "", ""}}, // 989
    {{"270 Ohm+(910 Ohm || 120nF)", "", ""}}, // 990
    {{"220 Ohm+(820 Ohm || 115nF)", "", ""}}, // 991
    {{"215 Ohm+(1000 Ohm || 137nF)", "", ""}}, // 992
    {{"200 Ohm+(1000 Ohm || 100nF)", "", ""}}, // 993
    {{"180 Ohm+(630 Ohm || 60nF)", "", ""}}, // 994
    {{"150 Ohm+(830 Ohm || 72nF)", "", ""}}, // 995
    {{"Belgium short", "", ""}}, // 996
    {{"Belgium long", "", ""}}, // 997
    {{"120 Ohm+(820 Ohm || 110nF)", "", ""}}, // 998
    {{"FXO Impedance", "", ""}}, // 999
    {{"FXS Impedance", "", ""}}, // 1000
    {{"Termination Impedance", "", ""}}, // 1001
    {{"upload successfully", "", ""}}, // 1002
    {{"upload failed", "", ""}}, // 1003
    {{"Greeting audio file", "", ""}}, // 1004
    {{"Backup / Restore", "", ""}}, // 1005
    {{"Register Reject Count Limit [0 - 998, 999=No Limit]", "", ""}}, // 1006
    {{"Regiter Reject Retry Interval", "", ""}}, // 1007
    {{"Backup", "", ""}}, // 1008
    {{"Configuration File", "", ""}}, // 1009
    {{"Configuration Template File", "", ""}}, // 1010
    {{"Upload Configuration File", "", ""}}, // 1011
    {{"If you want take effect the [%s], please enable [%s] and disable [%s].", "", ""}}, // 1012
    {{"(3dB per step)", "", ""}}, // 1013
    {{"VoIP Over PPTP", "", ""}}, // 1014
    {{"Invite URL need 'user=phone'", "", ""}}, // 1015
    {{"Ping Check IP / Domain", "", ""}}, // 1016
    {{"REGISTER Trigger [0=disable, 1 ~ 100]", "", ""}}, // 1017
    {{"Ping Interval", "", ""}}, // 1018
    {{"Restore", "", ""}}, // 1019
    {{"Restore Configurations", "", ""}}, // 1020
    {{"Backup Configurations", "", ""}}, // 1021
    {{"About 40 second", "", ""}}, // 1022
    {{"PSTN Ring OFF Length", "", ""}}, // 1023
    {{"", "", ""}}, // 1024
    {{"Multi-Port Shift Not Supported", "", ""}}, // 1025
    {{"can not support Multi-Port Shift", "", ""}}, // 1026
    {{"Share Key", "", ""}}, // 1027
    {{"CO Line Type", "", ""}}, // 1028
    {{"Local ID", "", ""}}, // 1029
    {{"Remote ID", "", ""}}, // 1030
    {{"Connect", "", ""}}, // 1031
    {{"Disconnect", "", ""}}, // 1032
    {{"Tunnel", "", ""}}, // 1033
    {{"Internet", "", ""}}, // 1034
    {{"Authentication Timeout", "", ""}}, // 1035
    {{"Authentication Failed", "", ""}}, // 1036
    {{"Another user already login.<BR>Please retry later.", "", ""}}, // 1037
    {{"Max. External Call", "", ""}}, // 1038
    {{"Connected", "", ""}}, // 1039
    {{"Disconnected", "", ""}}, // 1040
    {{"To use it again, please relogin.", "", ""}}, // 1041
    {{"Reliability of Provisional Responses", "", ""}}, // 1042
    {{"Enable P-Asserted", "", ""}}, // 1043
    {{"Privacy Type", "", ""}}, // 1044
    {{"Early Media Treatment", "", ""}}, // 1045
    {{"Both Way Voice", "", ""}}, // 1046
    {{"One Way Voice", "", ""}}, // 1047
    {{"Ring Back", "", ""}}, // 1048
    {{"Bridge Mode VLAN Tagging", "", ""}}, // 1049
    {{"ACL for Management", "", ""}}, // 1050
    {{"Enable ACL for Management", "", ""}}, // 1051
    {{"Web", "", ""}}, // 1052
    {{"Telnet", "", ""}}, // 1053
    {{"SIP Proxy Server / Soft Switch Settings", "", ""}}, // 1054
    {{"Enable Message Waiting Indication (MWI)", "", ""}}, // 1055
    {{"MWI Service ID", "", ""}}, // 1056
    {{"MWI Renew Interval", "", ""}}, // 1057
    {{"Compact Form", "", ""}}, // 1058
    {{"Enable Built-in Call Hold Music", "", ""}}, // 1059
    {{"Off-Line Time To Restart Layer 1", "", ""}}, // 1060
    {{"Voice Menu Options", "", ""}}, // 1061
    {{"Upgrade", "", ""}}, // 1062
    {{"BootLoader Upgrade", "", ""}}, // 1063
    {{"Accept Provision Server Trigger", "", ""}}, // 1064
    {{"Binding Server for Trigger", "", ""}}, // 1065
    {{"Binding Port", "", ""}}, // 1066
    {{"Binding Interval", "", ""}}, // 1067
    {{"Enable 2nd PPPoE Session For VoIP", "", ""}}, // 1068
    {{"2nd PPPoE Account", "", ""}}, // 1069
    {{"2nd PPPoE Password", "", ""}}, // 1070
    {{"Enable Pound Key ' # ' Function", "", ""}}, // 1071
    {{"T.38 Fax", "", ""}}, // 1072
    {{"T.30 Fax", "", ""}}, // 1073
    {{"T.30 Fax/Modem", "", ""}}, // 1074
    {{"Fax / Modem", "", ""}}, // 1075
    {{"MGCP", "", ""}}, // 1076
    {{"Verify Servers Certificate", "", ""}}, // 1077
    {{"Retry-After Value for Temporarily Unavailable<BR>[0=disable, 1 - 60]", "", ""}}, // 1078
    {{"Enable Build-in Ring-Back Tone", "", ""}}, // 1079
    {{"Use DNS SRV", "", ""}}, // 1080
    {{"DNS SRV Auto Prefix", "", ""}}, // 1081
    {{"Proxy Fallback Interval", "", ""}}, // 1082
    {{"Delay PSTN Hangup Detection", "", ""}}, // 1083
    {{"PCM Coding", "", ""}}, // 1084
    {{"Volume(-)", "", ""}}, // 1085
    {{"PABX (24V)", "", ""}}, // 1086
    {{"PSTN (48V)", "", ""}}, // 1087
};

// Calling codes by index; the index is what a store keeps in CountryCode. Row 0 stands for a
// custom code (CountryCodeStr).
const char* const g_countryCodes[COUNTRY_COUNT] = {
    "", // 0
    "1", // 1
    "1", // 2
    "1", // 3
    "1", // 4
    "1", // 5
    "1", // 6
    "2", // 7
    "7", // 8
    "20", // 9
    "27", // 10
    "30", // 11
    "31", // 12
    "32", // 13
    "33", // 14
    "33", // 15
    "34", // 16
    "36", // 17
    "39", // 18
    "40", // 19
    "41", // 20
    "41", // 21
    "43", // 22
    "44", // 23
    "45", // 24
    "46", // 25
    "47", // 26
    "48", // 27
    "49", // 28
    "51", // 29
    "52", // 30
    "54", // 31
    "55", // 32
    "56", // 33
    "57", // 34
    "58", // 35
    "60", // 36
    "61", // 37
    "62", // 38
    "63", // 39
    "64", // 40
    "65", // 41
    "66", // 42
    "81", // 43
    "82", // 44
    "84", // 45
    "86", // 46
    "90", // 47
    "91", // 48
    "92", // 49
    "212", // 50
    "213", // 51
    "216", // 52
    "218", // 53
    "254", // 54
    "263", // 55
    "298", // 56
    "351", // 57
    "352", // 58
    "353", // 59
    "354", // 60
    "355", // 61
    "358", // 62
    "359", // 63
    "370", // 64
    "371", // 65
    "372", // 66
    "375", // 67
    "380", // 68
    "381", // 69
    "385", // 70
    "386", // 71
    "389", // 72
    "420", // 73
    "421", // 74
    "501", // 75
    "502", // 76
    "503", // 77
    "504", // 78
    "505", // 79
    "506", // 80
    "507", // 81
    "591", // 82
    "593", // 83
    "595", // 84
    "598", // 85
    "673", // 86
    "852", // 87
    "853", // 88
    "886", // 89
    "961", // 90
    "962", // 91
    "963", // 92
    "964", // 93
    "965", // 94
    "966", // 95
    "967", // 96
    "968", // 97
    "971", // 98
    "972", // 99
    "973", // 100
    "974", // 101
    "981", // 102
};

// Aligned index for index with g_countryCodes: the name at position i belongs to the code at
// position i, so 28 "Germany" goes with "49" and 46 "People's Republic of China" with "86". From
// index 1 the rows follow the codes in ascending order, not alphabetical order. Indices 1 to 6 all
// share code "1" (and 14 and 15 share "33"), so a calling code alone cannot recover one country;
// only the stored index can. Index 0, "Other", pairs with the empty code of the custom entry.
const MessageRow g_countryNames[COUNTRY_COUNT] = {
    {{"Other", "", ""}}, // 0
    {{"Caribbean", "", ""}}, // 1
    {{"Dominican Republic", "", ""}}, // 2
    {{"Jamaica", "", ""}}, // 3
    {{"Puerto Rico", "", ""}}, // 4
    {{"Trinidad y Tobago", "", ""}}, // 5
    {{"United States", "", ""}}, // 6
    {{"Canada", "", ""}}, // 7
    {{"Russia", "", ""}}, // 8
    {{"Egypt", "", ""}}, // 9
    {{"South Africa", "", ""}}, // 10
    {{"Greece", "", ""}}, // 11
    {{"Netherlands", "", ""}}, // 12
    {{"Belgium", "", ""}}, // 13
    {{"France", "", ""}}, // 14
    {{"Principality of Monaco", "", ""}}, // 15
    {{"Spain", "", ""}}, // 16
    {{"Hungary", "", ""}}, // 17
    {{"Italy", "", ""}}, // 18
    {{"Romania", "", ""}}, // 19
    {{"Liechtenstein", "", ""}}, // 20
    {{"Switzerland", "", ""}}, // 21
    {{"Austria", "", ""}}, // 22
    {{"United Kingdom", "", ""}}, // 23
    {{"Denmark", "", ""}}, // 24
    {{"Sweden", "", ""}}, // 25
    {{"Norway", "", ""}}, // 26
    {{"Poland", "", ""}}, // 27
    {{"Germany", "", ""}}, // 28
    {{"Peru", "", ""}}, // 29
    {{"Mexico", "", ""}}, // 30
    {{"Argentina", "", ""}}, // 31
    {{"Brazil", "", ""}}, // 32
    {{"Chile", "", ""}}, // 33
    {{"Colombia", "", ""}}, // 34
    {{"Venezuela", "", ""}}, // 35
    {{"Malaysia", "", ""}}, // 36
    {{"Australia", "", ""}}, // 37
    {{"Indonesia", "", ""}}, // 38
    {{"Republic of the Philippines", "", ""}}, // 39
    {{"New Zealand", "", ""}}, // 40
    {{"Singapore", "", ""}}, // 41
    {{"Thailand", "", ""}}, // 42
    {{"Japan", "", ""}}, // 43
    {{"South Korea", "", ""}}, // 44
    {{"Viet Nam", "", ""}}, // 45
    {{"People's Republic of China", "", ""}}, // 46
    {{"Turkey", "", ""}}, // 47
    {{"India", "", ""}}, // 48
    {{"Islamic Republic of Pakistan", "", ""}}, // 49
    {{"Morocco", "", ""}}, // 50
    {{"Algeria", "", ""}}, // 51
    {{"Tunisia", "", ""}}, // 52
    {{"Libya", "", ""}}, // 53
    {{"Kenya", "", ""}}, // 54
    {{"Zimbabwe", "", ""}}, // 55
    {{"Faeroe Islands", "", ""}}, // 56
    {{"Portugal", "", ""}}, // 57
    {{"Luxembourg", "", ""}}, // 58
    {{"Ireland", "", ""}}, // 59
    {{"Iceland", "", ""}}, // 60
    {{"Albania", "", ""}}, // 61
    {{"Finland", "", ""}}, // 62
    {{"Bulgaria", "", ""}}, // 63
    {{"Lithuania", "", ""}}, // 64
    {{"Latvia", "", ""}}, // 65
    {{"Estonia", "", ""}}, // 66
    {{"Belarus", "", ""}}, // 67
    {{"Ukraine", "", ""}}, // 68
    {{"Serbia", "", ""}}, // 69
    {{"Croatia", "", ""}}, // 70
    {{"Slovenia", "", ""}}, // 71
    {{"Republic of Macedonia", "", ""}}, // 72
    {{"Czech Republic", "", ""}}, // 73
    {{"Slovak Republic", "", ""}}, // 74
    {{"Belize", "", ""}}, // 75
    {{"Guatemala", "", ""}}, // 76
    {{"El Salvador", "", ""}}, // 77
    {{"Honduras", "", ""}}, // 78
    {{"Nicaragua", "", ""}}, // 79
    {{"Costa Rica", "", ""}}, // 80
    {{"Panama", "", ""}}, // 81
    {{"Bolivia", "", ""}}, // 82
    {{"Ecuador", "", ""}}, // 83
    {{"Paraguay", "", ""}}, // 84
    {{"Uruguay", "", ""}}, // 85
    {{"Brunei Darussalam", "", ""}}, // 86
    {{"Hong Kong", "", ""}}, // 87
    {{"Macau", "", ""}}, // 88
    {{"Taiwan", "", ""}}, // 89
    {{"Lebanon", "", ""}}, // 90
    {{"Jordan", "", ""}}, // 91
    {{"Syria", "", ""}}, // 92
    {{"Iraq", "", ""}}, // 93
    {{"Kuwait", "", ""}}, // 94
    {{"Saudi Arabia", "", ""}}, // 95
    {{"Yemen", "", ""}}, // 96
    {{"Oman", "", ""}}, // 97
    {{"U.A.E.", "", ""}}, // 98
    {{"Israel", "", ""}}, // 99
    {{"Bahrain", "", ""}}, // 100
    {{"Qatar", "", ""}}, // 101
    {{"Iran", "", ""}}, // 102
};
