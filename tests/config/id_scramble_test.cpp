// Identifier scrambler: substitution, token round trips, the frozen format and forged tokens.
#include "config/id_scramble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Generator state shared by FixedDraws and FixedRandom. It lives at file scope because the
// callback handed to IdScramble_SetRandom takes no argument, so the seed can only reach it through
// this variable.
uint32_t g_state = 1;

// A fixed draw sequence for the token writers.
uint32_t FixedDraws()
{
    // Each draw steps a 32-bit linear congruential generator, which wraps modulo 2^32 as unsigned
    // arithmetic, and returns the top 24 bits. From state 1 the state becomes 1103515245 + 12345 =
    // 1103527590, and the draw is 1103527590 >> 8 = 4310654.
    g_state = g_state * 1103515245u + 12345u;
    return g_state >> 8;
}

// Scope guard for reproducible tokens. The constructor reseeds the shared state and installs
// FixedDraws. The destructor hands nullptr back to IdScramble_SetRandom, so the next test does not
// inherit this sequence.
struct FixedRandom {
    explicit FixedRandom(uint32_t seed)
    {
        g_state = seed;
        IdScramble_SetRandom(FixedDraws);
    }
    ~FixedRandom() { IdScramble_SetRandom(nullptr); }
};

// Takes ownership of a token the scrambler allocated: copies it into a std::string and frees it. A
// null result becomes the text "(null)", because building a std::string from a null pointer is
// undefined, so a refused Hide fails a comparison instead of crashing.
std::string Take(char* token)
{
    std::string s = token ? token : "(null)";
    free(token);
    return s;
}

// Builds an n-character name from the plain alphabet by stepping the index as (i * 7 + 3) modulo
// the alphabet size. The first indices are 3, 10 and 17, so names of different lengths share a
// prefix and stay deterministic.
std::string NameOfLength(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; i++)
        s += g_idPlainAlphabet[(i * 7 + 3) % IDSCRAMBLE_ALPHABET];
    return s;
}

}  // namespace

// For every position i, the scramble character at i must map back to i through both inverse
// lookups. Encoding then decoding each plain character must return it, which makes the two
// alphabets a bijection.
TEST(IdScrambleTest, AlphabetsArePermutationsWithTheirInverse)
{
    ASSERT_EQ(strlen(g_idPlainAlphabet), 63u);
    ASSERT_EQ(strlen(g_idScrambleAlphabet), 63u);
    for (int i = 0; i < IDSCRAMBLE_ALPHABET; i++) {
        int c = (unsigned char)g_idScrambleAlphabet[i];
        EXPECT_EQ(IdScramble_InverseIndex(c), i) << (char)c;
        EXPECT_EQ(g_idInverseTable[IdScramble_CharIndex(c)], i);
        EXPECT_EQ(IdScramble_DecodeChar(IdScramble_EncodeChar(g_idPlainAlphabet[i])), g_idPlainAlphabet[i]);
    }
    // '_' sits at the last index, 62. '-' and ' ' lie outside the alphabet, so both lookups report
    // -1 for them.
    EXPECT_EQ(IdScramble_CharIndex('_'), 62);
    EXPECT_EQ(IdScramble_CharIndex('-'), -1);
    EXPECT_EQ(IdScramble_InverseIndex(' '), -1);
    // Position 2 shifted back by 5 gives -3, and adding the 63-character alphabet gives 60.
    EXPECT_EQ(IdScramble_Unshift(g_idScrambleAlphabet[2], 5), 60);  // brought back into 0..62
    // Position 62 shifted forward by 2 gives 64, which wraps past the end to scramble position 1.
    EXPECT_EQ(IdScramble_CharAt(62, 2), g_idScrambleAlphabet[1]);
}

TEST(IdScrambleTest, SubstitutionKeepsOtherCharacters)
{
    char encoded[16];
    char decoded[16];
    // A string containing characters outside the alphabet makes EncodeString return false. It
    // still writes the output: the space and '-' stay where they were, and the other characters
    // are substituted. Decoding that output restores the input exactly.
    EXPECT_FALSE(IdScramble_EncodeString("Ab c-9", encoded));
    EXPECT_EQ(encoded[2], ' ');
    EXPECT_EQ(encoded[4], '-');
    EXPECT_NE(std::string(encoded), "Ab c-9");
    EXPECT_FALSE(IdScramble_DecodeString(encoded, decoded));
    EXPECT_STREQ(decoded, "Ab c-9");
    // With every character inside the alphabet, encoding reports success.
    EXPECT_TRUE(IdScramble_EncodeString("Ab_9", encoded));
    // The empty string counts as valid; a null pointer does not.
    EXPECT_TRUE(IdScramble_IsValid(""));
    EXPECT_FALSE(IdScramble_IsValid(nullptr));
}

TEST(IdScrambleTest, SlotSearchCyclesOnce)
{
    // '1' marks a used slot and '0' a free one. TakeSlot both finds a free slot and marks it, as
    // the following check of "1111" shows.
    char marks[] = "1101";
    EXPECT_EQ(IdScramble_TakeSlot(marks, 3), 2);  // 3 is used, wraps past the end to 0, 1, then 2
    EXPECT_STREQ(marks, "1111");
    // With every mark used, the search stops after one full cycle and returns -1 rather than
    // looping.
    EXPECT_EQ(IdScramble_TakeSlot(marks, 0), -1);
    IdSlotMap map;
    IdScramble_InitMap(&map);
    // A freshly initialised map has length zero, so there is no slot to find.
    EXPECT_EQ(IdScramble_NextFreeSlot(0, &map), -1);  // no marks at all
    map.length = 3;
    strcpy(map.marks, "010");
    EXPECT_EQ(IdScramble_PlaceChar('x', 7, &map), 2);  // 7 mod 3 = 1 is used
    // The character is stored in the slot actually taken, 2, not in the slot the position first
    // pointed at.
    EXPECT_EQ(map.chars[2], 'x');
    // A start of -1 still finds slot 0, the first free mark.
    EXPECT_EQ(IdScramble_NextFreeSlot(-1, &map), 0);
}

// Covers lengths 0, 1, 20 and 58 with shifts 0 to 99. A token is five characters longer than its
// name but never shorter than 20. An empty name gives 20 characters, 20 gives 25, and 58, the
// longest accepted, gives 63.
TEST(IdScrambleTest, TokensRoundTripForEveryShiftAndLength)
{
    FixedRandom fixed(7);
    const size_t lengths[] = {0, 1, 20, 58};
    char out[IDSCRAMBLE_OUT_SIZE];
    for (size_t n : lengths) {
        std::string name = NameOfLength(n);
        for (int shift = 0; shift < 100; shift++) {
            std::string token = Take(IdScramble_Hide(name.c_str(), shift));
            ASSERT_EQ(token.size(), std::max<size_t>(n + 5, 20)) << n << " " << shift;
            ASSERT_TRUE(IdScramble_IsValid(token.c_str())) << token;
            ASSERT_TRUE(IdScramble_Recover(token.c_str(), shift, out)) << token;
            ASSERT_EQ(out, name) << shift;

            // Negative and out-of-range layout constants stay inside the token.
            std::string ex = Take(IdScramble_HideEx(name.c_str(), shift, 3, -7, -3, 11, 70));
            // With these extended arguments the floor becomes 30. The 20-character name yields 30
            // characters and the 58-character name yields 63.
            ASSERT_EQ(ex.size(), std::max<size_t>(n + 5, 30));
            ASSERT_TRUE(IdScramble_RecoverEx(ex.c_str(), shift, 3, -7, -3, 11, 70, out, sizeof out)) << ex;
            ASSERT_EQ(out, name);
        }
    }
}

// The token format is shared with the gateways: these bytes must never change.
TEST(IdScrambleTest, GoldenToken)
{
    // Seed 2024 fixes every random draw, so the literal token below is reproducible byte for byte
    // and recovers with the same shift.
    FixedRandom fixed(2024);
    EXPECT_EQ(Take(IdScramble_Hide("admin", 37)), "gUiBGcxeoxTWRWWmvtg7");
    char out[IDSCRAMBLE_OUT_SIZE];
    EXPECT_TRUE(IdScramble_Recover("gUiBGcxeoxTWRWWmvtg7", 37, out));
    EXPECT_STREQ(out, "admin");
}

TEST(IdScrambleTest, RefusesWhatItCannotHide)
{
    char out[IDSCRAMBLE_OUT_SIZE];
    // A 59-character name is one more than the longest that round-trips, so Hide refuses it with
    // nullptr.
    EXPECT_EQ(IdScramble_Hide(NameOfLength(59).c_str(), 1), nullptr);
    EXPECT_EQ(IdScramble_Hide("a b", 1), nullptr);
    EXPECT_EQ(IdScramble_Hide("a-b", 1), nullptr);
    EXPECT_EQ(IdScramble_Hide(nullptr, 1), nullptr);
    EXPECT_EQ(IdScramble_HideEx("ab", 1, 0, 3, 3, 5, 4), nullptr);  // d below 1
    EXPECT_FALSE(IdScramble_HideInto("a b", 1, out));

    std::string token = Take(IdScramble_Hide("secret", 9));
    // A layout argument of 0 is refused by RecoverEx, just as HideEx refuses it, even though the
    // token itself is well formed.
    EXPECT_FALSE(IdScramble_RecoverEx(token.c_str(), 9, 0, 3, 3, 5, 4, out, sizeof out));
    std::string ex = Take(IdScramble_HideEx("secret", 9, 2, 3, 3, 5, 4));
    EXPECT_FALSE(IdScramble_RecoverEx(ex.c_str(), 9, 2, 3, 3, 5, 4, out, 6));  // no room for the NUL
    // Seven bytes hold the six characters plus the terminating NUL.
    EXPECT_TRUE(IdScramble_RecoverEx(ex.c_str(), 9, 2, 3, 3, 5, 4, out, 7));
    char small[8];
    // An 8-byte buffer cannot hold this extended token; the 31-byte buffer below can.
    EXPECT_FALSE(IdScramble_HideExInto("secret", 9, 2, 3, 3, 5, 4, small, sizeof small));
    char room[31];
    EXPECT_TRUE(IdScramble_HideExInto("secret", 9, 2, 3, 3, 5, 4, room, sizeof room));
    EXPECT_TRUE(IdScramble_HideInto("secret", 9, out));
    // Six characters plus five give 11, raised to the 20-character floor.
    EXPECT_EQ(strlen(out), 20u);
}

// Hand-made tokens for shift 0. Twenty times "Y" (scramble position 0) reads as "FFFFF": the first
// slot is 10, the offset slot 0 (r2 = 58), the length slot 3 (n = 5), the start slot 8 (q = 5).
TEST(IdScrambleTest, ForgedTokens)
{
    struct Row {
        std::string token;
        bool ok;
        const char* why;
    };
    // Twenty copies of scramble position 0. The lambda overwrites one slot, so each row changes
    // exactly one field of the uniform token.
    std::string base(20, 'Y');
    auto with = [&](int slot, char c) {
        std::string s = base;
        s[slot] = c;
        return s;
    };
    const Row rows[] = {
        {base, true, "uniform token reads as FFFFF"},
        {base.substr(0, 19), false, "shorter than 20"},
        {with(4, '-'), false, "a character outside the alphabet"},
        {with(3, '6'), true, "n = 15 = length - 5 fills every slot"},
        {with(3, 'c'), false, "n = 16 > length - 5"},
        {with(8, 'E'), true, "q = 19, the last slot"},
        {with(8, 'h'), false, "q = 20 is past the end"},
    };
    char out[IDSCRAMBLE_OUT_SIZE];
    for (const Row& row : rows) {
        // Every refused token must leave the output as an empty string, not a partly recovered
        // name.
        EXPECT_EQ(IdScramble_Recover(row.token.c_str(), 0, out), row.ok) << row.why;
        if (!row.ok) {
            EXPECT_STREQ(out, "") << row.why;
        }
    }
    ASSERT_TRUE(IdScramble_Recover(base.c_str(), 0, out));
    EXPECT_STREQ(out, "FFFFF");
    // n = 15 uses all 20 - 5 name slots, so the whole output is name.
    ASSERT_TRUE(IdScramble_Recover(with(3, '6').c_str(), 0, out));
    EXPECT_EQ(strlen(out), 15u);
}

TEST(IdScrambleTest, RandomStringsNeverOverrun)
{
    // Fuzzes Recover with random strings of 20 to 63 plain characters and shifts from -100 to 99,
    // seeded so failures repeat.
    std::mt19937 rng(4242);
    char out[IDSCRAMBLE_OUT_SIZE + 8];
    for (int i = 0; i < 100000; i++) {
        size_t length = 20 + rng() % 44;
        std::string s;
        for (size_t j = 0; j < length; j++)
            s += g_idPlainAlphabet[rng() % IDSCRAMBLE_ALPHABET];
        // The 'Z' fill is a sentinel. The byte just past IDSCRAMBLE_OUT_SIZE must survive whether
        // or not recovery succeeds, which shows that no write leaves the documented output size.
        memset(out, 'Z', sizeof out);
        int shift = (int)(rng() % 200) - 100;
        if (IdScramble_Recover(s.c_str(), shift, out)) {
            // A recovered name never exceeds the five-character overhead rule, and it holds only
            // alphabet characters.
            ASSERT_LE(strlen(out), length - 5);
            ASSERT_TRUE(IdScramble_IsValid(out));
        }
        ASSERT_EQ(out[IDSCRAMBLE_OUT_SIZE], 'Z');
        // Random layout arguments with a 40-byte limit: any successful result must fit with its
        // NUL.
        if (IdScramble_RecoverEx(s.c_str(), shift, 1 + (int)(rng() % 5), (int)(rng() % 9) - 4, 3, 5, 4, out, 40)) {
            ASSERT_LT(strlen(out), 40u);
        }
    }
}
