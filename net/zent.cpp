/*
 * Builds, changes and reads zent packets as raw byte buffers whose header fields sit at fixed
 * little-endian offsets, and packs payloads from typed values. A packet is made by Zent_NewPacket
 * or written into a caller's buffer by Zent_InitPacket or Zent_InitInBuffer, grown by
 * Zent_AppendPayload, and read back through the field getters that Zent_ParseHeader and
 * Zent_ParseChecked combine. The getters and setters take no size, so each relies on the buffer
 * holding the header bytes it touches. A ValueList keeps only the addresses of its values and
 * copies their bytes when ValueList_Pack runs.
 */
#include "net/zent.h"

#include "core/byte_order.h"

#include <stdlib.h>
#include <string.h>

// Searched front to back by Zent_CommandName; every code in it is distinct, so the first match is
// the only one.
const ZentCommandName g_zentCommandNames[ZENT_COMMAND_NAME_COUNT] = {
    {0x101, "ZENT_CMD_CA_BASIC"},   {0x102, "ZENT_CMD_CA_DNS"},      {0x103, "ZENT_CMD_CA_BAT"},
    {0x104, "ZENT_CMD_CA_ZENT"},    {0x108, "ZENT_CMD_ZONE_MAX"},    {0x109, "ZENT_CMD_ZONE_MISC"},
    {0x110, "ZENT_CMD_GW_BASIC"},   {0x111, "ZENT_CMD_GW_DIALING"},  {0x116, "ZENT_CMD_GW_NEW"},
    {0x117, "ZENT_CMD_GW_DELETE"},  {0x201, "ZENT_CMD_GET_CFG"},     {0x202, "ZENT_CMD_GET_CFG_ACK"},
    {0x203, "ZENT_CMD_SET_CFG"},    {0x204, "ZENT_CMD_SET_CFG_ACK"}, {0x990, "ZENT_CMD_STRING"},
    {0x999, "ZENT_CMD_ANY"},
};

// Compared by Zent_HasMagic with memcmp, so the four bytes carry no terminator.
static const uint8_t kMagic[4] = {'z', 'e', 'n', 't'};

// Byte offsets inside the 16-byte header; bytes 12 to 15 are never written and stay at the zero
// that Zent_InitHeader puts there.
enum { OFF_VERSION = 4, OFF_LENGTH = 6, OFF_COMMAND = 8, OFF_SUBCODE = 10 };

void Zent_InitHeader(uint8_t* header)
{
    if (header == nullptr)
        return;
    // Zeroing first leaves the length, command, sub-code and reserved bytes at 0 for the callers
    // that set only some of them.
    memset(header, 0, ZENT_HEADER_SIZE);
    memcpy(header, kMagic, sizeof(kMagic));
    Le_PutU16(header + OFF_VERSION, ZENT_VERSION);
}

// The limit check comes before any write, so a refused call leaves the buffer as it was.
int32_t Zent_InitPacket(uint8_t* buffer, uint16_t command, uint16_t subCode, uint32_t payloadLength)
{
    if (buffer == nullptr || payloadLength > ZENT_MAX_PAYLOAD)
        return 0;
    Zent_InitHeader(buffer);
    // Fits in 16 bits because the payload is at most 65519: 16 + 65519 = 65535.
    Le_PutU16(buffer + OFF_LENGTH, (uint16_t)(ZENT_HEADER_SIZE + payloadLength));
    Le_PutU16(buffer + OFF_COMMAND, command);
    Le_PutU16(buffer + OFF_SUBCODE, subCode);
    return 1;
}

uint8_t* Zent_NewPacket(uint16_t command, uint16_t subCode, uint32_t payloadLength)
{
    if (payloadLength > ZENT_MAX_PAYLOAD)
        return nullptr;
    uint8_t* packet = (uint8_t*)malloc(ZENT_HEADER_SIZE + (size_t)payloadLength);
    if (packet == nullptr)
        return nullptr;
    // Cannot fail here, since the payload limit was checked above and the buffer is not null.
    Zent_InitPacket(packet, command, subCode, payloadLength);
    return packet;
}

uint8_t* Zent_InitInBuffer(uint8_t* buffer, uint16_t command, int32_t size)
{
    if (buffer == nullptr || size < ZENT_HEADER_SIZE || size > ZENT_MAX_LENGTH)
        return nullptr;
    memset(buffer, 0, (size_t)size);
    // The whole buffer counts as the packet: a size of 100 gives a length field of 100 and 84
    // zeroed payload bytes.
    Zent_InitPacket(buffer, command, 0, (uint32_t)(size - ZENT_HEADER_SIZE));
    return buffer;
}

uint8_t* Zent_AppendPayload(uint8_t* packet, const void* data, uint32_t n)
{
    if (packet == nullptr || (data == nullptr && n > 0))
        return nullptr;
    // The current size comes from the header, so the packet must hold a valid length field and at
    // least that many bytes.
    uint32_t length = Zent_Length(packet);
    // Subtracting from the limit cannot wrap because length is at most 65535; with length 65500
    // there is room for 35 more bytes, so n = 40 is refused.
    if (length < ZENT_HEADER_SIZE || n > ZENT_MAX_LENGTH - length)
        return nullptr;
    // On failure realloc keeps the old block, which is why the caller still owns the packet when
    // null comes back.
    uint8_t* grown = (uint8_t*)realloc(packet, (size_t)length + n);
    if (grown == nullptr)
        return nullptr;
    if (n > 0)
        memcpy(grown + length, data, n);
    // With n = 0 the size and the length field stay as they were and the same packet comes back.
    Le_PutU16(grown + OFF_LENGTH, (uint16_t)(length + n));
    return grown;
}

uint8_t* Zent_SetCommand(uint8_t* packet, uint16_t command, uint16_t subCode)
{
    if (packet != nullptr) {
        Le_PutU16(packet + OFF_COMMAND, command);
        Le_PutU16(packet + OFF_SUBCODE, subCode);
    }
    return packet;
}

// Shared by the one-field setters; a null packet is passed back without any write.
static uint8_t* SetField(uint8_t* packet, int offset, uint16_t value)
{
    if (packet != nullptr)
        Le_PutU16(packet + offset, value);
    return packet;
}

uint8_t* Zent_SetSubCode(uint8_t* packet, uint16_t subCode)
{
    return SetField(packet, OFF_SUBCODE, subCode);
}

uint8_t* Zent_SetVersion(uint8_t* packet, uint16_t version)
{
    return SetField(packet, OFF_VERSION, version);
}

// Only the field changes; the buffer is not resized to match.
uint8_t* Zent_SetLength(uint8_t* packet, uint16_t length)
{
    return SetField(packet, OFF_LENGTH, length);
}

// Reads the first four bytes, so a non-null packet must have at least that many.
int32_t Zent_HasMagic(const uint8_t* packet)
{
    return packet != nullptr && memcmp(packet, kMagic, sizeof(kMagic)) == 0 ? 1 : 0;
}

int32_t Zent_IsPacket(const uint8_t* data, int32_t size)
{
    // The size test comes first, so a datagram shorter than 16 bytes is rejected before its bytes
    // are read.
    return size >= ZENT_HEADER_SIZE && Zent_HasMagic(data) ? 1 : 0;
}

// A null packet fails the magic test, so Zent_Command is only reached for a packet with the magic.
int32_t Zent_IsCommand(const uint8_t* packet, uint16_t command)
{
    return Zent_HasMagic(packet) && Zent_Command(packet) == command ? 1 : 0;
}

// A null packet reads as 0 in every field, so Zent_PayloadLength(nullptr) is 0 - 16 = -16.
static uint16_t Field(const uint8_t* packet, int offset)
{
    return packet == nullptr ? 0 : Le_GetU16(packet + offset);
}

uint16_t Zent_Command(const uint8_t* packet)
{
    return Field(packet, OFF_COMMAND);
}

uint16_t Zent_SubCode(const uint8_t* packet)
{
    return Field(packet, OFF_SUBCODE);
}

uint16_t Zent_Version(const uint8_t* packet)
{
    return Field(packet, OFF_VERSION);
}

uint16_t Zent_Length(const uint8_t* packet)
{
    return Field(packet, OFF_LENGTH);
}

// Signed, so a length field below 16 shows as a negative number: a length of 10 gives -6.
int32_t Zent_PayloadLength(const uint8_t* packet)
{
    return (int32_t)Zent_Length(packet) - ZENT_HEADER_SIZE;
}

void Zent_ParseHeader(const uint8_t* packet, ZentHeaderInfo* info)
{
    if (packet == nullptr || info == nullptr)
        return;
    info->version = Zent_Version(packet);
    info->totalLength = Zent_Length(packet);
    // When reached through Zent_ParseChecked the total equals a size of at least 16, so this
    // subtraction stays at 0 or above.
    info->payloadLength = info->totalLength - ZENT_HEADER_SIZE;
    info->command = Zent_Command(packet);
    info->subCode = Zent_SubCode(packet);
}

// info is filled whenever the size reaches 16, even when the answer is 0.
int32_t Zent_ParseChecked(const uint8_t* datagram, int32_t size, ZentHeaderInfo* info)
{
    if (datagram == nullptr || info == nullptr || size < ZENT_HEADER_SIZE)
        return 0;
    Zent_ParseHeader(datagram, info);
    // A 40-byte datagram whose length field is 40 answers 1 with a payload length of 24; a length
    // field of 48 answers 0.
    return info->totalLength == (uint32_t)size ? 1 : 0;
}

// The reader is set up only after the header check succeeds; on any failure it is left untouched.
int32_t Zent_ParseWithReader(const uint8_t* datagram, int32_t size, ZentHeaderInfo* info, ByteBuf* reader)
{
    if (reader == nullptr || !Zent_ParseChecked(datagram, size, info))
        return 0;
    ByteBuf_Init(reader, datagram, size, ZENT_HEADER_SIZE);
    return 1;
}

// Linear search of the whole table.
const char* Zent_CommandName(uint32_t code)
{
    for (const ZentCommandName& row : g_zentCommandNames)
        if (row.code == code)
            return row.name;
    return "?";
}

// --- value lists ---

void ValueList_Init(ValueList* list)
{
    if (list == nullptr)
        return;
    list->count = 0;
    list->totalLength = 0;
    list->items = nullptr;
    // -1 sets every bit of ok; ValueList_Add only ever lowers it to 0 and nothing here raises it
    // again.
    list->ok = -1;
}

// Only the address is stored, so the value must still exist and hold its final contents when
// ValueList_Pack runs.
int32_t ValueList_Add(ValueList* list, const void* value, int32_t kind, int32_t size)
{
    if (list == nullptr)
        return 0;
    // -1 stands for a null value or an unknown kind, and the bytes < 1 test below refuses it like
    // a raw size of 0 or less.
    int64_t bytes = -1;
    if (value != nullptr) {
        switch (kind) {
        case BYTEKIND_RAW:
            bytes = size;
            break;
        case BYTEKIND_STRING:
            // The terminator is packed too: "ab" takes 3 bytes.
            bytes = (int64_t)strlen((const char*)value) + 1;
            break;
        case BYTEKIND_U32:
        // Both 32-bit kinds take 4 bytes; neither is converted, since ValueList_Pack copies the
        // memory as it is.
        case BYTEKIND_U32B:
            bytes = 4;
            break;
        case BYTEKIND_U16:
            bytes = 2;
            break;
        default:
            break;
        }
    }
    // Computed in 64 bits so that the running total can never pass INT32_MAX; a refused addition
    // leaves count and totalLength as they were.
    if (bytes < 1 || bytes > (int64_t)INT32_MAX - list->totalLength) {
        list->ok = 0;
        return 0;
    }
    // Grows the array by exactly one item per addition; on failure the old array stays in place
    // and still belongs to the list.
    ValueListItem* grown =
        (ValueListItem*)realloc(list->items, sizeof(ValueListItem) * ((size_t)list->count + 1));
    if (grown == nullptr) {
        list->ok = 0;
        return 0;
    }
    list->items = grown;
    list->items[list->count].value = value;
    list->items[list->count].kind = kind;
    list->items[list->count].size = (uint32_t)bytes;
    list->count++;
    list->totalLength += (int32_t)bytes;
    return 1;
}

int32_t ValueList_Pack(const ValueList* list, void* dest)
{
    if (list == nullptr || dest == nullptr)
        return 0;
    uint8_t* out = (uint8_t*)dest;
    for (int32_t i = 0; i < list->count; i++) {
        const ValueListItem& item = list->items[i];
        // Numbers are copied as they lie in memory: host byte order, as the peers read them.
        memcpy(out, item.value, item.size);
        out += item.size;
    }
    // The sum kept by ValueList_Add, which equals the bytes written; an empty list writes nothing
    // and answers 0.
    return list->totalLength;
}

// ok keeps its value, so a list that once refused an addition still shows 0 after this.
void ValueList_Free(ValueList* list)
{
    if (list == nullptr)
        return;
    free(list->items);
    list->items = nullptr;
    list->count = 0;
    list->totalLength = 0;
}
