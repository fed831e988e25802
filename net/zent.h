// zent packets: the datagram unit of the program's own protocol (a 16-byte header and a payload), the
// table of command names, and the value list that packs a payload from typed values.
//
// Header, little-endian: 0 magic "zent", 4 u16 version 0x0100, 6 u16 total length (16 + payload, at most
// 65535), 8 u16 command, 10 u16 sub-code, 12 u32 reserved (0), 16 the payload (at most 65519 bytes).
#pragma once

#include "core/byte_buf.h"

#include <cstdint>

#define ZENT_HEADER_SIZE 16
#define ZENT_VERSION 0x0100
#define ZENT_MAX_LENGTH 65535
#define ZENT_MAX_PAYLOAD (ZENT_MAX_LENGTH - ZENT_HEADER_SIZE)

// A parsed header.
struct ZentHeaderInfo {
    uint32_t version;       // version field
    uint32_t totalLength;   // total length field
    uint32_t payloadLength; // totalLength - 16
    uint32_t command;       // command field
    uint32_t subCode;       // sub-code field
};

// One row of the command-name table.
struct ZentCommandName {
    uint32_t code;
    const char* name;
};

#define ZENT_COMMAND_NAME_COUNT 16
extern const ZentCommandName g_zentCommandNames[ZENT_COMMAND_NAME_COUNT];

// One value of a ValueList.
struct ValueListItem {
    const void* value; // the string itself, the address of a number, or the raw bytes; read when packing
    int32_t kind;      // ByteKind
    uint32_t size;     // bytes packed
};

// Typed values packed one after another, in host byte order.
struct ValueList {
    int32_t count;        // items
    int32_t totalLength;  // sum of the item sizes
    ValueListItem* items; // C heap
    int32_t ok;           // all bits set after ValueList_Init, 0 once an addition was refused
};

// --- packets: init ---

void Zent_InitHeader(uint8_t* header); // 16 zero bytes, then the magic and the version
// A new C-heap packet of 16 + payloadLength bytes with its header set and the payload not initialised;
// null above ZENT_MAX_PAYLOAD or when memory is short.
uint8_t* Zent_NewPacket(uint16_t command, uint16_t subCode, uint32_t payloadLength);
// Writes the header into the caller's buffer: 1, or 0 for a null buffer or a payload above the limit.
int32_t Zent_InitPacket(uint8_t* buffer, uint16_t command, uint16_t subCode, uint32_t payloadLength);
// Zeroes size bytes and writes a header with the command, sub-code 0 and total length size: the buffer,
// or null for a null buffer or a size outside 16..65535.
uint8_t* Zent_InitInBuffer(uint8_t* buffer, uint16_t command, int32_t size);

// --- packets: change ---

// Appends n bytes to a C-heap packet, raising its total length: the packet (perhaps moved); null, with
// the old packet untouched and still the caller's, when the total would pass 65535 or memory is short.
uint8_t* Zent_AppendPayload(uint8_t* packet, const void* data, uint32_t n);
uint8_t* Zent_SetCommand(uint8_t* packet, uint16_t command, uint16_t subCode);
uint8_t* Zent_SetSubCode(uint8_t* packet, uint16_t subCode);
uint8_t* Zent_SetVersion(uint8_t* packet, uint16_t version);
uint8_t* Zent_SetLength(uint8_t* packet, uint16_t length);

// --- packets: query ---

int32_t Zent_HasMagic(const uint8_t* packet);
int32_t Zent_IsPacket(const uint8_t* data, int32_t size); // at least 16 bytes and the magic
int32_t Zent_IsCommand(const uint8_t* packet, uint16_t command);
uint16_t Zent_Command(const uint8_t* packet);
uint16_t Zent_SubCode(const uint8_t* packet);
uint16_t Zent_Version(const uint8_t* packet);
uint16_t Zent_Length(const uint8_t* packet);
int32_t Zent_PayloadLength(const uint8_t* packet); // total length - 16
void Zent_ParseHeader(const uint8_t* packet, ZentHeaderInfo* info);
// 0 for fewer than 16 bytes; else fills info and answers 1 exactly when the total length field equals
// size. The magic is not looked at.
int32_t Zent_ParseChecked(const uint8_t* datagram, int32_t size, ZentHeaderInfo* info);
// Zent_ParseChecked; on success reader reads the whole datagram from offset 16.
int32_t Zent_ParseWithReader(const uint8_t* datagram, int32_t size, ZentHeaderInfo* info, ByteBuf* reader);
const char* Zent_CommandName(uint32_t code); // "?" for a code not in the table

// --- value lists ---

void ValueList_Init(ValueList* list);
// Adds a value by reference: raw (size bytes, at least 1), a C string (its length + 1), a 32-bit number
// (4) or a 16-bit number (2). Non-zero when added; 0 for an unknown kind, a bad size, a null value or
// short memory, which also clears ok.
int32_t ValueList_Add(ValueList* list, const void* value, int32_t kind, int32_t size);
// Copies the values one after another into dest (which holds totalLength bytes): totalLength.
int32_t ValueList_Pack(const ValueList* list, void* dest);
void ValueList_Free(ValueList* list); // frees the items; count and total 0
