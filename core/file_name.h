// What a file's name says about the file: where its extension starts, and whether that extension names
// one of the program's own file kinds (".template", ".profile", ".xml"). Names only: no file is touched.
#pragma once

// What a file name's extension says the file holds: ".template", ".profile" or ".xml", compared whole
// without regard to ASCII case; any other extension, or none, says nothing.
enum FileKind {
    FILE_KIND_OTHER = 0,
    FILE_KIND_TEMPLATE,
    FILE_KIND_PROFILE,
    FILE_KIND_XML
};

// Index of the last "." after the last "/" or backslash, or -1 (also for null).
int FileName_FindExtensionDot(const char* path);
// The path's extension is the extension, without regard to ASCII case; false without one or for null.
bool FileName_HasExtension(const char* path, const char* extension);
bool FileName_IsTemplate(const char* path); // ".template"
bool FileName_IsProfile(const char* path);  // ".profile"
int FileName_KindOf(const char* path);      // a FileKind
