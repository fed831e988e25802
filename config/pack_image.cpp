// Pack images: header, seal, verification and the XML wrapper.
#include "config/pack_image.h"

#include "core/base64.h"
#include "core/byte_order.h"
#include "core/checksum.h"

#include <cstdlib>
#include <cstring>

const char PACK_MAGIC_TEMPLATE[] = "QZPT";
const char PACK_MAGIC_PROFILE[] = "QZPR";
const char PACK_XML_DECLARATION[] = "<?xml version=\"1.0\"?>";
const char PACK_XML_OPEN[] = "<EncryptedData><CipherData><CipherValue>";
const char PACK_XML_CLOSE[] = "</CipherValue></CipherData></EncryptedData>";

static const char kCipherOpen[] = "<CipherValue>";   // 13 characters
static const char kCipherClose[] = "</CipherValue>"; // 14 characters
enum { CIPHER_OPEN_LEN = 13, CIPHER_CLOSE_LEN = 14 };

// Bytes whose signed value is at most 32: control characters, blanks and every byte from 0x80 up.
static bool IsFiller(uint8_t byte)
{
    return (int8_t)byte <= 32;
}

static int Lower(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

void PackHeader_Write(const PackHeader* header, uint8_t* out)
{
    if (!header || !out)
        return;
    memcpy(out + PACK_OFF_MAGIC, header->magic, PACK_MAGIC_SIZE);
    Le_PutU32(out + PACK_OFF_SIZE, header->totalSize);
    Le_PutU16(out + PACK_OFF_VERSION, header->version);
    Le_PutU32(out + PACK_OFF_CHECKSUM, header->checksum);
    Le_PutU16(out + PACK_OFF_COUNT, header->recordCount);
    Le_PutU16(out + PACK_OFF_HEADER_SIZE, header->headerSize);
}

bool PackHeader_Read(const uint8_t* image, int length, PackHeader* header)
{
    if (!image || !header || length < PACK_HEADER_SIZE)
        return false;
    memcpy(header->magic, image + PACK_OFF_MAGIC, PACK_MAGIC_SIZE);
    header->totalSize = Le_GetU32(image + PACK_OFF_SIZE);
    header->version = Le_GetU16(image + PACK_OFF_VERSION);
    header->checksum = Le_GetU32(image + PACK_OFF_CHECKSUM);
    header->recordCount = Le_GetU16(image + PACK_OFF_COUNT);
    header->headerSize = Le_GetU16(image + PACK_OFF_HEADER_SIZE);
    return true;
}

// The XOR fold of the whole image with the checksum field taken as zero; the field is put back.
static void FoldImage(uint8_t* image, int length, uint8_t acc[4])
{
    uint8_t saved[4];
    memcpy(saved, image + PACK_OFF_CHECKSUM, 4);
    memset(image + PACK_OFF_CHECKSUM, 0, 4);
    memset(acc, 0, 4);
    Xor_Fold(acc, 4, image, length);
    memcpy(image + PACK_OFF_CHECKSUM, saved, 4);
}

// Runs the running-key XOR over bytes 18.. keyed by the size field's four bytes.
static void ScrambleBody(uint8_t* image, int length, bool decode)
{
    if (length <= PACK_HEADER_SIZE)
        return;
    uint8_t key[4];
    memcpy(key, image + PACK_OFF_SIZE, 4);
    Xor_Autokey(image + PACK_HEADER_SIZE, length - PACK_HEADER_SIZE, key, 4, decode);
}

bool Pack_Seal(uint8_t* image, int length)
{
    if (!image || length < PACK_HEADER_SIZE)
        return false;
    if (Le_GetU32(image + PACK_OFF_SIZE) != (uint32_t)length)
        return false;
    uint8_t acc[4];
    memset(image + PACK_OFF_CHECKSUM, 0, 4);
    FoldImage(image, length, acc);
    memcpy(image + PACK_OFF_CHECKSUM, acc, 4);
    ScrambleBody(image, length, false);
    return true;
}

bool Pack_IsXml(const uint8_t* buffer, int length)
{
    if (!buffer || length < 1)
        return false;
    int i = 0;
    while (i < length && IsFiller(buffer[i]))
        i++;
    if (length - i < 6)
        return false;
    const uint8_t* p = buffer + i;
    return p[0] == '<' && p[1] == '?' && Lower(p[2]) == 'x' && Lower(p[3]) == 'm' && Lower(p[4]) == 'l' &&
           IsFiller(p[5]);
}

static bool At(const uint8_t* buffer, int length, int p, const char* text)
{
    int n = (int)strlen(text);
    return p <= length - n && memcmp(buffer + p, text, (size_t)n) == 0;
}

// The offset just behind the first occurrence of text at or after p; length when there is none.
static int After(const uint8_t* buffer, int length, int p, const char* text)
{
    for (int n = (int)strlen(text); p <= length - n; p++) {
        if (memcmp(buffer + p, text, (size_t)n) == 0)
            return p + n;
    }
    return length;
}

// Where markup that holds no element ends when it begins at p: a comment, a processing instruction,
// a CDATA section or another declaration (a document type with its internal subset in brackets, quoted
// texts passed over); p itself when no such markup begins there, length when it never ends. A tag
// inside such markup is text, not an element: no viewer shows it as one.
static int SkipNonElement(const uint8_t* buffer, int length, int p)
{
    if (At(buffer, length, p, "<!--"))
        return After(buffer, length, p + 4, "-->");
    if (At(buffer, length, p, "<?"))
        return After(buffer, length, p + 2, "?>");
    if (At(buffer, length, p, "<![CDATA["))
        return After(buffer, length, p + 9, "]]>");
    if (!At(buffer, length, p, "<!"))
        return p;
    int depth = 0;
    uint8_t quote = 0;
    for (int q = p + 2; q < length; q++) {
        uint8_t c = buffer[q];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            depth++;
        } else if (c == ']' && depth > 0) {
            depth--;
        } else if (depth > 0 && At(buffer, length, q, "<!--")) {
            q = After(buffer, length, q + 4, "-->") - 1;
        } else if (c == '>' && depth == 0) {
            return q + 1;
        }
    }
    return length;
}

// The offset of the first "<CipherValue>" at or after p that is an element's tag, outside comments,
// processing instructions, CDATA sections and declarations; -1 when there is none.
static int FindCipherTag(const uint8_t* buffer, int length, int p)
{
    while (p <= length - CIPHER_OPEN_LEN) {
        int skipped = SkipNonElement(buffer, length, p);
        if (skipped != p) {
            p = skipped;
            continue;
        }
        if (memcmp(buffer + p, kCipherOpen, CIPHER_OPEN_LEN) == 0)
            return p;
        p++;
    }
    return -1;
}

int Pack_FindCipherValue(const uint8_t* buffer, int length)
{
    if (!buffer)
        return -1;
    int limit = length - CIPHER_OPEN_LEN - CIPHER_CLOSE_LEN; // a start must lie below this
    int p = FindCipherTag(buffer, length, 0);
    return p >= 0 && p < limit ? p + CIPHER_OPEN_LEN : -1;
}

// The first "</CipherValue>" at or after start that ends inside the buffer (one that ends exactly at
// the end of the buffer counts); -1 when there is none.
static int FindCipherEnd(const uint8_t* buffer, int length, int start)
{
    for (int p = start; p <= length - CIPHER_CLOSE_LEN; p++) {
        if (memcmp(buffer + p, kCipherClose, CIPHER_CLOSE_LEN) == 0)
            return p;
    }
    return -1;
}

bool Pack_UnwrapXml(uint8_t* buffer, int* length)
{
    if (!buffer || !length || *length < 1)
        return false;
    int len = *length;
    int start = Pack_FindCipherValue(buffer, len);
    if (start < 1)
        return false;
    int end = FindCipherEnd(buffer, len, start);
    if (end < 1)
        return false;
    // A second value would be a second profile: which one counts would depend on the reader.
    if (FindCipherTag(buffer, len, end + CIPHER_CLOSE_LEN) >= 0)
        return false;
    char* text = (char*)malloc((size_t)(end - start) + 1);
    if (!text)
        return false;
    // Blanks and line breaks may stand between the characters; any other byte that is no part of a
    // whole Base64 text (one from 0x80 up, text after the padding) makes the value damaged: the
    // decoder would pass over it, so a changed value could still read as the old one.
    int n = 0;
    bool clean = true;
    for (int i = start; i < end && clean; i++) {
        if (buffer[i] >= 0x80)
            clean = false;
        else if (buffer[i] > 32)
            text[n++] = (char)buffer[i];
    }
    text[n] = '\0';
    bool ok = false;
    if (clean && Base64_IsComplete(text, n) && Base64_DecodedLen(text, n) < len) {
        int decoded = Base64_Decode(text, n, buffer);
        if (decoded > 0) {
            *length = decoded;
            ok = true;
        }
    }
    free(text);
    return ok;
}

bool Pack_CheckHeader(const uint8_t* image, int length, bool isTemplate, int* size, int* version, int* count)
{
    if (!image || length < PACK_HEADER_SIZE)
        return false;
    uint8_t scratch[PACK_HEADER_SIZE];
    const uint8_t* header = image;
    if (Pack_IsXml(image, length)) {
        int start = Pack_FindCipherValue(image, length);
        if (start < 1)
            return false;
        // 24 Base64 characters give the 18 header bytes; filler bytes between them are skipped, as the
        // full unwrap skips them.
        char text[25];
        int n = 0;
        for (int i = start; i < length && n < 24; i++) {
            if (image[i] == '<')
                break;
            if (!IsFiller(image[i]))
                text[n++] = (char)image[i];
        }
        text[n] = '\0';
        if (n < 1 || Base64_DecodeN(text, n, scratch, PACK_HEADER_SIZE) < PACK_HEADER_SIZE)
            return false;
        header = scratch;
    }
    PackHeader h;
    PackHeader_Read(header, PACK_HEADER_SIZE, &h);
    const char* magic = isTemplate ? PACK_MAGIC_TEMPLATE : PACK_MAGIC_PROFILE;
    if (h.headerSize != PACK_HEADER_SIZE || memcmp(h.magic, magic, PACK_MAGIC_SIZE) != 0)
        return false;
    if (size)
        *size = (int)h.totalSize;
    if (version)
        *version = h.version;
    if (count)
        *count = h.recordCount;
    return true;
}

bool Pack_Verify(uint8_t* image, int* length, bool isTemplate)
{
    if (!image || !length || *length < PACK_HEADER_SIZE)
        return false;
    if (Pack_IsXml(image, *length) && !Pack_UnwrapXml(image, length))
        return false;
    int len = *length;
    int size = 0;
    if (!Pack_CheckHeader(image, len, isTemplate, &size, nullptr, nullptr))
        return false;
    if (Le_GetU32(image + PACK_OFF_SIZE) != (uint32_t)len || size != len)
        return false;
    ScrambleBody(image, len, true);
    uint8_t acc[4];
    FoldImage(image, len, acc);
    return memcmp(acc, image + PACK_OFF_CHECKSUM, 4) == 0;
}

char* Pack_BuildXml(const uint8_t* sealed, int length, int* textLength)
{
    if (!sealed || length < 1)
        return nullptr;
    size_t declLen = strlen(PACK_XML_DECLARATION);
    size_t openLen = strlen(PACK_XML_OPEN);
    size_t closeLen = strlen(PACK_XML_CLOSE);
    size_t b64Len = ((size_t)length + 2) / 3 * 4;
    size_t total = declLen + openLen + b64Len + closeLen;
    if (total > 0x7fffffff)
        return nullptr;
    char* text = (char*)malloc(total + 1);
    if (!text)
        return nullptr;
    char* p = text;
    memcpy(p, PACK_XML_DECLARATION, declLen);
    p += declLen;
    memcpy(p, PACK_XML_OPEN, openLen);
    p += openLen;
    p += Base64_Encode(sealed, length, p);
    memcpy(p, PACK_XML_CLOSE, closeLen + 1);
    p += closeLen;
    if (textLength)
        *textLength = (int)(p - text);
    return text;
}
