// Fuzz target: the template reader. The input is a plain (unscrambled) template pack; the target fixes
// its size field, seals it and loads it as a document, so that verification, the section reader and
// the store it builds all run. A sealed template is taken as it is.
#include "config/cli_value.h"
#include "config/pack_document.h"
#include "config/pack_image.h"
#include "config/template_pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cli_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PACK_HEADER_SIZE || size > (1u << 24))
        return 0;
    uint8_t* image = (uint8_t*)malloc(size);
    if (!image)
        return 0;
    memcpy(image, data, size);
    int n = (int)size;
    if (!Pack_Verify(image, &n, true)) {
        memcpy(image, data, size);
        n = (int)size;
    }
    image[4] = (uint8_t)n;
    image[5] = (uint8_t)(n >> 8);
    image[6] = (uint8_t)(n >> 16);
    image[7] = (uint8_t)(n >> 24);
    Pack_Seal(image, n);
    PackDocument doc;
    PackDocument_Reset(&doc);
    PackDocument_LoadImage(&doc, image, n); // takes the image over
    PackDocument_Free(&doc);
    tpl_reset_to_builtin();
    return 0;
}
