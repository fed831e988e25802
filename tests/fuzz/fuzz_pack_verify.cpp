// Fuzz target: the pack header check and verification, with the XML unwrap, for both kinds of pack.
#include "config/pack_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    int length = (int)size;
    uint8_t* copy = (uint8_t*)malloc(size ? size : 1);
    if (!copy)
        return 0;
    for (int kind = 0; kind < 2; kind++) {
        memcpy(copy, data, size);
        int n = length;
        int s = 0, v = 0, c = 0;
        Pack_CheckHeader(copy, n, kind != 0, &s, &v, &c);
        Pack_IsXml(copy, n);
        Pack_FindCipherValue(copy, n);
        Pack_Verify(copy, &n, kind != 0);
    }
    free(copy);
    return 0;
}
