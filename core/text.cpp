/*
 * ASCII-only helpers for splitting, testing, comparing, copying and converting C strings, plus a
 * line scanner over wxString and a UTF-8 escaper for showing names. Str_Tokenize and Str_SplitChar
 * produce start/end offset pairs, and TokenList_Build turns them into one shared character block
 * plus an array of pointers into it. A TokenList must be initialized before its first split and
 * freed afterwards, since each split frees what the list already holds. The bounded copy and
 * printf helpers differ in whether their size argument counts the terminator: the "Size" variants
 * do and pass size - 1 on. C_TextScanner keeps each byte as one character and tracks m_position
 * against a cached m_length, which Reset must refresh.
 */
#include "core/text.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------------
// Character classes: ASCII only, never the locale.

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

static char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Collapses strcmp's arbitrary magnitudes to -1, 0 or 1, so both compare paths of Str_CompareSafe
// give the same range.
static int Sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// strlen capped to the int range, for texts whose lengths go into 32-bit fields.
static int TextLength(const char* text)
{
    size_t n = strlen(text);
    return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

static bool InSet(const char* set, char c)
{
    // The '\0' test matters because strchr also finds the set's own terminator, which would make
    // NUL a member of every set; a null set matches nothing.
    return c != '\0' && set != nullptr && strchr(set, c) != nullptr;
}

// Case-insensitive compare folding to lower case, as stricmp does: -1, 0 or 1.
static int CompareNoCase(const char* a, const char* b)
{
    // Bytes are compared unsigned after folding, so bytes above 0x7F sort after all ASCII; equal
    // bytes that are both 0 mean both strings ended together. Example: "abc" against "ABD" differs
    // at 'c' < 'd' and gives -1.
    for (;; a++, b++) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// ---------------------------------------------------------------------------------------------------
// Splitting

int Str_SpanSet(const char* text, int start, int end, const char* set)
{
    // Returns the first index at or after start whose character is not in the set, never past end;
    // a null text counts as fully skipped, and a start beyond end gives end. Callers keep end
    // within the text's length.
    if (text == nullptr)
        return end;
    int i = start < 0 ? 0 : start;
    while (i < end && InSet(set, text[i]))
        i++;
    return i < end ? i : end;
}

// Returns the first index at or after start whose character is in the set. The terminator is never
// in a set, so this scan does not stop at it: end must not exceed the text's length.
int Str_SpanNotSet(const char* text, int start, int end, const char* set)
{
    if (text == nullptr)
        return end;
    int i = start < 0 ? 0 : start;
    while (i < end && !InSet(set, text[i]))
        i++;
    return i < end ? i : end;
}

int Str_Tokenize(const char* text, const char* set, int* starts, int* ends, int n)
{
    if (text == nullptr || starts == nullptr || ends == nullptr || n < 1)
        return 0;
    int len = TextLength(text);
    int count = 0;
    int p = 0;
    while (count < n) {
        // Skips a run of separators, stops once only separators remain, then takes the following
        // run of non-separators as one token, so empty runs never become tokens and tokens past n
        // are dropped. Example: "  ab,c" with set " ," gives [2,4) and [5,6).
        p = Str_SpanSet(text, p, len, set);
        if (p >= len)
            break;
        int e = Str_SpanNotSet(text, p, len, set);
        starts[count] = p;
        ends[count] = e;
        count++;
        p = e;
    }
    return count;
}

// Unlike Str_Tokenize, every delimiter ends a field, so adjacent delimiters give empty fields and
// an empty text gives one empty field [0,0). Example: "a,,b" with ',' gives [0,1), [2,2), [3,4);
// "a," gives [0,1), [2,2).
int Str_SplitChar(const char* text, char delimiter, int* starts, int* ends, int n)
{
    if (text == nullptr || starts == nullptr || ends == nullptr || n < 1)
        return 0;
    int len = TextLength(text);
    if (len == 0) {
        starts[0] = 0;
        ends[0] = 0;
        return 1;
    }
    int count = 0;
    int p = 0;
    while (p < len && count < n) {
        starts[count] = p;
        int e = p;
        while (e < len && text[e] != delimiter)
            e++;
        ends[count] = e;
        count++;
        // Steps over the delimiter that ended the field; at the text's end p stays at len and the
        // loop stops.
        p = e < len ? e + 1 : len;
    }
    // A delimiter at the very end opens one more, empty field.
    if (text[len - 1] == delimiter && count < n) {
        starts[count] = len;
        ends[count] = len;
        count++;
    }
    return count;
}

// Sets the empty state that TokenList_Free and TokenList_Build rely on; a list must pass through
// here before its first split, because a split frees whatever pointers the list holds.
void TokenList_Init(TokenList* list)
{
    if (list == nullptr)
        return;
    list->count = 0;
    list->buffer = nullptr;
    list->items = nullptr;
}

// Resets through TokenList_Init after freeing, so a second call frees null pointers and does
// nothing.
void TokenList_Free(TokenList* list)
{
    if (list == nullptr)
        return;
    free(list->buffer);
    free(list->items);
    TokenList_Init(list);
}

// Fills the list from the split offsets; false (list empty) when there is no token or memory runs out.
static bool TokenList_Build(const char* text, bool bySet, const char* set, char delimiter, int n, TokenList* list)
{
    // Freeing first lets one list be reused across splits without leaking, and leaves it empty on
    // every early return.
    TokenList_Free(list);
    if (text == nullptr || n < 1)
        return false;
    // There are never more tokens or fields than characters plus one.
    int64_t most = static_cast<int64_t>(TextLength(text)) + 1;
    // Caps the offset arrays by the text's size rather than the caller's n. Example: "ab" with n
    // 100 gives cap 3.
    int cap = n < most ? n : static_cast<int>(most);
    int* starts = static_cast<int*>(malloc(static_cast<size_t>(cap) * sizeof(int)));
    int* ends = static_cast<int*>(malloc(static_cast<size_t>(cap) * sizeof(int)));
    bool done = false;
    if (starts != nullptr && ends != nullptr) {
        int count = bySet ? Str_Tokenize(text, set, starts, ends, cap) : Str_SplitChar(text, delimiter, starts, ends, cap);
        // Each token needs its characters plus one terminator. calloc zero-fills the block, so
        // after the memcpy calls every terminator is already in place. Example: tokens "ab" and
        // "c" need 3 + 2 = 5 bytes.
        size_t bytes = 0;
        for (int i = 0; i < count; i++)
            bytes += static_cast<size_t>(ends[i] - starts[i]) + 1;
        // With no token nothing is allocated, buffer stays null and the result is false with an
        // empty list.
        if (count > 0) {
            list->buffer = static_cast<char*>(calloc(bytes, 1));
            list->items = static_cast<char**>(malloc(static_cast<size_t>(count) * sizeof(char*)));
        }
        if (list->buffer != nullptr && list->items != nullptr) {
            char* out = list->buffer;
            for (int i = 0; i < count; i++) {
                size_t len = static_cast<size_t>(ends[i] - starts[i]);
                memcpy(out, text + starts[i], len);
                list->items[i] = out;
                // Skipping len + 1 leaves this token's zero byte behind it as its terminator.
                out += len + 1;
            }
            list->count = count;
            done = true;
        }
    }
    // The offset arrays are temporary in every case; on any failure the partly filled list is
    // freed back to empty.
    free(starts);
    free(ends);
    if (!done)
        TokenList_Free(list);
    return done;
}

bool TokenList_SplitSet(const char* text, const char* set, int n, TokenList* list)
{
    if (list == nullptr)
        return false;
    return TokenList_Build(text, true, set, '\0', n, list);
}

bool TokenList_SplitChar(const char* text, char delimiter, int n, TokenList* list)
{
    if (list == nullptr)
        return false;
    return TokenList_Build(text, false, nullptr, delimiter, n, list);
}

// ---------------------------------------------------------------------------------------------------
// Tests

bool Str_IsDigits(const char* text)
{
    // An empty string passes this test; Str_IsNumber adds the rule that at least one digit is
    // present.
    if (text == nullptr)
        return false;
    for (; *text != '\0'; text++) {
        if (!IsDigit(*text))
            return false;
    }
    return true;
}

bool Str_IsNumber(const char* text)
{
    return text != nullptr && text[0] != '\0' && Str_IsDigits(text);
}

// A leading '-' needs at least one digit after it, so "-" alone fails; '+' is not accepted.
bool Str_IsInteger(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    if (text[0] == '-')
        return Str_IsNumber(text + 1);
    return Str_IsDigits(text);
}

bool Str_IsDialString(const char* text)
{
    if (text == nullptr)
        return false;
    for (; *text != '\0'; text++) {
        if (!IsDigit(*text) && *text != '#' && *text != '*')
            return false;
    }
    return true;
}

bool Str_IsHex(const char* text)
{
    if (text == nullptr)
        return false;
    for (; *text != '\0'; text++) {
        if (Hex_DigitValue(*text) < 0)
            return false;
    }
    return true;
}

// Exactly twelve hex digits of either case with no separators, the form Mac_ToText writes and
// Mac_FromText reads.
bool Str_IsMacText(const char* text)
{
    return text != nullptr && strlen(text) == 12 && Str_IsHex(text);
}

bool Ip_Parse(const char* text, uint8_t bytes[4])
{
    if (bytes == nullptr)
        return false;
    int values[4] = {0, 0, 0, 0};
    int dots = 0;
    int value = 0;
    int digits = 0;
    bool ok = text != nullptr;
    for (const char* p = text; ok && *p != '\0'; p++) {
        if (IsDigit(*p)) {
            value = value * 10 + (*p - '0');
            // Checked after every digit, so a long run of digits stops the loop before value can
            // grow far.
            ok = value <= 255;
            digits++;
        } else if (*p == '.' && digits > 0 && dots < 3) {
            values[dots++] = value;
            value = 0;
            digits = 0;
        } else {
            ok = false;
        }
    }
    // The last part has no dot after it, so it is stored only once the whole text has been read.
    ok = ok && digits > 0 && dots == 3;
    if (ok)
        values[3] = value;
    for (int i = 0; i < 4; i++)
        bytes[i] = ok ? (uint8_t)values[i] : 0;
    return ok;
}

bool Ip_IsText(const char* text)
{
    uint8_t bytes[4];
    return Ip_Parse(text, bytes);
}

bool Ip_IsUsable(const char* text)
{
    uint8_t v[4];
    if (!Ip_Parse(text, v))
        return false;
    // Compared by value, so that 000.0.0.0 is refused as 0.0.0.0 is.
    bool zero = v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0;
    bool broadcast = v[0] == 255 && v[1] == 255 && v[2] == 255 && v[3] == 255;
    return !zero && !broadcast;
}

// Reads each dot-separated part with Str_ToIntSafe, which stops at the next non-digit. A part that
// reads as 0 must be exactly "0", which turns away "00" and non-numeric parts such as "x" that
// Str_ToIntSafe also reads as 0.
bool Str_IsIpAddress(const char* text)
{
    if (text == nullptr)
        return false;
    int starts[4];
    int ends[4];
    if (Str_Tokenize(text, ".", starts, ends, 4) < 4)
        return false;
    for (int i = 0; i < 4; i++) {
        int value = Str_ToIntSafe(text + starts[i]);
        if (value < 0 || value > 255)
            return false;
        if (value == 0 && !(ends[i] - starts[i] == 1 && text[starts[i]] == '0'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Comparison and search

bool Str_Equal(const char* a, const char* b)
{
    // Two null pointers are not equal here.
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

bool Str_EqualNoCase(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && CompareNoCase(a, b) == 0;
}

// A null pointer sorts before any string and two nulls compare equal; without case, CompareNoCase
// folds to lower case.
int Str_CompareSafe(const char* a, const char* b, bool caseSensitive)
{
    if (a == nullptr)
        return b != nullptr ? -1 : 0;
    if (b == nullptr)
        return 1;
    return caseSensitive ? Sign(strcmp(a, b)) : CompareNoCase(a, b);
}

// A negative length means the string is measured. Lengths are compared before contents, so "b"
// sorts before "aa".
int Str_CompareN(const char* a, int aLen, const char* b, int bLen, bool caseSensitive)
{
    if (a == nullptr)
        return b != nullptr ? -1 : 0;
    if (b == nullptr)
        return 1;
    if (aLen < 0)
        aLen = TextLength(a);
    if (bLen < 0)
        bLen = TextLength(b);
    if (aLen < bLen)
        return -1;
    if (aLen > bLen)
        return 1;
    if (caseSensitive)
        return Sign(strncmp(a, b, static_cast<size_t>(aLen)));
    // This path folds to upper case and compares signed chars, unlike CompareNoCase. Bytes above
    // 0x7F sort before ASCII here, and '_' sorts after 'a' here but before it in CompareNoCase.
    for (int i = 0; i < aLen; i++) {
        signed char ca = static_cast<signed char>(AsciiUpper(a[i]));
        signed char cb = static_cast<signed char>(AsciiUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

// A null text starts only with a null prefix, a non-null text never starts with a null prefix, and
// an empty prefix matches any text.
bool Str_StartsWith(const char* text, int textLen, const char* prefix, int prefixLen, bool caseSensitive)
{
    if (text == nullptr)
        return prefix == nullptr;
    if (prefix == nullptr)
        return false;
    if (textLen < 0)
        textLen = TextLength(text);
    if (prefixLen < 0)
        prefixLen = TextLength(prefix);
    if (textLen < prefixLen)
        return false;
    if (caseSensitive)
        return strncmp(text, prefix, static_cast<size_t>(prefixLen)) == 0;
    for (int i = 0; i < prefixLen; i++) {
        if (AsciiUpper(text[i]) != AsciiUpper(prefix[i]))
            return false;
        // The characters matched, so the prefix ends here too; stopping keeps explicit lengths
        // that run past both strings from reading beyond them.
        if (text[i] == '\0')
            break;
    }
    return true;
}

// Returns the first index where the first n bytes of pattern occur; when n exceeds the text's
// length the loop never runs and the result is -1. Example: "abcabc" with "ca" and n 2 gives 2.
int Str_FindN(const char* text, const char* pattern, int n)
{
    if (text == nullptr || pattern == nullptr || n < 1)
        return -1;
    int len = TextLength(text);
    for (int i = 0; i <= len - n; i++) {
        if (memcmp(text + i, pattern, static_cast<size_t>(n)) == 0)
            return i;
    }
    return -1;
}

int Str_Find(const char* text, const char* pattern)
{
    // -1 for a null argument: 0 would claim a match at the start.
    if (text == nullptr || pattern == nullptr)
        return -1;
    // An empty pattern gives n 0, which Str_FindN refuses, so it is never found.
    return Str_FindN(text, pattern, TextLength(pattern));
}

// ---------------------------------------------------------------------------------------------------
// Changing text in place

void Str_Upper(char* text)
{
    for (; text != nullptr && *text != '\0'; text++)
        *text = AsciiUpper(*text);
}

void Str_Lower(char* text)
{
    for (; text != nullptr && *text != '\0'; text++)
        *text = AsciiLower(*text);
}

// Only the space character is trimmed, not tabs or line breaks.
void Str_TrimLeft(char* text)
{
    if (text == nullptr)
        return;
    size_t skip = strspn(text, " ");
    // The ranges overlap, so memmove is needed; the + 1 also moves the terminator.
    if (skip > 0)
        memmove(text, text + skip, strlen(text + skip) + 1);
}

// Only trailing spaces are removed, by moving the terminator back.
void Str_TrimRight(char* text)
{
    if (text == nullptr)
        return;
    size_t len = strlen(text);
    while (len > 0 && text[len - 1] == ' ')
        len--;
    text[len] = '\0';
}

void Str_Trim(char* text)
{
    // Trimming the right first means the left trim's memmove shifts fewer bytes.
    Str_TrimRight(text);
    Str_TrimLeft(text);
}

// ---------------------------------------------------------------------------------------------------
// Copies and buffers

char* Str_Dup(const char* text)
{
    // The copy includes the terminator and is released with free; a null text or failed allocation
    // gives null.
    if (text == nullptr)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy != nullptr)
        memcpy(copy, text, n);
    return copy;
}

// Always returns a zeroed block of n + 1 bytes, so a null text or n at or below zero gives an
// empty string. Exactly n bytes are copied even past a NUL, so text must have n readable bytes.
char* Str_NewCopyN(const char* text, int n)
{
    if (n < 0)
        n = 0;
    char* copy = static_cast<char*>(calloc(static_cast<size_t>(n) + 1, 1));
    if (copy != nullptr && text != nullptr && n > 0)
        memcpy(copy, text, static_cast<size_t>(n));
    return copy;
}

// Unlike Str_Trim, every byte up to 32 counts as blank, tabs and line breaks included; the
// unsigned cast keeps bytes above 0x7F from counting. Example: "\t ab \n" gives a new "ab".
char* Str_TrimCopy(const char* text)
{
    if (text == nullptr)
        text = "";
    int first = 0;
    int last = TextLength(text);
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        first++;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        last--;
    return Str_NewCopyN(text + first, last - first);
}

// dest must hold n + 1 bytes. A null src zeroes all of them.
void Str_CopyN(char* dest, const char* src, int n)
{
    if (dest == nullptr || n < 0)
        return;
    if (src == nullptr) {
        memset(dest, 0, static_cast<size_t>(n) + 1);
        return;
    }
    // strncpy pads with zeros when src is shorter than n but leaves dest unterminated when it is
    // not, so dest[n] is always written.
    strncpy(dest, src, static_cast<size_t>(n));
    dest[n] = '\0';
}

// size counts the terminator, so at most size - 1 characters are copied and their count returned.
int Str_CopyBounded(char* dest, const char* src, int size)
{
    // Nothing is written here; the result is 0 for size 1 and -1 for size 0.
    if (dest == nullptr || size < 2)
        return size - 1;
    if (src == nullptr) {
        dest[0] = '\0';
        return size - 1;
    }
    int n = 0;
    while (n < size - 1 && src[n] != '\0') {
        dest[n] = src[n];
        n++;
    }
    dest[n] = '\0';
    return n;
}

// capacity counts characters without the terminator, and dest needs capacity + 1 bytes, since the
// terminator can land at dest[capacity]. Example: capacity 5, dest "abc", src "xyz" gives "abcxy".
char* Str_CatBounded(char* dest, const char* src, int capacity)
{
    if (dest == nullptr || src == nullptr || capacity < 1)
        return dest;
    size_t len = strnlen(dest, static_cast<size_t>(capacity));
    if (len >= static_cast<size_t>(capacity))
        return dest;
    // Takes at most the room left, stopping early at src's terminator.
    size_t add = strnlen(src, static_cast<size_t>(capacity) - len);
    memcpy(dest + len, src, add);
    dest[len + add] = '\0';
    return dest;
}

// size counts the terminator, so one less is the character capacity.
char* Str_CatBoundedSize(char* dest, const char* src, int size)
{
    return Str_CatBounded(dest, src, size - 1);
}

int Str_Len(const char* text)
{
    return text == nullptr ? 0 : TextLength(text);
}

int Str_ToIntSafe(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    // Skips spaces and the controls tab through carriage return, then reads an optional sign and
    // the digits up to the first non-digit; no digits gives 0.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Accumulated as a negative number, which reaches INT_MIN; saturated rather than wrapped.
    int64_t value = 0;
    for (; IsDigit(*p); p++) {
        value = value * 10 - (*p - '0');
        // The floor sits one below INT_MIN, so positive input still ends above INT_MAX after
        // negation and clamps, and value * 10 never overflows. Example: "99999999999" gives
        // INT_MAX, while "-2147483648" gives INT_MIN exactly.
        if (value < INT64_C(-2147483649))
            value = INT64_C(-2147483649);
    }
    if (!negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// size counts characters without the terminator, and longer output is cut to size. A formatting
// error leaves an empty string. The caller releases the block with free; size 0 gives a one-byte
// empty string.
char* Str_VAllocPrintf(int size, bool shrink, const char* format, va_list args)
{
    if (size < 0 || format == nullptr)
        return nullptr;
    char* block = static_cast<char*>(calloc(static_cast<size_t>(size) + 1, 1));
    if (block == nullptr)
        return nullptr;
    if (vsnprintf(block, static_cast<size_t>(size) + 1, format, args) < 0)
        block[0] = '\0';
    // Shrinking to the text's length is optional; if realloc fails the larger block is still valid
    // and is returned.
    if (shrink) {
        char* smaller = static_cast<char*>(realloc(block, strlen(block) + 1));
        if (smaller != nullptr)
            block = smaller;
    }
    return block;
}

char* Str_AllocPrintf(int size, bool shrink, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* block = Str_VAllocPrintf(size, shrink, format, args);
    va_end(args);
    return block;
}

char* Str_AllocPrintfSize(int size, bool shrink, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // size counts the terminator here, so size 0 becomes -1 and yields null.
    char* block = Str_VAllocPrintf(size - 1, shrink, format, args);
    va_end(args);
    return block;
}

// dest must hold max + 1 bytes. vsnprintf returns the full length it wanted, so the result is
// clamped to what was kept. Example: max 4 with output "hello" stores "hell" and returns 4.
int Str_PrintfN(char* dest, int max, const char* format, va_list args)
{
    if (dest == nullptr || max < 0)
        return -1;
    if (max == 0 || format == nullptr) {
        dest[0] = '\0';
        return format == nullptr ? -1 : 0;
    }
    int n = vsnprintf(dest, static_cast<size_t>(max) + 1, format, args);
    if (n < 0) {
        dest[0] = '\0';
        return -1;
    }
    // A count equal to max can mean the output was cut.
    return n > max ? max : n;
}

int Str_PrintfMax(char* dest, int max, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = Str_PrintfN(dest, max, format, args);
    va_end(args);
    return n;
}

// size counts the terminator, so size 1 stores only it and size 0 returns -1 without writing.
int Str_VPrintfSize(char* dest, int size, const char* format, va_list args)
{
    return Str_PrintfN(dest, size - 1, format, args);
}

int Str_PrintfSize(char* dest, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = Str_PrintfN(dest, size - 1, format, args);
    va_end(args);
    return n;
}

// Either wraps the caller's array, which is never freed here, or allocates a zeroed block of size
// bytes marked owned. Zeroing buf first leaves it empty on every failure. Example: size 8 holding
// "abc" gives lastIndex 7, length 3 and room 4.
bool TextBuf_Init(TextBuf* buf, char* data, int size)
{
    if (buf == nullptr)
        return false;
    memset(buf, 0, sizeof *buf);
    if (data != nullptr) {
        if (size == 0)
            return false;
        // A negative size measures the text, so the buffer holds exactly its current text with
        // room 0; the INT32_MAX test keeps n + 1 within int.
        if (size < 0) {
            size_t n = strlen(data);
            if (n >= INT32_MAX)
                return false;
            size = static_cast<int>(n) + 1;
        }
    } else {
        if (size < 1)
            return false;
        data = static_cast<char*>(calloc(static_cast<size_t>(size), 1));
        if (data == nullptr)
            return false;
        buf->owned = 1;
    }
    buf->data = data;
    buf->size = size;
    // The last byte is reserved for a terminator, so lastIndex characters at most are stored.
    buf->lastIndex = size - 1;
    const void* nul = memchr(data, 0, static_cast<size_t>(size));
    if (nul != nullptr) {
        buf->length = static_cast<int32_t>(static_cast<const char*>(nul) - data);
    } else {
        // With no NUL inside size bytes, the text is cut by writing one at the last byte.
        data[buf->lastIndex] = '\0';
        buf->length = buf->lastIndex;
    }
    buf->room = buf->lastIndex - buf->length;
    return true;
}

// Only an owned block is freed; the struct is zeroed afterwards, so reuse needs TextBuf_Init
// again.
void TextBuf_Free(TextBuf* buf)
{
    if (buf == nullptr)
        return;
    if (buf->owned)
        free(buf->data);
    memset(buf, 0, sizeof *buf);
}

// Copies up to n characters, stopping at a NUL in text, and cuts to lastIndex; the result is true
// only if nothing was cut. Example: lastIndex 7 with "abcdefghij" and n 10 keeps 7 and returns
// false. A null text stores an empty string and returns true.
bool TextBuf_AssignN(TextBuf* buf, const char* text, int n)
{
    if (buf == nullptr || buf->data == nullptr)
        return false;
    if (text == nullptr || n < 0)
        n = 0;
    int len = static_cast<int>(strnlen(text != nullptr ? text : "", static_cast<size_t>(n)));
    int keep = len < buf->lastIndex ? len : buf->lastIndex;
    if (keep > 0)
        memcpy(buf->data, text, static_cast<size_t>(keep));
    buf->data[keep] = '\0';
    buf->length = keep;
    buf->room = buf->lastIndex - keep;
    return keep == len;
}

bool TextBuf_Assign(TextBuf* buf, const char* text)
{
    return TextBuf_AssignN(buf, text, text != nullptr ? TextLength(text) : 0);
}

// ---------------------------------------------------------------------------------------------------
// Conversions

static const char k_hexDigits[] = "0123456789ABCDEF";

int Hex_DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// dest must hold 2n + 1 bytes; each byte gives its high digit first, in upper case. Example: byte
// 0x3C gives "3C". A null input or n below 1 leaves an empty string.
char* Hex_Encode(const void* bytes, int n, char* dest)
{
    if (dest == nullptr)
        return nullptr;
    dest[0] = '\0';
    if (bytes == nullptr || n < 1)
        return dest;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < n; i++) {
        // The size_t casts keep 2 * i from overflowing int for large n.
        dest[2 * static_cast<size_t>(i)] = k_hexDigits[in[i] >> 4];
        dest[2 * static_cast<size_t>(i) + 1] = k_hexDigits[in[i] & 15];
    }
    dest[2 * static_cast<size_t>(n)] = '\0';
    return dest;
}

char* Hex_EncodeAlloc(const void* bytes, int n)
{
    if (bytes == nullptr || n < 1)
        return nullptr;
    char* dest = static_cast<char*>(malloc(2 * static_cast<size_t>(n) + 1));
    return dest != nullptr ? Hex_Encode(bytes, n, dest) : nullptr;
}

// length must be positive and even; byte i / 2 is built from the two digits at i and i + 1. On
// failure, bytes decoded before the bad pair are already in dest.
bool Hex_Decode(const char* text, int length, void* dest)
{
    if (text == nullptr || dest == nullptr || length < 1 || length % 2 != 0)
        return false;
    unsigned char* out = static_cast<unsigned char*>(dest);
    for (int i = 0; i < length; i += 2) {
        int hi = Hex_DigitValue(text[i]);
        // The second digit is read only when the first was valid, so a text shorter than length
        // stops at its terminator without reading beyond it.
        int lo = hi < 0 ? -1 : Hex_DigitValue(text[i + 1]);
        if (lo < 0)
            return false;
        out[i / 2] = static_cast<unsigned char>((hi << 4) | lo);
    }
    return true;
}

// Returns length / 2 decoded bytes for the caller to free, or null, with the partly written block
// freed on a bad digit.
uint8_t* Hex_DecodeAlloc(const char* text, int length)
{
    if (text == nullptr || length < 1 || length % 2 != 0)
        return nullptr;
    uint8_t* dest = static_cast<uint8_t*>(malloc(static_cast<size_t>(length / 2)));
    if (dest != nullptr && !Hex_Decode(text, length, dest)) {
        free(dest);
        dest = nullptr;
    }
    return dest;
}

// dest must hold 13 bytes: six bytes as twelve upper-case hex digits with no separators, plus the
// terminator.
void Mac_ToText(char* dest, const uint8_t* mac)
{
    if (dest == nullptr)
        return;
    if (mac == nullptr) {
        dest[0] = '\0';
        return;
    }
    Hex_Encode(mac, 6, dest);
}

// Reads exactly the first twelve characters as hex and ignores anything after them; a shorter text
// fails at its terminator, which is not a hex digit.
bool Mac_FromText(const char* text, uint8_t* mac)
{
    if (text == nullptr || mac == nullptr)
        return false;
    uint8_t bytes[6];
    for (int i = 0; i < 12; i += 2) {
        int hi = Hex_DigitValue(text[i]);
        int lo = hi < 0 ? -1 : Hex_DigitValue(text[i + 1]);
        if (lo < 0)
            return false;
        bytes[i / 2] = static_cast<uint8_t>((hi << 4) | lo);
    }
    // Decoding into a local array means mac is changed only on success, unlike Hex_Decode.
    memcpy(mac, bytes, sizeof bytes);
    return true;
}

char* Str_FormatThousands(int32_t value, char* dest)
{
    if (dest == nullptr)
        return nullptr;
    // Built from the right on the magnitude in 64 bits, so INT32_MIN needs no special case.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    char digits[STR_THOUSANDS_SIZE];
    int n = 0;
    int inGroup = 0;
    // Digits come out least significant first, with a comma before each fourth digit and the sign
    // last, and are then reversed into dest. Example: -1234567 builds "765,432,1-" and yields
    // "-1,234,567", which needs 11 bytes in dest.
    do {
        if (inGroup == 3) {
            digits[n++] = ',';
            inGroup = 0;
        }
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        inGroup++;
    } while (magnitude > 0);
    if (value < 0)
        digits[n++] = '-';
    for (int i = 0; i < n; i++)
        dest[i] = digits[n - 1 - i];
    dest[n] = '\0';
    return dest;
}

// ---------------------------------------------------------------------------------------------------
// C_TextScanner

// Each byte becomes one character of the string (Latin-1), so every byte survives the round trip.
static wxString BytesAsChars(const char* chars, size_t n)
{
    if (chars == nullptr || n == 0)
        return wxString();
    return wxString(chars, wxConvISO8859_1, n);
}

// The text goes to UTF-8 first and each byte then becomes one character, so positions are byte
// offsets and a non-ASCII character spans several positions. Reset must follow the assignment,
// because it caches the length.
C_TextScanner::C_TextScanner(const wxString& text) : wxString()
{
    wxScopedCharBuffer bytes = text.utf8_str();
    wxString::operator=(BytesAsChars(bytes.data(), bytes.length()));
    Reset();
}

C_TextScanner::C_TextScanner(const char* text) : wxString(BytesAsChars(text, text != nullptr ? strlen(text) : 0))
{
    Reset();
}

C_TextScanner::C_TextScanner(const char* chars, int n)
    : wxString(BytesAsChars(chars, n > 0 ? static_cast<size_t>(n) : 0))
{
    Reset();
}

// No bounds check: every caller first tests the position against m_length. For text set by these
// constructors the value is a byte, 0 to 255.
unsigned C_TextScanner::CharAt(int32_t i) const
{
    return static_cast<unsigned>(GetChar(static_cast<size_t>(i)).GetValue());
}

// Caches the string's length, capped to int32, and returns to the start; m_length goes stale if
// the string changes without a new call here.
void C_TextScanner::Reset()
{
    size_t n = wxString::length();
    m_length = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    m_position = 0;
}

bool C_TextScanner::AtEnd() const
{
    return m_position >= m_length;
}

bool C_TextScanner::HasMore() const
{
    return m_position < m_length;
}

bool C_TextScanner::AtLineEnd() const
{
    if (m_position >= m_length)
        return false;
    unsigned c = CharAt(m_position);
    return c == '\r' || c == '\n';
}

// Passes bytes below 33 except CR and LF. True means it stopped at a line break or a token byte
// (33 and up, bytes above 0x7F included); false means the text ran out.
bool C_TextScanner::SkipBlanks()
{
    if (m_position >= m_length)
        return false;
    for (; m_position < m_length; m_position++) {
        unsigned c = CharAt(m_position);
        if (c == '\r' || c == '\n' || c >= 33)
            return true;
    }
    return false;
}

// Advances to the first byte below 33, whether blank or line break; false means the token ran to
// the end of the text.
bool C_TextScanner::ScanToken()
{
    if (m_position >= m_length)
        return false;
    for (; m_position < m_length; m_position++) {
        if (CharAt(m_position) < 33)
            return true;
    }
    return false;
}

// Always rescans from the start and reads only the first line, splitting it at bytes up to 32. The
// caller owns the array and its malloc'd token copies. Example: "ab  cd\r\n" gives "ab" and "cd".
PtrArray* C_TextScanner::SplitLine()
{
    PtrArray* tokens = PtrArray_New(-1, 10);
    if (tokens == nullptr)
        return nullptr;
    m_position = 0;
    while (SkipBlanks() && !AtLineEnd()) {
        int32_t start = m_position;
        if (!ScanToken())
            break; // a token with nothing behind it is not collected
        int32_t n = m_position - start;
        char* token = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
        if (token != nullptr) {
            for (int32_t i = 0; i < n; i++)
                token[i] = static_cast<char>(CharAt(start + i));
            token[n] = '\0';
        }
        // On a failed allocation or add, the token not yet in the array is freed and the array
        // torn down, so the caller gets null and has nothing to release.
        if (token == nullptr || PtrArray_Add(tokens, token) != PTRARRAY_OK) {
            free(token);
            PtrArray_Destroy(tokens, true);
            free(tokens);
            return nullptr;
        }
    }
    return tokens;
}

// Moves past the current line and returns whether any text remains; at the end it does nothing and
// returns false. A CR alone does not end a line. Example: "a\nb" from 0 moves to 2 and returns
// true.
bool C_TextScanner::NextLine()
{
    if (m_position < m_length) {
        // Stepping over an LF already ends the line; anything else runs on to just past the next LF.
        bool wasLineFeed = CharAt(m_position) == '\n';
        m_position++;
        if (!wasLineFeed) {
            while (m_position < m_length && CharAt(m_position) != '\n')
                m_position++;
            if (m_position < m_length)
                m_position++;
        }
    }
    return m_position < m_length;
}

// Returns the byte count, 1 to 4, of a well-formed sequence at text, 0 when n is zero or the n
// bytes end before the sequence does, and -1 when the bytes are malformed. Lead bytes 0x80 to 0xC1
// and 0xF5 up are refused. Example: E0 followed by 80 gives -1, since E0 needs a second byte of at
// least A0.
int Utf8_CharLength(const char* text, size_t n)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (n == 0)
        return 0;
    unsigned char c = bytes[0];
    size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0)
        return -1;
    // The second byte's range also shuts out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    for (size_t k = 1; k < length; k++) {
        if (k >= n)
            return 0;
        unsigned char next = bytes[k];
        // After the second byte, every continuation byte must lie in 80 to BF.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return -1;
    }
    return (int)length;
}

// Whether the UTF-8 character of n bytes at c is one a name shows escaped: a C0 or C1 control, DEL,
// the line and paragraph separators (U+2028, U+2029), or a mark that turns the direction of the text
// around it (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069).
static bool ShowsEscaped(const unsigned char* c, int n)
{
    if (n == 1)
        return *c < 0x20 || *c == 0x7F;
    // C2 80 to C2 9F are the C1 controls, D8 9C is U+061C; for three bytes, E2 80 8E/8F, E2 80 A8
    // to AE and E2 81 A6 to A9 cover the rest of the list above.
    if (n == 2)
        return (c[0] == 0xC2 && c[1] < 0xA0) || (c[0] == 0xD8 && c[1] == 0x9C);
    if (n != 3 || c[0] != 0xE2)
        return false;
    if (c[1] == 0x80)
        return c[2] == 0x8E || c[2] == 0x8F || (c[2] >= 0xA8 && c[2] <= 0xAE);
    return c[1] == 0x81 && c[2] >= 0xA6 && c[2] <= 0xA9;
}

// Copies the name, doubling each backslash, keeping well-formed characters that need no escape and
// escaping each byte of the rest. Doubling keeps a literal "\x41" in a name apart from an escape.
// Example: a tab becomes backslash t, and U+202E becomes \xE2\x80\xAE.
std::string Str_ShowName(const char* name)
{
    std::string shown;
    if (name == nullptr)
        return shown;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(name);
    while (*c != '\0') {
        int n = Utf8_CharLength(reinterpret_cast<const char*>(c), SIZE_MAX);
        // With SIZE_MAX as the limit the scan ends at the terminator, which is not a continuation
        // byte, so a cut-off sequence gives -1 and is never 0.
        if (n == 1 && *c == '\\') {
            shown += "\\\\";
            c++;
            continue;
        }
        if (n > 0 && !ShowsEscaped(c, n)) {
            shown.append(reinterpret_cast<const char*>(c), (size_t)n);
            c += n;
            continue;
        }
        // One escape per byte: a C1 control or a mark as its bytes, a stray byte alone.
        for (int i = 0; i < (n > 0 ? n : 1); i++, c++) {
            char escape[8];
            // Tab, line feed and carriage return get their short escapes; every other byte here,
            // malformed or part of an escaped character, is written as two upper-case hex digits.
            if (*c == '\t' || *c == '\n' || *c == '\r')
                snprintf(escape, sizeof escape, "\\%c", *c == '\t' ? 't' : *c == '\n' ? 'n' : 'r');
            else
                snprintf(escape, sizeof escape, "\\x%02X", *c);
            shown += escape;
        }
    }
    return shown;
}
