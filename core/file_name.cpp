/*
 * Classifies a path by its last extension: FindExtensionDot finds the dot, HasExtension compares
 * the text after it without regard to ASCII case, and KindOf tries template, then profile, then
 * xml.
 */
#include "core/file_name.h"

#include "core/text.h"

int FileName_FindExtensionDot(const char* path)
{
    if (path == nullptr)
        return -1;
    int dot = -1;
    for (int i = 0; path[i] != '\0'; i++) {
        // A separator clears any earlier dot, so "dir.d/file" has no extension, while
        // "a.b.template" gives the index of its last dot.
        if (path[i] == '.')
            dot = i;
        else if (path[i] == '/' || path[i] == '\\')
            dot = -1;
    }
    return dot;
}

bool FileName_HasExtension(const char* path, const char* extension)
{
    int dot = FileName_FindExtensionDot(path);
    if (dot < 0 || extension == nullptr)
        return false;
    return Str_EqualNoCase(path + dot + 1, extension);
}

bool FileName_IsTemplate(const char* path)
{
    return FileName_HasExtension(path, "template");
}

bool FileName_IsProfile(const char* path)
{
    return FileName_HasExtension(path, "profile");
}

int FileName_KindOf(const char* path)
{
    if (FileName_IsTemplate(path))
        return FILE_KIND_TEMPLATE;
    if (FileName_IsProfile(path))
        return FILE_KIND_PROFILE;
    return FileName_HasExtension(path, "xml") ? FILE_KIND_XML : FILE_KIND_OTHER;
}
