// Fuzz target: the template reader. The input is a plain (unscrambled) template pack; the target fixes
// its size field, seals it and loads it as a document, so that verification, the section reader and
// the store it builds all run. A sealed template is taken as it is.
//
// Before the first input, a few large templates made here run through the same loader: 100,000
// distinct names, a group of 8,000 members over 100,000 nodes (both must load, in time that grows with
// their size), and small bodies that declare far more than they can describe or hold a name that
// would split a line (both must be refused). A wrong outcome ends the run.
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/pack_document.h"
#include "config/pack_image.h"
#include "config/template_pack.h"
#include "support/template_craft.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Loads a sealed pack as a document; answers whether it loaded.
bool LoadSealed(const std::string& sealed)
{
    uint8_t* image = (uint8_t*)malloc(sealed.size());
    if (!image)
        abort();
    memcpy(image, sealed.data(), sealed.size());
    PackDocument doc;
    PackDocument_Reset(&doc);
    bool loaded = PackDocument_LoadImage(&doc, image, (int32_t)sealed.size()); // takes the image over
    PackDocument_Free(&doc);
    return loaded;
}

// The root over `dirs` directories of `perDir` nodes each; names "O<n>_<suffix>", distinct when
// distinct is set, else 50 names repeated. The nodes are INT handler nodes of one instance.
Le Wide(int dirs, int perDir, bool distinct)
{
    using namespace craft;
    Le r;
    r.raw(Dir("/", (uint32_t)dirs));
    for (int d = 0; d < dirs; d++) {
        r.raw(Dir("DIR_" + std::to_string(d), (uint32_t)perDir));
        for (int i = 0; i < perDir; i++) {
            std::string name = distinct ? "O" + std::to_string(d * perDir + i) + "_NAME" : "L" + std::to_string(i % 50);
            r.raw(Node(name, kNone, 9, kInt, 1, 4, 0));
        }
    }
    return r;
}

void Expect(bool what, const char* which)
{
    if (!what) {
        fprintf(stderr, "fuzz_template_reader: large template \"%s\": wrong outcome\n", which);
        abort();
    }
}

void RunLargeTemplates()
{
    using namespace craft;
    // 100,000 distinct names.
    Expect(LoadSealed(Sealed(Body(Wide(100, 1000, true).b))), "100,000 distinct names");

    // A group of 8,000 members over 100,000 nodes: the last 8,000 leaves of the last directories.
    // Directory d has id 1 + d x 1001, its leaves the ids after it.
    Le records = Wide(100, 1000, false);
    Le links;
    links.u32(8000);
    for (int d = 92; d < 100; d++) {
        for (int i = 0; i < 1000; i++)
            links.u32((uint32_t)(1 + d * 1001 + 1 + i));
    }
    Bytes tree = Le().str("TREE").raw(records.b).raw(links.b).u32(kNone).b;
    Bytes body = Le().raw(tree).raw(AfterTree()).b;
    bool loaded = LoadSealed(Sealed(body));
    // The tree stays installed after the document is freed: the master, the first leaf of directory
    // 92, leads all 8,000.
    ConfigTreeNode* dir = loaded ? (ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, 92) : nullptr;
    ConfigTreeNode* master = dir ? (ConfigTreeNode*)PtrArray_Get(&dir->children, 0) : nullptr;
    Expect(master && PtrArray_Count(&master->groupMembers) == 8000, "a group of 8,000 over 100,000 nodes");

    // Small bodies that must be refused.
    Expect(!LoadSealed(Sealed(Body(Le().raw(Dir("/", 1)).raw(Node("T", kNone, 9, kTable, 1 << 24, 0, 0)).b))),
           "a table of 16,777,216 rows");
    Expect(!LoadSealed(Sealed(Body(Le().raw(Dir("/", 1)).raw(Leaf(std::string(256, 'N'))).b))), "a name of 256 bytes");
    Expect(!LoadSealed(Sealed(Body(Le().raw(Dir("/", 1)).raw(Leaf("K\nNET WAN")).b))), "a line end in a name");
    tpl_reset_to_builtin();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    cli_init();
    RunLargeTemplates();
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
