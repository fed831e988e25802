// Identifier scrambler: the alphabets, the slot search and the token writers and readers.
#include "config/id_scramble.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/random.h>

// This order gives each character its plain index (A-Z 0..25, a-z 26..51, digits 52..61, '_' 62),
// the same as IdScramble_CharIndex, and the decoders index into it by that order.
const char g_idPlainAlphabet[IDSCRAMBLE_ALPHABET + 1] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

// The scramble order is part of the token format: the gateways read tokens with the same table, so it
// must never change. The golden token of the tests pins it.
const char g_idScrambleAlphabet[IDSCRAMBLE_ALPHABET + 1] =
    "YdRSfnKg9C6cvZEhIjkblp5o8GiNqe4PAUMy1LF2uWaDH_TrsOB73wtXJzQVx0m";

// Position in g_idScrambleAlphabet of each character, by the character's plain index.
const int32_t g_idInverseTable[IDSCRAMBLE_ALPHABET] = {
    32, 50, 9,  43, 14, 38, 25, 44, 16, 56, 6,  37, 34, 27, 49, 31, 58, 2,  3,  46, 33,
    59, 41, 55, 0,  13, 42, 19, 11, 1,  29, 4,  7,  15, 26, 17, 18, 20, 62, 5,  23, 21,
    28, 47, 48, 54, 40, 12, 53, 60, 35, 57, 61, 36, 39, 52, 30, 22, 10, 51, 24, 8,  45,
};

// Storing r2 + 5 keeps the index at most 62, which is inside the 63-character alphabet.
enum {
    OFFSET_RANGE = 58,  // the token's offset r2 is drawn below this
    OFFSET_BASE = 5     // and stored as r2 + 5
};

static uint32_t SystemRandom(void)
{
    uint32_t value = 0;
    // When getrandom fails or returns fewer than four bytes, a mix of time, clock and rand()
    // stands in, so a token can still be written.
    if (getrandom(&value, sizeof value, 0) != (ssize_t)sizeof value)
        value = (uint32_t)time(nullptr) ^ (uint32_t)clock() ^ (uint32_t)rand();
    return value;
}

// Every writer call shares this source, and a test may swap it to get repeatable tokens.
static IdScrambleRandomFn s_random = SystemRandom;

void IdScramble_SetRandom(IdScrambleRandomFn fn)
{
    s_random = fn != nullptr ? fn : SystemRandom;
}

static int Draw(int below)
{
    // below must be positive; for example, Draw(20) answers 0..19.
    return (int)(s_random() % (uint32_t)below);
}

// x modulo n, in 0..n-1 for any sign of x.
static int Wrap(int64_t x, int n)
{
    // C++ % keeps the sign of the dividend, so a negative remainder is lifted by n: Wrap(-3, 63)
    // is 60.
    int64_t r = x % n;
    return (int)(r < 0 ? r + n : r);
}

// --- characters ---

bool IdScramble_IsIdChar(int c)
{
    return IdScramble_CharIndex(c) >= 0;
}

bool IdScramble_IsValid(const char* text)
{
    if (text == nullptr)
        return false;
    for (const char* p = text; *p != '\0'; p++) {
        if (!IdScramble_IsIdChar((unsigned char)*p))
            return false;
    }
    return true;
}

int IdScramble_CharIndex(int c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return 26 + c - 'a';
    if (c >= '0' && c <= '9')
        return 52 + c - '0';
    if (c == '_')
        return 62;
    return -1;
}

int IdScramble_EncodeChar(int c)
{
    int i = IdScramble_CharIndex(c);
    // Other characters pass through so that MapString can copy them and still report the failure.
    return i < 0 ? c : g_idScrambleAlphabet[i];
}

int IdScramble_InverseIndex(int c)
{
    int i = IdScramble_CharIndex(c);
    return i < 0 ? -1 : g_idInverseTable[i];
}

int IdScramble_DecodeChar(int c)
{
    int k = IdScramble_InverseIndex(c);
    return k < 0 ? c : g_idPlainAlphabet[k];
}

static bool MapString(const char* text, char* out, int (*map)(int))
{
    if (text == nullptr || out == nullptr)
        return false;
    // Mapping goes on after a bad character, so out always gets the full length and its NUL.
    bool ok = true;
    size_t i = 0;
    for (; text[i] != '\0'; i++) {
        int c = (unsigned char)text[i];
        if (!IdScramble_IsIdChar(c))
            ok = false;
        out[i] = (char)map(c);
    }
    out[i] = '\0';
    return ok;
}

bool IdScramble_EncodeString(const char* text, char* out)
{
    return MapString(text, out, IdScramble_EncodeChar);
}

bool IdScramble_DecodeString(const char* text, char* out)
{
    return MapString(text, out, IdScramble_DecodeChar);
}

int IdScramble_CharAt(int i, int offset)
{
    return g_idScrambleAlphabet[Wrap((int64_t)i + offset, IDSCRAMBLE_ALPHABET)];
}

int IdScramble_Unshift(int c, int offset)
{
    return Wrap((int64_t)IdScramble_InverseIndex(c) - offset, IDSCRAMBLE_ALPHABET);
}

// --- slots ---

void IdScramble_InitMap(IdSlotMap* map)
{
    if (map != nullptr)
        memset(map, 0, sizeof *map);
}

// The first slot at or after position (modulo length) whose mark is not '1'; -1 when none is.
static int FindFree(const char* marks, int length, int64_t position)
{
    if (marks == nullptr || length < 1)
        return -1;
    // The start is wrapped first, so an out-of-range position lands inside the map; for example,
    // position 23 in 20 slots starts the search at 3.
    int start = Wrap(position, length);
    for (int i = 0; i < length; i++) {
        int slot = (start + i) % length;
        if (marks[slot] != '1')
            return slot;
    }
    return -1;
}

int IdScramble_NextFreeSlot(int position, const IdSlotMap* map)
{
    return map != nullptr ? FindFree(map->marks, map->length, position) : -1;
}

int IdScramble_PlaceChar(int c, int position, IdSlotMap* map)
{
    int slot = IdScramble_NextFreeSlot(position, map);
    if (slot >= 0) {
        map->chars[slot] = (char)c;
        map->marks[slot] = '1';
    }
    return slot;
}

int IdScramble_TakeSlot(char* marks, int position)
{
    if (marks == nullptr)
        return -1;
    // The length of the mark text is the slot count, so the caller must put the NUL right after
    // the token's length.
    int slot = FindFree(marks, (int)strlen(marks), position);
    if (slot >= 0)
        marks[slot] = '1';
    return slot;
}

// --- tokens ---

// Where a token's fields sit: the first slot from L / d, the offset character from (k x num / den)
// mod L, the gaps a, b and c, and the shortest token.
struct Layout {
    int d;
    int64_t num;
    int den;
    int a, b, c;
    int minLength;
};

// The first slot is L / 2, and the offset character sits at (3k / 2) mod L with integer division.
static const Layout kStandard = {2, 3, 2, 3, 5, 4, IDSCRAMBLE_TOKEN_MIN};

static Layout ExLayout(int d, int m, int a, int b, int c)
{
    // A den of 1 makes the offset position k x m.
    return Layout{d, m, 1, a, b, c, IDSCRAMBLE_TOKEN_MIN_EX};
}

static int64_t OffsetPosition(const Layout* lay, int k)
{
    return (int64_t)k * lay->num / lay->den;
}

static char* HideWith(const char* name, int shift, const Layout* lay)
{
    // The writer refuses d below 1 because L / d is the first search position.
    if (name == nullptr || lay->d < 1 || !IdScramble_IsValid(name))
        return nullptr;
    size_t nameLength = strlen(name);
    if (nameLength > IDSCRAMBLE_NAME_MAX)
        return nullptr;
    int n = (int)nameLength;
    // Five slots carry fields beside the name: r1, the offset, the length, the start pointer and
    // r3. A three-character name gives max(8, 20) = 20 slots.
    int length = n + 5 > lay->minLength ? n + 5 : lay->minLength;

    IdSlotMap map;
    IdScramble_InitMap(&map);
    map.length = length;
    memset(map.chars, '*', (size_t)length);
    memset(map.marks, '0', (size_t)length);

    // r1 is stored plain but combined with the shift into k, so a reader with another shift seeks
    // the offset character in the wrong slot.
    int r1 = Draw(IDSCRAMBLE_ALPHABET);
    int k = Wrap((int64_t)shift + r1, IDSCRAMBLE_ALPHABET);
    // ReadBack takes its slots in exactly this order, and both sides settle a collision with the
    // next free slot, so they land alike. With L 20 and k 7 the first slot is 10, and the offset
    // position 21 / 2 = 10 is taken, so the offset goes to 11. The length then sits at 14, the
    // start pointer at 19, and r3 at 23 mod 20 = 3 when that slot is free.
    IdScramble_PlaceChar(g_idScrambleAlphabet[r1], length / lay->d, &map);
    int r2 = Draw(OFFSET_RANGE);
    // The offset character holds r2 + 5 unshifted; every other field is shifted by r2 through
    // IdScramble_CharAt.
    int p = IdScramble_PlaceChar(g_idScrambleAlphabet[r2 + OFFSET_BASE], Wrap(OffsetPosition(lay, k), length), &map);
    p = IdScramble_PlaceChar(IdScramble_CharAt(n, r2), Wrap((int64_t)p + lay->a, length), &map);
    // The slot that will say where the name starts is reserved before the start is chosen.
    p = IdScramble_PlaceChar('*', Wrap((int64_t)p + lay->b, length), &map);
    // The placeholder marks the start slot so that later placements skip it; the first name
    // character replaces it.
    int q = IdScramble_PlaceChar('q', Draw(length), &map);
    map.chars[p] = (char)IdScramble_CharAt(q, r2);
    int r3 = Draw(length);
    // r3 sets the stride, r3 + 1, between name characters.
    IdScramble_PlaceChar(IdScramble_CharAt(r3, r2), Wrap((int64_t)p + lay->c, length), &map);
    for (int i = 0; i < n; i++) {
        int c = IdScramble_CharAt(IdScramble_CharIndex((unsigned char)name[i]), r2);
        if (i == 0)
            map.chars[q] = (char)c;
        else
            IdScramble_PlaceChar(c, Wrap((int64_t)(r3 + 1) * i + q, length), &map);
    }
    // Unused slots get random characters shifted by r2, so they look like field characters.
    for (int i = 0; i < length; i++) {
        if (map.marks[i] != '1')
            map.chars[i] = (char)IdScramble_CharAt(Draw(IDSCRAMBLE_ALPHABET), r2);
    }
    map.chars[length] = '\0';
    // The caller owns the token and must free it.
    char* token = (char*)malloc((size_t)length + 1);
    if (token != nullptr)
        memcpy(token, map.chars, (size_t)length + 1);
    return token;
}

// Reads the name of a token into out; false for anything that is not a token of this layout.
static bool ReadBack(const char* token, int shift, const Layout* lay, char* out, int outSize, char* marks,
                     int length)
{
    // The marks start all '0', and each TakeSlot repeats one PlaceChar of HideWith in the same
    // order.
    int t1 = IdScramble_TakeSlot(marks, length / lay->d);
    if (t1 < 0)
        return false;
    // token[t1] is the scramble character of r1, so its inverse index gives r1 back, and k equals
    // the writer's for the same shift.
    int k = Wrap((int64_t)shift + IdScramble_InverseIndex((unsigned char)token[t1]), IDSCRAMBLE_ALPHABET);
    int t2 = IdScramble_TakeSlot(marks, Wrap(OffsetPosition(lay, k), length));
    if (t2 < 0)
        return false;
    // This step undoes the + 5 the writer added, and wrapping keeps r2 in 0..62.
    int r2 = Wrap((int64_t)IdScramble_InverseIndex((unsigned char)token[t2]) - OFFSET_BASE, IDSCRAMBLE_ALPHABET);
    int t3 = IdScramble_TakeSlot(marks, Wrap((int64_t)t2 + lay->a, length));
    if (t3 < 0)
        return false;
    int n = IdScramble_Unshift((unsigned char)token[t3], r2);
    // The writer makes L at least n + 5, so a larger n cannot come from it; the n + 1 check leaves
    // room for the NUL.
    if (n > length - 5 || n + 1 > outSize)
        return false;
    int t4 = IdScramble_TakeSlot(marks, Wrap((int64_t)t3 + lay->b, length));
    if (t4 < 0)
        return false;
    int q = IdScramble_Unshift((unsigned char)token[t4], r2);
    // Unshift can answer up to 62, which is past a shorter token. Slot q was free after the four
    // fields, so taking it here marks q itself, as the writer's placeholder did.
    if (q >= length || IdScramble_TakeSlot(marks, q) < 0)
        return false;
    int t5 = IdScramble_TakeSlot(marks, Wrap((int64_t)t4 + lay->c, length));
    if (t5 < 0)
        return false;
    int r3 = IdScramble_Unshift((unsigned char)token[t5], r2);
    for (int i = 0; i < n; i++) {
        // The first character is read straight from q, and later ones repeat the writer's stride
        // search.
        int slot = i == 0 ? q : IdScramble_TakeSlot(marks, Wrap((int64_t)(r3 + 1) * i + q, length));
        if (slot < 0)
            return false;
        out[i] = g_idPlainAlphabet[IdScramble_Unshift((unsigned char)token[slot], r2)];
    }
    out[n] = '\0';
    return true;
}

static bool RecoverWith(const char* token, int shift, const Layout* lay, char* out, int outSize)
{
    if (out == nullptr || outSize < 1)
        return false;
    // out is emptied first so that every failure leaves an empty string.
    out[0] = '\0';
    if (token == nullptr || lay->d < 1 || !IdScramble_IsValid(token))
        return false;
    size_t tokenLength = strlen(token);
    // The upper bound keeps length + 1 within an int and within the allocation size.
    if (tokenLength < (size_t)lay->minLength || tokenLength > (size_t)INT32_MAX - 1)
        return false;
    int length = (int)tokenLength;
    char* marks = (char*)malloc((size_t)length + 1);
    if (marks == nullptr)
        return false;
    memset(marks, '0', (size_t)length);
    marks[length] = '\0';
    bool ok = ReadBack(token, shift, lay, out, outSize, marks, length);
    // marks is freed whatever ReadBack answered.
    free(marks);
    if (!ok)
        out[0] = '\0';
    return ok;
}

char* IdScramble_Hide(const char* name, int shift)
{
    return HideWith(name, shift, &kStandard);
}

bool IdScramble_Recover(const char* token, int shift, char* out)
{
    return RecoverWith(token, shift, &kStandard, out, IDSCRAMBLE_OUT_SIZE);
}

char* IdScramble_HideEx(const char* name, int shift, int d, int m, int a, int b, int c)
{
    Layout lay = ExLayout(d, m, a, b, c);
    return HideWith(name, shift, &lay);
}

bool IdScramble_RecoverEx(const char* token, int shift, int d, int m, int a, int b, int c, char* out,
                          int outSize)
{
    Layout lay = ExLayout(d, m, a, b, c);
    return RecoverWith(token, shift, &lay, out, outSize);
}

static bool CopyToken(char* token, char* out, int outSize)
{
    if (token == nullptr)
        return false;
    size_t n = strlen(token);
    // n < outSize leaves room for the NUL.
    bool ok = out != nullptr && n < (size_t)outSize;
    if (ok)
        memcpy(out, token, n + 1);
    // The token is freed whether or not it fit.
    free(token);
    return ok;
}

bool IdScramble_HideInto(const char* name, int shift, char* out)
{
    if (out == nullptr)
        return false;
    return CopyToken(IdScramble_Hide(name, shift), out, IDSCRAMBLE_OUT_SIZE);
}

bool IdScramble_HideExInto(const char* name, int shift, int d, int m, int a, int b, int c, char* out,
                           int outSize)
{
    if (out == nullptr || outSize < 1)
        return false;
    return CopyToken(IdScramble_HideEx(name, shift, d, m, a, b, c), out, outSize);
}
