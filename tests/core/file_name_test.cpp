/*
 * Checks the file-name helpers against one table of paths. Each row gives the expected index of
 * the extension dot, the template and profile flags, and the kind. The dot that counts is the last
 * one after the final '/' or '\\'. Extensions are matched whole and without regard to case.
 */
#include "core/file_name.h"

#include <gtest/gtest.h>

TEST(FileNameTest, ExtensionsAreFoundAfterTheLastSeparator)
{
    // A dot of -1 means the path has no extension; any other value is an index into the whole
    // path, so "dir/x.TEMPLATE" gives 5.
    const struct {
        const char* path;
        int dot;
        bool isTemplate;
        bool isProfile;
        int kind;
    } cases[] = {
        { nullptr, -1, false, false, FILE_KIND_OTHER },
        { "", -1, false, false, FILE_KIND_OTHER },
        { "cfg", -1, false, false, FILE_KIND_OTHER },
        { "a.b/cfg", -1, false, false, FILE_KIND_OTHER },          // a dot in a directory is no extension
        { "a.b\\cfg", -1, false, false, FILE_KIND_OTHER },         // nor behind a backslash
        { "cfg.template", 3, true, false, FILE_KIND_TEMPLATE },
        { "dir/x.TEMPLATE", 5, true, false, FILE_KIND_TEMPLATE },  // without regard to case
        { "x.templates", 1, false, false, FILE_KIND_OTHER },       // compared whole, not as a prefix
        { "x.tem", 1, false, false, FILE_KIND_OTHER },             // shorter than "template"
        { "x.template.profile", 10, false, true, FILE_KIND_PROFILE }, // the last dot counts
        { "bin.xml", 3, false, false, FILE_KIND_XML },
        { "x.Xml", 1, false, false, FILE_KIND_XML },
        { "x.xml2", 1, false, false, FILE_KIND_OTHER },
        { "x.", 1, false, false, FILE_KIND_OTHER },
        { ".profile", 0, false, true, FILE_KIND_PROFILE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "(null)" : c.path);
        EXPECT_EQ(c.dot, FileName_FindExtensionDot(c.path));
        EXPECT_EQ(c.isTemplate, FileName_IsTemplate(c.path));
        EXPECT_EQ(c.isProfile, FileName_IsProfile(c.path));
        EXPECT_EQ(c.kind, FileName_KindOf(c.path));
    }
    // A null extension to compare against gives false.
    EXPECT_FALSE(FileName_HasExtension("x.xml", nullptr));
}
