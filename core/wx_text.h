// Text at the toolkit boundary: the program's byte strings (UTF-8, or Latin-1 where the bytes are not
// valid UTF-8) to wxString and back. Every text that reaches a window, and every text read from one,
// goes through this pair; the implicit wxString(const char*) is never used (in the C locale it turns any
// byte above 127 into an empty string).
#pragma once

#include <cstddef>
#include <string>
#include <wx/string.h>

wxString Text_ToWx(const char* bytes);                // null gives the empty string
wxString Text_ToWx(const char* bytes, size_t length); // exactly `length` bytes, NULs included
wxString Text_ToWx(const std::string& bytes);
std::string Text_FromWx(const wxString& text);        // the text's UTF-8 bytes

// A path's bytes as the toolkit's file functions and dialogs take and give them, in wx's file-name
// conversion. Once the GUI toolkit has started, that conversion keeps bytes that are not UTF-8 (as
// private-use characters), so that Text_PathFromWx(Text_PathToWx(path)) is the path again; such a
// wxString is for wx's file calls only, never for display (Str_ShowName gives a name's shown form).
wxString Text_PathToWx(const std::string& path);
std::string Text_PathFromWx(const wxString& path);
