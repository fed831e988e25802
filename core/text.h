// Text and token utilities: splitting lines into tokens, validity tests of numbers, hexadecimal, MAC and
// IPv4 texts, bounded copies and appends, ASCII case folding, trimming and comparison, hexadecimal
// conversions, grouped numbers, and a small token scanner over a line.
//
// Text is single-byte NUL-terminated C text; bytes above 127 are kept as they are and case folding
// touches ASCII letters only, whatever the locale. New strings come from the C heap; the caller frees
// them with free.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <wx/string.h>

#include "core/ptr_array.h"

#ifndef QM_PRINTF_FORMAT
#define QM_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

// The tokens of a split string: one block holding each token and its NUL, and pointers into it.
struct TokenList {
    int32_t count; // number of tokens
    char* buffer;  // C heap: every token followed by a NUL
    char** items;  // C heap: count pointers into buffer
};

// A bounded text buffer.
struct TextBuf {
    char* data;        // the text
    int32_t size;      // bytes, room for the NUL included
    int32_t lastIndex; // size - 1: the longest text it can hold
    int32_t length;    // current text length
    int32_t room;      // lastIndex - length
    int32_t owned;     // 1 when data was allocated by TextBuf_Init
};

// Size of a destination that holds any Str_FormatThousands text ("-2,147,483,648" and its NUL).
enum { STR_THOUSANDS_SIZE = 16 };

// --- splitting (the text is never null) ---

// First offset from start below end whose character is not in set (end when all are).
int Str_SpanSet(const char* text, int start, int end, const char* set);
// First offset from start below end whose character is in set (end when none is).
int Str_SpanNotSet(const char* text, int start, int end, const char* set);
// Tokens are maximal runs of characters outside set. Records start and end (exclusive) offsets of the
// first n tokens and answers min(n, number of tokens).
int Str_Tokenize(const char* text, const char* set, int* starts, int* ends, int n);
// Fields separated by every single delimiter, empty ones kept: "a,,b" gives a, "", b; "a," gives a and
// "", a lone "," two empty fields, "" one empty field. Answers the number recorded, at most n.
int Str_SplitChar(const char* text, char delimiter, int* starts, int* ends, int n);

void TokenList_Init(TokenList* list);
void TokenList_Free(TokenList* list); // a null list does nothing
// Split as Str_Tokenize / Str_SplitChar into the list (emptied first); false when no token results or
// memory runs out (the list is then empty).
bool TokenList_SplitSet(const char* text, const char* set, int n, TokenList* list);
bool TokenList_SplitChar(const char* text, char delimiter, int n, TokenList* list);

// --- tests (a null text is false) ---

bool Str_IsDigits(const char* text);     // only digits; the empty string too
bool Str_IsNumber(const char* text);     // one digit or more, nothing else
bool Str_IsInteger(const char* text);    // an optional "-" and one digit or more
bool Str_IsDialString(const char* text); // only digits, "#" and "*"; the empty string too
bool Str_IsHex(const char* text);        // only hexadecimal digits; the empty string too
bool Str_IsMacText(const char* text);    // exactly 12 hexadecimal digits
// The one parser of dotted IPv4 text: four parts 0..255 (leading zeros allowed, decimal), the whole text.
// The four bytes, first part first; false with the bytes zeroed when the text is not one.
bool Ip_Parse(const char* text, uint8_t bytes[4]);
bool Ip_IsText(const char* text);        // a dotted IPv4 address: four parts 0..255, leading zeros allowed
bool Ip_IsUsable(const char* text);      // Ip_IsText, and neither 0.0.0.0 nor 255.255.255.255
// At least four "."-separated parts (runs of dots count as one), each of the first four with a leading
// number 0..255, a part of value 0 written exactly "0".
bool Str_IsIpAddress(const char* text);

// --- comparison and search ---

bool Str_Equal(const char* a, const char* b);       // false when either is null
bool Str_EqualNoCase(const char* a, const char* b); // ASCII case ignored; false when either is null
// Nulls first: -1 when only a is null, 1 when only b is, 0 for both; otherwise strcmp or the ASCII
// case-insensitive compare, as -1, 0 or 1.
int Str_CompareSafe(const char* a, const char* b, bool caseSensitive);
// Lengths below 0 mean the string length. A shorter a answers -1 and a longer one 1 before any
// character is compared; equal lengths compare the characters; -1, 0 or 1.
int Str_CompareN(const char* a, int aLen, const char* b, int bLen, bool caseSensitive);
// True when text begins with prefix; a null text matches only a null prefix, a null prefix nothing.
bool Str_StartsWith(const char* text, int textLen, const char* prefix, int prefixLen, bool caseSensitive);
// Offset of the first occurrence of the first n bytes of pattern; -1 for a null argument, n below 1,
// a text shorter than n or no occurrence.
int Str_FindN(const char* text, const char* pattern, int n);
int Str_Find(const char* text, const char* pattern); // the whole pattern; -1 for a null argument

// --- changing text in place (a null text does nothing) ---

void Str_Upper(char* text);     // ASCII letters only
void Str_Lower(char* text);     // ASCII letters only
void Str_TrimLeft(char* text);  // leading spaces
void Str_TrimRight(char* text); // trailing spaces
void Str_Trim(char* text);

// --- copies and buffers ---

char* Str_Dup(const char* text); // null for null or out of memory
// A zero-filled block of n + 1 bytes (n below 0 counts as 0) with the first n bytes of text, NULs
// included; text must hold n bytes. Null when out of memory.
char* Str_NewCopyN(const char* text, int n);
// The characters from the first to the last one above 32 (a null text counts as empty).
char* Str_TrimCopy(const char* text);
// Copies at most n characters, NUL-padding the rest of the n bytes, and a NUL at dest[n] (dest holds
// n + 1 bytes). A null source or n 0 gives the empty string; a negative n or null dest does nothing.
void Str_CopyN(char* dest, const char* src, int n);
// Copies at most size - 1 characters and a NUL; answers the number copied. A null source gives the
// empty string and answers size - 1; a size below 2 or a null dest writes nothing and answers size - 1.
int Str_CopyBounded(char* dest, const char* src, int size);
// Appends as much of src as keeps the text at most capacity characters (dest holds capacity + 1
// bytes); answers dest. Does nothing for null arguments, a capacity below 1 or a full dest.
char* Str_CatBounded(char* dest, const char* src, int capacity);
char* Str_CatBoundedSize(char* dest, const char* src, int size); // capacity size - 1
int Str_Len(const char* text);                                   // 0 for null
// The leading decimal number as atoi reads it (blanks, a sign, digits), saturated to the int range;
// 0 for null.
int Str_ToIntSafe(const char* text);
// A zero-filled block of size + 1 bytes with at most size formatted characters; shrunk to the text
// when shrink is set (the unshrunk block when that fails). Null for a size below 0 or out of memory.
char* Str_AllocPrintf(int size, bool shrink, const char* format, ...) QM_PRINTF_FORMAT(3, 4);
char* Str_VAllocPrintf(int size, bool shrink, const char* format, va_list args) QM_PRINTF_FORMAT(3, 0);
char* Str_AllocPrintfSize(int size, bool shrink, const char* format, ...) QM_PRINTF_FORMAT(3, 4);
// Formats at most max characters and a NUL (dest holds max + 1 bytes); answers the length, max when
// cut; max 0 writes the empty string and answers 0; a negative max or null dest answers -1.
int Str_PrintfN(char* dest, int max, const char* format, va_list args) QM_PRINTF_FORMAT(3, 0);
int Str_PrintfMax(char* dest, int max, const char* format, ...) QM_PRINTF_FORMAT(3, 4);
int Str_PrintfSize(char* dest, int size, const char* format, ...) QM_PRINTF_FORMAT(3, 4);
int Str_VPrintfSize(char* dest, int size, const char* format, va_list args) QM_PRINTF_FORMAT(3, 0);

// With data: over the caller's bytes (size 0 fails, a negative size means strlen + 1). Without data:
// owns a zeroed block of size bytes (size must be positive). The text is what data holds up to its
// first NUL within size bytes, else it is cut at lastIndex.
bool TextBuf_Init(TextBuf* buf, char* data, int size);
void TextBuf_Free(TextBuf* buf); // frees data when owned
// Copies min(n, lastIndex) characters and a NUL; true when nothing was cut.
bool TextBuf_AssignN(TextBuf* buf, const char* text, int n);
bool TextBuf_Assign(TextBuf* buf, const char* text);

// --- conversions ---

int Hex_DigitValue(char c); // 0..15 for a hexadecimal digit (either case); -1 for any other character
// Two upper-case digits per byte and a NUL into dest (2n + 1 bytes); the empty string for null bytes or
// n below 1. Answers dest.
char* Hex_Encode(const void* bytes, int n, char* dest);
char* Hex_EncodeAlloc(const void* bytes, int n); // null for null bytes or n below 1
// Pairs of hexadecimal digits (either case) to bytes; false for a null argument, a length below 1, an
// odd length or a non-digit (the bytes before it are written already).
bool Hex_Decode(const char* text, int length, void* dest);
uint8_t* Hex_DecodeAlloc(const char* text, int length); // length / 2 bytes; null on failure
void Mac_ToText(char* dest, const uint8_t* mac);       // 12 upper-case digits and a NUL (13 bytes)
// 12 hexadecimal digits (either case) to six bytes; false at a NUL or non-digit among the first 12.
bool Mac_FromText(const char* text, uint8_t* mac);
// "-1,234,567": groups of three digits; dest holds STR_THOUSANDS_SIZE bytes. Answers dest.
char* Str_FormatThousands(int32_t value, char* dest);

// The length of the UTF-8 character that starts text, of which at most n bytes are there: 1 to 4 for a
// well-formed one (no overlong form, surrogate or code point above U+10FFFF), 0 when its bytes are
// sound as far as they go but run past n, -1 when the bytes do not form one (a NUL ends a character as
// any byte below 0x80 does, so a NUL-terminated text may pass a large n).
int Utf8_CharLength(const char* text, size_t n);

// A name (a file name, a path, an argument) as a message line shows it: printable UTF-8 stays as it
// is; control characters (bytes below 32, 127 and U+0080..U+009F), the line and paragraph separators
// (U+2028, U+2029), the marks that change the direction of text (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069) and bytes that are not UTF-8 are written as escapes ("\t", "\n",
// "\r", else "\xNN" per byte), and a backslash as "\\", so that a name can neither end a line, move
// the cursor, turn the text around it nor pass for another name's escape. A null name shows as "".
std::string Str_ShowName(const char* name);

// A token scanner over one text. The text is held byte for byte (each byte one character of the
// string), so bytes that are not UTF-8 survive; bytes below 33 other than CR and LF are blanks.
class C_TextScanner : public wxString {
public:
    explicit C_TextScanner(const wxString& text); // scans the text's UTF-8 bytes
    explicit C_TextScanner(const char* text);     // a null text scans nothing
    C_TextScanner(const char* chars, int n);      // exactly n bytes, NULs included

    void Reset();           // length from the string, position 0
    bool AtEnd() const;     // position >= length
    bool HasMore() const;   // position < length
    bool AtLineEnd() const; // at a CR or LF
    // Moves over blanks; true when it stopped on a CR, LF or character of 33 or more, false at the end.
    bool SkipBlanks();
    // Moves over characters of 33 or more; true when it stopped on a CR, LF or blank, false at the end.
    bool ScanToken();
    // The tokens of the first line as a new PtrArray of new strings (the caller frees both). A token
    // that runs up to the end of the text, with nothing behind it, is not collected. Null when out of
    // memory.
    PtrArray* SplitLine();
    // Steps over the current character, then to just past the next LF or to the end; answers HasMore.
    bool NextLine();

    int32_t m_length;   // characters to scan
    int32_t m_position; // the scan position

private:
    unsigned CharAt(int32_t i) const;
};
