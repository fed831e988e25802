// The two XOR primitives that seal and check the packs: the XOR-fold checksum and the running-key XOR,
// in which every key byte, once used, is replaced by the cipher byte.
#pragma once

// Folds the data into the accumulator: data byte i is XORed into accumulator byte i mod accLen.
// With a zeroed 4-byte accumulator this is the packs' 32-bit checksum. Does nothing for a null
// argument or a length below 1.
void Xor_Fold(void* accumulator, int accLen, const void* data, int dataLen);

// Running-key XOR of the data in place, from key position 0: out = in ^ key[k], then key[k] becomes
// the cipher byte (out when enciphering, in when deciphering, decode true). Both directions leave the
// key holding the last keyLen cipher bytes, so callers pass a scratch copy of their key. Does nothing
// for a null argument or a length below 1.
void Xor_Autokey(void* data, int length, void* key, int keyLen, bool decode);

// The running-key XOR from key position start (outside 0..keyLen-1: 0), updating the caller's key in
// place; answers the key position after the last byte, so a stream can go on over several calls.
// -1 for null data or key, or a length or key length below 1.
int Xor_AutokeyEncodeAt(void* data, int length, void* key, int keyLen, int start);
int Xor_AutokeyDecodeAt(void* data, int length, void* key, int keyLen, int start);
