// Fuzz target: the profile record reader and the import onto the default template. The input is a
// plain (unscrambled) profile pack, or a sealed or XML-wrapped one, which is verified first. The
// default template is written once into a scratch directory and its store restored before each run.
#include "fuzz_default_template.h"

#include "config/pack_image.h"
#include "core/ptr_array.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

static PackDocument g_doc;
static uint8_t* g_pristine;
static int32_t g_pristineSize;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz_LoadDefaultTemplate(&g_doc);
    g_pristineSize = g_doc.dataSize;
    g_pristine = (uint8_t*)malloc((size_t)g_pristineSize);
    if (!g_pristine)
        abort();
    memcpy(g_pristine, g_doc.data, (size_t)g_pristineSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    uint8_t* image = (uint8_t*)malloc(size ? size : 1);
    if (!image)
        return 0;
    memcpy(image, data, size);
    int n = (int)size;
    if (!Pack_Verify(image, &n, false)) {
        memcpy(image, data, size);
        n = (int)size;
    }
    PtrArray records;
    PtrArray_Init(&records, -1, 64);
    Pack_ReadProfileRecords(image, n, &records);
    PtrArray_Destroy(&records, true);
    memcpy(g_doc.data, g_pristine, (size_t)g_pristineSize);
    PackDocument_ApplyProfile(&g_doc, image, n, g_doc.keyFlags);
    free(image);
    return 0;
}
