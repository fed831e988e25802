/*
 * Tests the text helpers by feeding each one edge cases and comparing exact results. They cover
 * offset splitting and owned token lists, character-class and dotted-address checks, null-aware
 * comparison and search, and in-place case and trim edits. Also covered are heap copies the caller
 * frees with free, bounded copies and formatting, hex and MAC conversion, thousands grouping, a
 * line scanner over raw bytes, and escaping names for messages. The helpers in the unnamed
 * namespace turn offsets, token lists and heap results into std::string values, freeing what the
 * call handed over, so each check is a plain comparison.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Strs;

// Offsets are end-exclusive: a field runs from starts[i] up to, but not including, ends[i]. A
// one-letter token at offset 2 therefore has start 2 and end 3.
Strs Fields(const char* text, const int* starts, const int* ends, int n)
{
    Strs out;
    for (int i = 0; i < n; i++)
        out.push_back(std::string(text + starts[i], text + ends[i]));
    return out;
}

Strs Tokens(const TokenList& list)
{
    Strs out;
    for (int i = 0; i < list.count; i++)
        out.push_back(list.items[i]);
    return out;
}

// Takes the scanner's tokens and frees them with their array.
Strs TakeTokens(PtrArray* tokens)
{
    Strs out;
    if (tokens == nullptr)
        return out;
    for (int i = 0; i < tokens->count; i++)
        out.push_back(static_cast<const char*>(tokens->items[i]));
    // Destroying with true frees every token string, and the struct is freed after it, so the
    // scanner's array belongs wholly to the caller.
    PtrArray_Destroy(tokens, true);
    free(tokens);
    return out;
}

// A null result becomes "(null)" rather than "", so a test expecting an empty string proves the
// call really returned one.
std::string Take(char* s)
{
    std::string out = s != nullptr ? s : "(null)";
    free(s);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Splitting

TEST(Text, TokenizeRecordsOffsets)
{
    const char* text = "  a  bb ";
    int starts[4], ends[4];
    // Tokenize treats a run of delimiters as one break, skips leading and trailing ones, and
    // records at most n tokens. "  a  bb " yields [2,3) and [5,7), and n = 1 stops after the
    // first. Any character of the set separates, so ",a;b,,c" has three tokens.
    ASSERT_EQ(2, Str_Tokenize(text, " ", starts, ends, 4));
    EXPECT_EQ(2, starts[0]);
    EXPECT_EQ(3, ends[0]);
    EXPECT_EQ(5, starts[1]);
    EXPECT_EQ(7, ends[1]);
    EXPECT_EQ(1, Str_Tokenize(text, " ", starts, ends, 1));
    EXPECT_EQ(0, Str_Tokenize("   ", " ", starts, ends, 4));
    EXPECT_EQ(0, Str_Tokenize("", " ", starts, ends, 4));
    EXPECT_EQ(3, Str_Tokenize(",a;b,,c", ",;", starts, ends, 4));

    // The span calls scan from the given start up to the given end and answer an absolute
    // position. Spaces run from 0 to 2, the token at 2 stops at the space at 3, and with no comma
    // after 5 the scan reaches the end, 8.
    EXPECT_EQ(2, Str_SpanSet(text, 0, 8, " "));
    EXPECT_EQ(3, Str_SpanNotSet(text, 2, 8, " "));
    EXPECT_EQ(8, Str_SpanNotSet(text, 5, 8, ","));
}

// Unlike Tokenize, SplitChar keeps empty fields, so k delimiters give k + 1 fields. The count is
// capped at n, and n = 0 yields nothing even for an empty text.
TEST(Text, SplitCharKeepsEmptyFields)
{
    struct Case {
        const char* text;
        int n;
        Strs want;
        const char* why;
    } cases[] = {
        {"a,,b", 10, {"a", "", "b"}, "an empty field between two delimiters"},
        {"a,", 2, {"a", ""}, "a trailing delimiter opens an empty field"},
        {"a,", 1, {"a"}, "the trailing empty field does not fit"},
        {",", 10, {"", ""}, "a lone delimiter gives two empty fields"},
        {"", 1, {""}, "an empty text gives one empty field"},
        {"", 0, {}, "no room at all"},
        {"a,b,c", 2, {"a", "b"}, "cut at n"},
        {",a", 5, {"", "a"}, "a leading delimiter"},
    };
    for (const Case& c : cases) {
        int starts[10], ends[10];
        int got = Str_SplitChar(c.text, ',', starts, ends, c.n);
        EXPECT_EQ(c.want, Fields(c.text, starts, ends, got)) << c.why;
    }
}

// SplitSet drops empty tokens while SplitChar keeps them, and each split frees and replaces the
// list's earlier tokens. A split that finds no token answers false and leaves the list empty with
// a null array. SplitChar on an empty text still gives one empty field. Free accepts null.
TEST(Text, TokenListsOwnTheirTokens)
{
    TokenList list;
    TokenList_Init(&list);
    ASSERT_TRUE(TokenList_SplitSet("8.8.8.8;;1.1.1.1;", ";", 10, &list));
    EXPECT_EQ((Strs{"8.8.8.8", "1.1.1.1"}), Tokens(list));
    ASSERT_TRUE(TokenList_SplitChar(" set  x", ' ', 100, &list)); // replaces the old tokens
    // " set  x" gives "", "set", "" and "x": one empty field before the leading space and one
    // between the two spaces.
    EXPECT_EQ((Strs{"", "set", "", "x"}), Tokens(list));
    ASSERT_TRUE(TokenList_SplitChar("a b c", ' ', 2, &list));
    EXPECT_EQ((Strs{"a", "b"}), Tokens(list));
    EXPECT_FALSE(TokenList_SplitSet(";;", ";", 10, &list)); // no token
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.items);
    EXPECT_TRUE(TokenList_SplitChar("", ' ', 5, &list)); // one empty field
    EXPECT_EQ((Strs{""}), Tokens(list));
    TokenList_Free(&list);
    TokenList_Free(nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Validity tests

TEST(Text, CharacterClassTests)
{
    // The cases pin down where the predicates differ. An empty text passes IsDigits, IsHex and
    // IsDialString but fails IsNumber and IsInteger. IsInteger takes one leading minus and no
    // plus, IsHex wants bare digits without a prefix, and IsMacText wants exactly 12 hex digits.
    typedef bool (*Test)(const char*);
    struct Case {
        Test test;
        const char* name;
        const char* text;
        bool want;
    } cases[] = {
        {Str_IsDigits, "IsDigits", "", true},        {Str_IsDigits, "IsDigits", "0123456789", true},
        {Str_IsDigits, "IsDigits", "12a", false},    {Str_IsDigits, "IsDigits", nullptr, false},
        {Str_IsNumber, "IsNumber", "", false},       {Str_IsNumber, "IsNumber", "12a", false},
        {Str_IsNumber, "IsNumber", "12", true},      {Str_IsNumber, "IsNumber", "-1", false},
        {Str_IsInteger, "IsInteger", "-", false},    {Str_IsInteger, "IsInteger", "-12", true},
        {Str_IsInteger, "IsInteger", "12-", false},  {Str_IsInteger, "IsInteger", "", false},
        {Str_IsInteger, "IsInteger", "+1", false},   {Str_IsInteger, "IsInteger", "0", true},
        {Str_IsDialString, "IsDialString", "*70#", true}, {Str_IsDialString, "IsDialString", "", true},
        {Str_IsDialString, "IsDialString", "1 2", false},
        {Str_IsHex, "IsHex", "09afAF", true},        {Str_IsHex, "IsHex", "", true},
        {Str_IsHex, "IsHex", "0x1", false},          {Str_IsHex, "IsHex", "\xc3\xa4", false},
        {Str_IsMacText, "IsMacText", "00a0B1c2d3e4", true}, {Str_IsMacText, "IsMacText", "00a0B1c2d3e", false},
        {Str_IsMacText, "IsMacText", "00a0B1c2d3e4f", false}, {Str_IsMacText, "IsMacText", "00a0B1c2d3eg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.test(c.text)) << c.name << "(" << (c.text ? c.text : "null") << ")";
}

// Three checks of dotted text. Ip_IsText wants exactly four decimal parts of 0 to 255, with
// leading zeros allowed even past 20 characters. Ip_IsUsable also refuses the all-zero and all-255
// addresses however written. Str_IsIpAddress is looser about dots and trailing characters but
// stricter about zeros, so their answers differ case by case.
TEST(Text, IpTexts)
{
    struct Case {
        const char* text;
        bool isText, usable, isAddress;
        const char* why;
    } cases[] = {
        {"192.168.1.10", true, true, true, "plain"},
        {"10.0.001.1", true, true, true, "leading zeros allowed; 001 has the value 1"},
        {"1.2.3", false, false, false, "three parts"},
        {"1..2.3", false, false, false, "an empty part"},
        {"1.2.3.4.", false, false, true, "a trailing dot; the loose test needs at least four parts"},
        {"1.2.3.256", false, false, false, "a part of 256"},
        {"0.0.0.0", true, false, true, "the zero address is not usable"},
        {"000.0.00.0", true, false, false, "nor written with extra zeros"},
        {"255.255.255.255", true, false, true, "broadcast"},
        {"00000000000001.2.3.4", true, true, true, "20 characters"},
        {"00000000000001.2.3.4x", false, false, true, "a bad 21st character counts (not for the loose test)"},
        {"000000000000001.2.3.4", true, true, true, "a valid text longer than 20 characters"},
        {"00.1.2.3", true, true, false, "the loose test wants a zero part written 0"},
        {"0.1.2.3", true, true, true, "written 0"},
        {"1..2.3.4", false, false, true, "the loose test takes runs of dots as one"},
        {"1a.2.3.4", false, false, true, "the loose test reads the leading digits"},
        {"99999999999.1.1.1", false, false, false, "a huge part does not wrap into range"},
        {"-1.2.3.4", false, false, false, "negative"},
        {"", false, false, false, "empty"},
        {nullptr, false, false, false, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isText, Ip_IsText(c.text)) << c.why;
        EXPECT_EQ(c.usable, Ip_IsUsable(c.text)) << c.why;
        EXPECT_EQ(c.isAddress, Str_IsIpAddress(c.text)) << c.why;
    }
}

// ---------------------------------------------------------------------------------------------------
// Comparison and search

TEST(Text, Comparisons)
{
    // Str_Equal and Str_EqualNoCase answer false whenever either side is null. The no-case form
    // folds ASCII letters only, so bytes above 127 must match exactly.
    EXPECT_TRUE(Str_Equal("abc", "abc"));
    EXPECT_FALSE(Str_Equal("abc", "ABC"));
    EXPECT_FALSE(Str_Equal(nullptr, "a"));
    EXPECT_TRUE(Str_EqualNoCase("-Profile2CLI", "-profile2cli"));
    EXPECT_FALSE(Str_EqualNoCase("\xc4", "\xe4")); // only ASCII letters fold, whatever the locale
    EXPECT_FALSE(Str_EqualNoCase("a", nullptr));

    struct Safe {
        const char *a, *b;
        bool cs;
        int want;
    } safe[] = {
        {nullptr, "a", true, -1}, {nullptr, nullptr, true, 0}, {"a", nullptr, true, 1},
        {"a", "B", true, 1},      {"a", "B", false, -1},       {"ABC", "abc", false, 0},
        {"_", "a", false, -1}, // folds to lower case, as stricmp
    };
    // CompareSafe orders null first. Case-insensitively it folds to lower case, so '_' (95) sorts
    // below 'a' (97); folding to upper would compare it with 'A' (65) and answer 1.
    // Case-sensitively 'a' (97) sorts after 'B' (66).
    for (const Safe& c : safe)
        EXPECT_EQ(c.want, Str_CompareSafe(c.a, c.b, c.cs)) << (c.a ? c.a : "null") << "/" << (c.b ? c.b : "null");

    struct N {
        const char* a;
        int aLen;
        const char* b;
        int bLen;
        bool cs;
        int want;
        const char* why;
    } n[] = {
        {"z", -1, "ab", -1, true, -1, "the shorter text comes first, whatever its characters"},
        {"ab", -1, "z", -1, true, 1, "the longer one last"},
        {"abc", 2, "abd", 2, true, 0, "only the given lengths"},
        {"abc", -1, "ABC", -1, false, 0, "case ignored"},
        {"abc", -1, "ABD", -1, false, -1, "first difference"},
        {"\xe4", -1, "a", -1, false, -1, "upper-cased bytes compare as signed values"},
        {nullptr, 0, "a", 1, true, -1, "null first"},
    };
    // CompareN orders by length before content, and a length of -1 means the text's own length.
    // With lengths of 2, "abc" and "abd" compare equal.
    for (const N& c : n)
        EXPECT_EQ(c.want, Str_CompareN(c.a, c.aLen, c.b, c.bLen, c.cs)) << c.why;

    struct Starts {
        const char* text;
        const char* prefix;
        bool cs;
        bool want;
    } starts[] = {
        {"Hello", "He", true, true}, {"Hello", "he", true, false}, {"Hello", "he", false, true},
        {"He", "Hello", false, false}, {nullptr, nullptr, true, true}, {nullptr, "a", true, false},
        {"a", nullptr, true, false},   {"abc", "", true, true},
    };
    for (const Starts& c : starts)
        EXPECT_EQ(c.want, Str_StartsWith(c.text, -1, c.prefix, -1, c.cs))
            << (c.text ? c.text : "null") << "/" << (c.prefix ? c.prefix : "null");
    // With the prefix length given as 2, only "ab" has to match, and the X does not count.
    EXPECT_TRUE(Str_StartsWith("abcdef", 6, "abX", 2, true)); // prefix length given
}

// Find answers the offset of the first match, or -1. An empty needle finds nothing, and a null
// text is not a match at 0. FindN uses only the first n characters of the needle, so "xy" is found
// at 3, and n = 0 finds nothing.
TEST(Text, Find)
{
    EXPECT_EQ(2, Str_Find("abcabc", "ca"));
    EXPECT_EQ(0, Str_Find("abc", "abc"));
    EXPECT_EQ(-1, Str_Find("abc", "abcd"));
    EXPECT_EQ(-1, Str_Find("abc", ""));
    EXPECT_EQ(-1, Str_Find(nullptr, "a")); // not a match at offset 0
    EXPECT_EQ(-1, Str_Find("a", nullptr));
    EXPECT_EQ(3, Str_FindN("abcxyz", "xyQ", 2));
    EXPECT_EQ(-1, Str_FindN("abc", "a", 0));
}

// ---------------------------------------------------------------------------------------------------
// Changing text in place, copies and buffers

TEST(Text, CaseAndTrimInPlace)
{
    // Upper and Lower change only ASCII letters and leave bytes above 127 as they were. The trims
    // remove spaces alone, so tabs stay, and all of these accept null.
    char text[] = "Mixed \xc4\xe4 Case";
    Str_Upper(text);
    EXPECT_STREQ("MIXED \xc4\xe4 CASE", text);
    Str_Lower(text);
    EXPECT_STREQ("mixed \xc4\xe4 case", text);
    Str_Upper(nullptr);

    struct Case {
        const char* text;
        const char *left, *right, *both;
    } cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"    ", "", "", ""},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"}, // only spaces are trimmed
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The copies give writable buffers. Trimming writes a new terminator inside the buffer
        // while the string's size stays, so results are read back as C strings through c_str.
        std::string l = c.text, r = c.text, b = c.text;
        Str_TrimLeft(&l[0]);
        Str_TrimRight(&r[0]);
        Str_Trim(&b[0]);
        EXPECT_STREQ(c.left, l.c_str());
        EXPECT_STREQ(c.right, r.c_str());
        EXPECT_STREQ(c.both, b.c_str());
    }
    Str_Trim(nullptr);
}

// Str_Dup keeps null as null, but TrimCopy answers an empty copy for null. TrimCopy trims control
// bytes, tab, CR and LF as well as spaces, while 127 and above count as text. NewCopyN copies n
// bytes even past a NUL and adds one more; a null source or a negative n gives an empty string.
TEST(Text, NewCopies)
{
    EXPECT_EQ("abc", Take(Str_Dup("abc")));
    EXPECT_EQ(nullptr, Str_Dup(nullptr));
    EXPECT_EQ("x", Take(Str_TrimCopy(" \tx \r\n")));
    EXPECT_EQ("", Take(Str_TrimCopy("   ")));
    EXPECT_EQ("", Take(Str_TrimCopy(nullptr)));
    EXPECT_EQ("\xe4 b\x7f", Take(Str_TrimCopy("\x01\xe4 b\x7f "))); // 127 and up are not blanks
    char* copy = Str_NewCopyN("ab\0cd", 5);
    EXPECT_EQ(0, memcmp(copy, "ab\0cd\0", 6)); // NULs copied, one added
    free(copy);
    EXPECT_EQ("", Take(Str_NewCopyN(nullptr, 3)));
    EXPECT_EQ("", Take(Str_NewCopyN("abc", -2)));
    EXPECT_EQ(3, Str_Len("abc"));
    EXPECT_EQ(0, Str_Len(nullptr));
}

// CopyBounded writes at most size - 1 characters plus a terminator and answers the length copied,
// so "abcdef" into 4 gives "abc" and 3. A size of 1 answers 0 and a size of 0 is refused with -1;
// both leave the buffer untouched.
TEST(Text, BoundedCopies)
{
    char dest[8];
    struct Case {
        const char* src;
        int size;
        const char* want;
        int answer;
    } cases[] = {
        {"abcdef", 4, "abc", 3}, {nullptr, 4, "", 3}, {"ab", 8, "ab", 2}, {"abc", 1, "#######", 0}, {"abc", 0, "#######", -1},
    };
    for (const Case& c : cases) {
        // Filling with '#' plus a final terminator shows which bytes a call wrote, while keeping
        // the string checks inside the buffer.
        memset(dest, '#', 7);
        dest[7] = '\0';
        EXPECT_EQ(c.answer, Str_CopyBounded(dest, c.src, c.size)) << c.size;
        EXPECT_STREQ(c.want, dest) << c.size;
    }

    memset(dest, '#', sizeof dest);
    // CopyN pads with NULs up to n and also writes a terminator at index n, so n + 1 bytes change.
    // For "ab" with 5, indexes 2 to 5 become NUL and 6 and 7 stay '#'. A longer source is cut at
    // n, null gives an empty string, and a negative n writes nothing.
    Str_CopyN(dest, "ab", 5);
    EXPECT_EQ(0, memcmp(dest, "ab\0\0\0\0##", 8)); // padded to n, NUL at n
    memset(dest, '#', sizeof dest);
    Str_CopyN(dest, "abcdefg", 3);
    EXPECT_EQ(0, memcmp(dest, "abc\0####", 8));
    Str_CopyN(dest, nullptr, 3);
    EXPECT_STREQ("", dest);
    dest[0] = 'q';
    Str_CopyN(dest, "abc", -1);
    EXPECT_EQ('q', dest[0]);

    // CatBounded keeps the whole text at most max characters long: "abc" plus "defgh" with 6 stops
    // at "abcdef", and a further append adds nothing. CatBoundedSize takes the buffer size
    // instead, so 8 leaves room for one more character. A null source returns the destination
    // unchanged.
    char cat[8] = "abc";
    Str_CatBounded(cat, "defgh", 6);
    EXPECT_STREQ("abcdef", cat);
    Str_CatBounded(cat, "x", 6); // full
    EXPECT_STREQ("abcdef", cat);
    Str_CatBoundedSize(cat, "xyz", 8);
    EXPECT_STREQ("abcdefx", cat);
    EXPECT_EQ(cat, Str_CatBounded(cat, nullptr, 6));
}

// ToIntSafe skips leading blanks, takes one optional sign and reads digits up to the first other
// character. It clamps to the int range instead of wrapping. A sign followed by a space reads no
// digits and gives 0, as do null and empty text.
TEST(Text, ToIntSaturates)
{
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"123", 123}, {"  -42xyz", -42}, {"+7", 7}, {"\t9", 9}, {"abc", 0}, {nullptr, 0}, {"", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"- 1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, Str_ToIntSafe(c.text)) << (c.text ? c.text : "null");
}

// PrintfMax writes at most max characters plus a terminator and answers the count written, so a
// cut output answers max: 123456 into 3 gives "123" and 3. A max of 0 still writes an empty
// string. A negative max or a null destination is refused with -1.
TEST(Text, BoundedFormatting)
{
    char dest[8];
    memset(dest, '#', sizeof dest);
    EXPECT_EQ(3, Str_PrintfMax(dest, 3, "%d", 123456)); // cut: answers max
    EXPECT_STREQ("123", dest);
    EXPECT_EQ(2, Str_PrintfMax(dest, 5, "%s", "ab"));
    EXPECT_STREQ("ab", dest);
    EXPECT_EQ(0, Str_PrintfMax(dest, 0, "%s", "ab"));
    EXPECT_STREQ("", dest);
    EXPECT_EQ(-1, Str_PrintfMax(dest, -1, "%s", "ab"));
    EXPECT_EQ(-1, Str_PrintfMax(nullptr, 5, "%s", "ab"));
    // PrintfSize takes the buffer size instead of a character limit, so 8 leaves room for 7
    // characters.
    EXPECT_EQ(7, Str_PrintfSize(dest, sizeof dest, "%s", "abcdefghij"));
    EXPECT_STREQ("abcdefg", dest);

    // AllocPrintf returns a heap string of at most max characters, terminated right after them.
    // "ab-12345678" is cut to 10 characters with the NUL at index 10. AllocPrintfSize counts the
    // terminator, so 3 keeps two characters. A negative limit gives null and a limit of 0 an empty
    // string.
    char* s = Str_AllocPrintf(10, false, "%s-%d", "ab", 12345678);
    EXPECT_STREQ("ab-1234567", s);
    EXPECT_EQ('\0', s[10]);
    free(s);
    EXPECT_EQ("x=1", Take(Str_AllocPrintf(100, true, "x=%d", 1)));
    EXPECT_EQ("ab", Take(Str_AllocPrintfSize(3, true, "%s", "abc")));
    EXPECT_EQ(nullptr, Str_AllocPrintf(-1, true, "%s", "abc"));
    EXPECT_EQ("", Take(Str_AllocPrintf(0, false, "%s", "abc")));
}

// Init on a caller's buffer sets lastIndex to size - 1, takes the length from the text already
// there, and sets room = lastIndex - length: 7 - 3 = 4. Assign cuts at lastIndex characters and
// answers false when it cut. AssignN copies n characters. Free leaves a buffer it does not own as
// it was.
TEST(Text, TextBuffers)
{
    TextBuf t;
    char data[8] = "abc";
    ASSERT_TRUE(TextBuf_Init(&t, data, sizeof data));
    EXPECT_EQ(7, t.lastIndex);
    EXPECT_EQ(3, t.length);
    EXPECT_EQ(4, t.room);
    EXPECT_EQ(0, t.owned);
    EXPECT_FALSE(TextBuf_Assign(&t, "0123456789")); // cut
    EXPECT_STREQ("0123456", data);
    EXPECT_EQ(0, t.room);
    EXPECT_TRUE(TextBuf_AssignN(&t, "xyz", 2));
    EXPECT_STREQ("xy", data);
    EXPECT_EQ(5, t.room);
    TextBuf_Free(&t);
    EXPECT_STREQ("xy", data); // not owned: untouched

    char full[4] = {'a', 'b', 'c', 'd'}; // no NUL within the size: cut at lastIndex
    ASSERT_TRUE(TextBuf_Init(&t, full, 4));
    EXPECT_EQ(3, t.length);
    EXPECT_EQ('\0', full[3]);

    char word[] = "word";
    ASSERT_TRUE(TextBuf_Init(&t, word, -1)); // the string length + 1
    EXPECT_EQ(5, t.size);
    EXPECT_EQ(4, t.length);

    // With null data Init allocates the buffer itself and marks it owned, so Free releases it. A
    // size of 0, or null data with a size of -1, is refused.
    ASSERT_TRUE(TextBuf_Init(&t, nullptr, 16));
    EXPECT_EQ(1, t.owned);
    EXPECT_EQ(0, t.length);
    EXPECT_TRUE(TextBuf_Assign(&t, "owned"));
    EXPECT_STREQ("owned", t.data);
    TextBuf_Free(&t);

    EXPECT_FALSE(TextBuf_Init(&t, data, 0));
    EXPECT_FALSE(TextBuf_Init(&t, nullptr, 0));
    EXPECT_FALSE(TextBuf_Init(&t, nullptr, -1));
}

// ---------------------------------------------------------------------------------------------------
// Conversions

TEST(Text, Hex)
{
    // Encode writes two upper-case digits per byte plus a terminator and answers dest. Zero bytes
    // or a null input give an empty string, and a null destination gives null. EncodeAlloc answers
    // null rather than an empty string for zero bytes.
    const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x7E};
    char dest[16] = "junk";
    EXPECT_STREQ("000AFF7E", Hex_Encode(bytes, 4, dest));
    EXPECT_STREQ("", Hex_Encode(bytes, 0, dest));
    EXPECT_STREQ("", Hex_Encode(nullptr, 4, dest));
    EXPECT_EQ(nullptr, Hex_Encode(bytes, 4, nullptr));
    EXPECT_EQ("000AFF7E", Take(Hex_EncodeAlloc(bytes, 4)));
    EXPECT_EQ(nullptr, Hex_EncodeAlloc(bytes, 0));

    struct Case {
        const char* text;
        bool ok;
        std::vector<uint8_t> bytes; // what is written, also on failure
    } cases[] = {
        {"0aFF", true, {0x0A, 0xFF}},
        {"0aF", false, {0x55, 0x55}}, // odd length: nothing written
        {"0a0g", false, {0x0A, 0x55}}, // a non-digit: bytes before it written already
        {"", false, {0x55, 0x55}},
    };
    // Decode accepts either case and refuses an odd length before writing anything. Otherwise it
    // converts pair by pair, stopping at the first bad pair with earlier bytes already written. An
    // empty text is refused, and DecodeAlloc answers null on any failure.
    for (const Case& c : cases) {
        uint8_t out[2] = {0x55, 0x55};
        EXPECT_EQ(c.ok, Hex_Decode(c.text, static_cast<int>(strlen(c.text)), out)) << c.text;
        EXPECT_EQ(c.bytes, std::vector<uint8_t>(out, out + 2)) << c.text;
    }
    uint8_t* decoded = Hex_DecodeAlloc("C0a8", 4);
    ASSERT_NE(nullptr, decoded);
    EXPECT_EQ(0xC0, decoded[0]);
    EXPECT_EQ(0xA8, decoded[1]);
    free(decoded);
    EXPECT_EQ(nullptr, Hex_DecodeAlloc("C0x8", 4));
    EXPECT_EQ(nullptr, Hex_DecodeAlloc("C0a", 3));
}

TEST(Text, HexDigitValue)
{
    struct Case {
        char c;
        int value;
    } cases[] = {
        {'0', 0},   {'9', 9},   // the digit range ends
        {'a', 10},  {'f', 15},  // lower case
        {'A', 10},  {'F', 15},  // upper case
        {'/', -1},  {':', -1},  // the neighbours of the digits
        {'g', -1},  {'G', -1},  // just past the letters
        {'`', -1},  {'@', -1},  // just before them
        {'\0', -1}, {'\xC1', -1}, // NUL and a byte above 127
    };
    for (const Case& c : cases) {
        // The character is printed as a number so a failing NUL or high byte shows up readably.
        EXPECT_EQ(c.value, Hex_DigitValue(c.c)) << static_cast<int>(c.c);
    }
}

// FromText reads the first 12 characters as six bytes, in either case. ToText writes 12 upper-case
// digits and a terminator, hence a 13-byte buffer.
TEST(Text, MacTexts)
{
    uint8_t mac[6];
    ASSERT_TRUE(Mac_FromText("00a0B1c2d3e4", mac));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}), std::vector<uint8_t>(mac, mac + 6));
    char text[13];
    Mac_ToText(text, mac);
    EXPECT_STREQ("00A0B1C2D3E4", text);
    EXPECT_TRUE(Mac_FromText("00a0B1c2d3e4 and more", mac)); // later characters are not looked at
    uint8_t kept[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(Mac_FromText("00a0B1c2d3e", kept)); // a NUL among the first 12
    EXPECT_FALSE(Mac_FromText("00a0B1c2d3eZ", kept));
    EXPECT_EQ(1, kept[0]); // a failed read changes nothing
}

TEST(Text, FormatThousands)
{
    struct Case {
        int32_t value;
        const char* want;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1000, "-1,000"}, {-999, "-999"},
        {100000, "100,000"}, {INT32_MAX, "2,147,483,647"}, {INT32_MIN, "-2,147,483,648"},
    };
    // Commas go between groups of three digits counted from the right, after any minus sign. The
    // longest output, INT32_MIN at 14 characters, must fit in dest with its terminator.
    for (const Case& c : cases) {
        char dest[STR_THOUSANDS_SIZE];
        EXPECT_STREQ(c.want, Str_FormatThousands(c.value, dest)) << c.value;
    }
}

// ---------------------------------------------------------------------------------------------------
// Scanner

TEST(TextScanner, SplitsTheFirstLine)
{
    // SplitLine collects tokens from the first line only, and a token counts only once a blank or
    // line end follows it. The last token of a text that ends without one is therefore left out.
    // Space, tab and NUL act as blanks, while CR and LF end the line. The result is a heap array
    // of heap strings.
    struct Case {
        std::string text;
        Strs want;
        const char* why;
    } cases[] = {
        {"one two\nthree", {"one", "two"}, "stops at the line end"},
        {"one two", {"one"}, "the last token runs up to the end and is not collected"},
        {"one two ", {"one", "two"}, "a blank after the last token"},
        {"  a\tb\r\nc ", {"a", "b"}, "tabs are blanks, CR ends the line"},
        {"\nx y ", {}, "an empty first line"},
        {std::string("ab\0cd ", 6), {"ab", "cd"}, "a NUL is a blank"},
        {"\xff\xfe \xe4x ", {"\xff\xfe", "\xe4x"}, "bytes that are not UTF-8 survive"},
        {"", {}, "empty"},
    };
    for (const Case& c : cases) {
        // Passing the length lets the scanner see past an embedded NUL.
        C_TextScanner scanner(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(c.want, TakeTokens(scanner.SplitLine())) << c.why;
    }

    // A scanner can also be built from a C string, where the terminator sets the length, or from a
    // wxString, scanned as its UTF-8 bytes. A null text starts at the end.
    C_TextScanner fromC("time 1234 READ ");
    EXPECT_EQ((Strs{"time", "1234", "READ"}), TakeTokens(fromC.SplitLine()));
    C_TextScanner fromWx(wxString::FromUTF8("gr\xc3\xbc\xc3\x9f x "));
    EXPECT_EQ((Strs{"gr\xc3\xbc\xc3\x9f", "x"}), TakeTokens(fromWx.SplitLine())); // its UTF-8 bytes
    C_TextScanner none(nullptr);
    EXPECT_TRUE(none.AtEnd());
}

// Positions traced through " ab\r\ncd\nef", 10 bytes. SkipBlanks stops on 'a' at 1 and answers
// true because it stopped before the end. ScanToken stops on the CR at 3, and NextLine from the CR
// skips CR and LF to 5. ScanToken stops on the LF at 7, NextLine moves just past it to 8, and
// ScanToken on "ef" reaches 10 and answers false. From 0, NextLine finds the line end and lands at
// 5.
TEST(TextScanner, Positions)
{
    C_TextScanner s(" ab\r\ncd\nef");
    EXPECT_EQ(10, s.m_length);
    EXPECT_TRUE(s.SkipBlanks());
    EXPECT_EQ(1, s.m_position);
    EXPECT_TRUE(s.ScanToken());
    EXPECT_EQ(3, s.m_position);
    EXPECT_TRUE(s.AtLineEnd());
    EXPECT_TRUE(s.SkipBlanks()); // stops on the CR at once
    EXPECT_EQ(3, s.m_position);
    EXPECT_TRUE(s.NextLine()); // over CR, past the LF
    EXPECT_EQ(5, s.m_position);
    EXPECT_TRUE(s.ScanToken());
    EXPECT_EQ(7, s.m_position);
    EXPECT_TRUE(s.NextLine()); // on an LF: just past it, the next line is not skipped
    EXPECT_EQ(8, s.m_position);
    EXPECT_FALSE(s.ScanToken()); // "ef" runs to the end
    EXPECT_EQ(10, s.m_position);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_FALSE(s.HasMore());
    EXPECT_FALSE(s.SkipBlanks());
    EXPECT_FALSE(s.NextLine());
    s.Reset();
    EXPECT_EQ(0, s.m_position);
    EXPECT_TRUE(s.NextLine()); // from inside a line: to the start of the next
    EXPECT_EQ(5, s.m_position);

    // Blanks running to the end leave SkipBlanks at the length, answering false.
    C_TextScanner blanks("   ");
    EXPECT_FALSE(blanks.SkipBlanks());
    EXPECT_EQ(3, blanks.m_position);
}

// ---------------------------------------------------------------------------------------------------
// Names in messages

TEST(Text, ShowNameEscapesWhatWouldBreakALine)
{
    // ShowName keeps a name on one line and reading as it is stored. Valid printable UTF-8 passes
    // unchanged. Control bytes, DEL, bytes that do not form valid UTF-8, and the listed separators
    // and direction marks become a backslash, x and two hex digits per byte. Tab, CR and LF use
    // their short escapes, and a backslash is doubled, so no part of a name can pass for an escape
    // the function made.
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        { "plain/name.template", "plain/name.template" },
        { "caf\xC3\xA9 \xE4\xB8\xAD.profile", "caf\xC3\xA9 \xE4\xB8\xAD.profile" }, // UTF-8 stays
        { "a\nFile[x] loaded", "a\\nFile[x] loaded" },      // a line end cannot start a forged line
        { "tab\there\rcr", "tab\\there\\rcr" },
        { "esc\x1B[31mred\x7F", "esc\\x1B[31mred\\x7F" },   // terminal escapes and DEL
        { "bad\xE9.template", "bad\\xE9.template" },        // Latin-1, not UTF-8
        { "c1\xC2\x9B" "x", "c1\\xC2\\x9Bx" },             // U+009B, a terminal's CSI
        { "nbsp\xC2\xA0", "nbsp\xC2\xA0" },                 // U+00A0 is printable
        { "over\xC0\xAF", "over\\xC0\\xAF" },               // overlong "/"
        { "surr\xED\xA0\x80", "surr\\xED\\xA0\\x80" },      // a surrogate
        { "cut\xE4\xB8", "cut\\xE4\\xB8" },                 // a character cut short at the end
        { "back\\slash $y", "back\\\\slash $y" },           // a backslash is doubled, "$" stays
        { "a\\nb", "a\\\\nb" },                             // ... so it never reads as a line end
        { "para\xE2\x80\xA8" "line\xE2\x80\xA9", "para\\xE2\\x80\\xA8line\\xE2\\x80\\xA9" }, // U+2028, U+2029
        // Direction marks and embeddings would show the rest of the line turned around.
        { "evil\xE2\x80\xAE" "fdp.exe", "evil\\xE2\\x80\\xAEfdp.exe" },   // U+202E
        { "\xE2\x80\xAA\xE2\x80\x8E\xE2\x80\x8F", "\\xE2\\x80\\xAA\\xE2\\x80\\x8E\\xE2\\x80\\x8F" }, // U+202A, U+200E, U+200F
        { "\xE2\x81\xA6\xE2\x81\xA9\xD8\x9C", "\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xD8\\x9C" }, // U+2066, U+2069, U+061C
        // Their neighbours are printable.
        { "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B\xE2\x80\x8D", "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B\xE2\x80\x8D" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str_ShowName(c.name), c.shown) << c.shown;
    EXPECT_EQ(Str_ShowName(nullptr), "");
}
