// Identifier scrambler: hides a name of identifier characters (A-Z, a-z, 0-9, "_") in a token of
// random-looking identifier characters that only a holder of the same shift number reads back, and a
// plain substitution of identifier characters. Tokens are obfuscation shared with the gateways, not
// protection: anyone with the program's alphabet and the shift reads the name.
#pragma once

#include <cstdint>

enum {
    IDSCRAMBLE_ALPHABET = 63,    // identifier characters; all position arithmetic is modulo this
    IDSCRAMBLE_NAME_MAX = 58,    // longest name a token can hide
    IDSCRAMBLE_TOKEN_MIN = 20,   // shortest token of IdScramble_Hide
    IDSCRAMBLE_TOKEN_MIN_EX = 30,// shortest token of IdScramble_HideEx
    IDSCRAMBLE_TOKEN_MAX = 63,   // longest token either writer makes
    IDSCRAMBLE_OUT_SIZE = 64     // buffer of IdScramble_Recover and IdScramble_HideInto
};

// A token under construction.
struct IdSlotMap {
    char chars[IDSCRAMBLE_TOKEN_MAX + 1];  // the token's characters, NUL after the last
    char marks[IDSCRAMBLE_TOKEN_MAX + 1];  // '1' for a used slot, '0' for a free one, NUL after the last
    int32_t length;                        // slots in use, 0..63
};

extern const char g_idPlainAlphabet[IDSCRAMBLE_ALPHABET + 1];
extern const char g_idScrambleAlphabet[IDSCRAMBLE_ALPHABET + 1];
extern const int32_t g_idInverseTable[IDSCRAMBLE_ALPHABET];

// The random source of the token writers: answers a number >= 0. The system's random source unless a
// test installs its own (null puts the system's back).
typedef uint32_t (*IdScrambleRandomFn)(void);
void IdScramble_SetRandom(IdScrambleRandomFn fn);

// --- characters and the plain substitution ---

bool IdScramble_IsIdChar(int c);
// Every character is an identifier character; the empty text passes, null does not.
bool IdScramble_IsValid(const char* text);
int IdScramble_CharIndex(int c);         // plain index 0..62, -1 for any other character
int IdScramble_EncodeChar(int c);        // the scramble character of c's plain index; others unchanged
int IdScramble_InverseIndex(int c);      // c's position in the scramble alphabet, -1 for others
int IdScramble_DecodeChar(int c);        // the plain character at that position; others unchanged
// out (as long as text, and a NUL) receives the substituted (restored) text; other characters are
// copied unchanged and make the answer false. False for null arguments.
bool IdScramble_EncodeString(const char* text, char* out);
bool IdScramble_DecodeString(const char* text, char* out);
int IdScramble_CharAt(int i, int offset);  // g_idScrambleAlphabet[(i + offset) mod 63]
int IdScramble_Unshift(int c, int offset); // (IdScramble_InverseIndex(c) - offset) mod 63, in 0..62

// --- slots ---

void IdScramble_InitMap(IdSlotMap* map);
// The first free slot at or after position (taken modulo the length), cycling once; -1 when none is.
int IdScramble_NextFreeSlot(int position, const IdSlotMap* map);
// Puts c into IdScramble_NextFreeSlot and marks it; answers the slot, -1 when none is free.
int IdScramble_PlaceChar(int c, int position, IdSlotMap* map);
// The same search over a mark text ('1' used), marking the slot found; -1 when none is free.
int IdScramble_TakeSlot(char* marks, int position);

// --- tokens ---

// A new token (the caller frees it), max(n + 5, 20) characters; null for a name longer than 58
// characters, a name with another character, or out of memory.
char* IdScramble_Hide(const char* name, int shift);
// Reads the name back into out (64 bytes). False, with out empty, for a token shorter than 20
// characters or holding another character, and for a forged token: a slot search that finds no free
// slot, a name slot at or past the token's end, or a name longer than the token's length - 5.
bool IdScramble_Recover(const char* token, int shift, char* out);
// The same with the layout given: the first slot sought from L / d, the offset character from
// (k x m) mod L, the gaps a, b and c in place of 3, 5 and 4; tokens are at least 30 characters long.
// d below 1 is refused; every position is kept in 0..L-1. RecoverEx also fails when the name and its
// NUL do not fit outSize bytes.
char* IdScramble_HideEx(const char* name, int shift, int d, int m, int a, int b, int c);
bool IdScramble_RecoverEx(const char* token, int shift, int d, int m, int a, int b, int c, char* out,
                          int outSize);
// The token copied into out (64 bytes); false when none could be made.
bool IdScramble_HideInto(const char* name, int shift, char* out);
// The token copied into out when it is shorter than outSize; false otherwise.
bool IdScramble_HideExInto(const char* name, int shift, int d, int m, int a, int b, int c, char* out,
                           int outSize);
