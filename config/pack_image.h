// Pack images: the 18-byte header of template and profile packs, their seal (XOR-fold checksum and
// running-key scramble of the body) and the one-line XML wrapper that carries a sealed profile as Base64.
#pragma once

#include <cstdint>

enum {
    PACK_HEADER_SIZE = 18,   // bytes of the header, and the value of its header-size field
    PACK_VERSION = 0x0100,   // the version every pack carries
    PACK_MAGIC_SIZE = 4,     // "QZPT" or "QZPR", no NUL
    // Header field offsets.
    PACK_OFF_MAGIC = 0,
    PACK_OFF_SIZE = 4,
    PACK_OFF_VERSION = 8,
    PACK_OFF_CHECKSUM = 10,
    PACK_OFF_COUNT = 14,
    PACK_OFF_HEADER_SIZE = 16
};

extern const char PACK_MAGIC_TEMPLATE[];  // "QZPT"
extern const char PACK_MAGIC_PROFILE[];   // "QZPR"
extern const char PACK_XML_DECLARATION[]; // `<?xml version="1.0"?>`
extern const char PACK_XML_OPEN[];        // the three opening tags up to the Base64 text
extern const char PACK_XML_CLOSE[];       // the three closing tags

// The header fields, little-endian at offset 0 of every pack.
struct PackHeader {
    char magic[PACK_MAGIC_SIZE]; // "QZPT" (template) or "QZPR" (profile)
    uint32_t totalSize;          // bytes of the whole image, header included
    uint16_t version;            // PACK_VERSION
    uint32_t checksum;           // XOR-fold of the plain image taken with this field zero
    uint16_t recordCount;        // profile: key records; template: key count
    uint16_t headerSize;         // PACK_HEADER_SIZE
};

// --- header ---

// Writes the 18 header bytes; the checksum's four bytes are stored low byte first, which is also the
// accumulator order of the XOR fold.
void PackHeader_Write(const PackHeader* header, uint8_t* out);
// Reads the 18 header bytes; false for a null argument or a length below 18.
bool PackHeader_Read(const uint8_t* image, int length, PackHeader* header);

// --- change ---

// Refuses (false, nothing changed) unless the size field equals length and length is at least 18;
// otherwise stores the XOR-fold of the whole image (taken with the checksum field zero) in the checksum
// field and scrambles bytes 18.. in place, keyed by the four bytes of the size.
bool Pack_Seal(uint8_t* image, int length);
// Unwraps an XML wrapper in place, checks the header for the expected kind and that its size equals the
// length, unscrambles the body in place and compares the checksum. On success the image holds the plain
// pack and *length its size. The image is changed in place even when a later step fails, so a sealed
// image verifies once only.
bool Pack_Verify(uint8_t* image, int* length, bool isTemplate);
// Replaces the XML text in the buffer by the pack that its CipherValue carries: the bytes above 32
// between the tags are Base64-decoded into the buffer from offset 0 and *length becomes the decoded
// size. False, with the buffer unchanged, when a tag is missing, a second CipherValue element
// follows, the bytes between the tags are not one whole Base64 text with blanks and control characters
// between its characters (see Base64_IsComplete; a byte from 0x80 up is refused), or the decoded size
// would not be below the buffer's length.
bool Pack_UnwrapXml(uint8_t* buffer, int* length);

// --- query ---

// Checks the header of a binary pack, or of the pack inside an XML wrapper (of which only the first
// 18 decoded bytes are looked at): the header size must be 18 and the magic "QZPT" (isTemplate) or
// "QZPR". On success stores the size, version and count fields where pointers are given. The image is
// not changed. False for a null image or a length below 18.
bool Pack_CheckHeader(const uint8_t* image, int length, bool isTemplate, int* size, int* version,
                      int* count);
// True when, after leading bytes whose signed value is at most 32, the buffer starts with "<?" and the
// letters xml in either case followed by a byte whose signed value is at most 32.
bool Pack_IsXml(const uint8_t* buffer, int length);
// The offset just behind the first "<CipherValue>" tag of an element (one inside a comment, a
// processing instruction, a CDATA section or a declaration is text, not a tag) that leaves room for
// some text and the closing tag; -1 when there is none.
int Pack_FindCipherValue(const uint8_t* buffer, int length);
// The XML wrapper of a sealed pack as one line without a final line end: declaration, opening tags,
// Base64 text, closing tags. A new NUL-terminated C-heap text (the caller frees it) with its length in
// *textLength; null for a null image, a length below 1 or when memory runs out.
char* Pack_BuildXml(const uint8_t* sealed, int length, int* textLength);
