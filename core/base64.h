// Base64 with the standard alphabet and "=" padding, without line breaks, for the XML form of profiles.
// Decoding stops at the first character outside the alphabet (padding, blanks and line ends included),
// so callers strip white space first.
#pragma once

// Writes the Base64 text of length bytes (below 0: the source's string length) and a NUL; answers the
// text's length. dest needs Base64_EncodedLen + 1 bytes. 0, nothing written, for a null argument, a
// length of 0, or a text longer than the 32-bit range.
int Base64_Encode(const void* source, int length, char* dest);
int Base64_EncodeString(const char* source, char* dest);
// 4 characters for every started group of 3 bytes; 0 for a null source, -1 past the 32-bit range.
int Base64_EncodedLen(const void* source, int length);

// Decodes up to length characters (below 0: the string length) into at most max bytes (below 0: no
// limit); writes no NUL and answers the bytes written. 0 for a null argument or a length of 0.
int Base64_DecodeN(const char* text, int length, void* dest, int max);
int Base64_Decode(const char* text, int length, void* dest);
int Base64_DecodeString(const char* text, void* dest);
// The bytes that decoding would give; a length below 1 means the string length.
int Base64_DecodedLen(const char* text, int length);
// Whether length characters are one whole Base64 text and nothing else: alphabet characters whose last
// group is left at 2 or 3 characters or completed to 4 by "=" (no other padding), with the bits that
// the last character carries beyond the data zero. False for anything after the padding, a character
// outside the alphabet, a lone last character or an empty text, each of which the decoder would pass
// over without a word.
bool Base64_IsComplete(const char* text, int length);

char Base64_CharOf(int value); // the alphabet character of 0..63; NUL for any other value
int Base64_ValueOf(char c);    // 0..63, -1 outside the alphabet
