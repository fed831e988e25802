/*
 * Converts the program's byte strings to wxString and back. Ordinary text goes through UTF-8, with
 * a Latin-1 fallback so that no byte is lost. Paths go through wx's file-name conversion and come
 * back as bytes from fn_str.
 */
#include "core/wx_text.h"

#include <cstring>

wxString Text_ToWx(const char* bytes)
{
    return bytes != nullptr ? Text_ToWx(bytes, strlen(bytes)) : wxString();
}

wxString Text_ToWx(const char* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return wxString();
    wxString s = wxString::FromUTF8(bytes, length);
    // Invalid UTF-8 converts to nothing: read the bytes as Latin-1 then, so that no byte is lost.
    if (s.empty())
        s = wxString(bytes, wxConvISO8859_1, length);
    return s;
}

wxString Text_ToWx(const std::string& bytes)
{
    return Text_ToWx(bytes.data(), bytes.size());
}

std::string Text_FromWx(const wxString& text)
{
    wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString Text_PathToWx(const std::string& path)
{
    return path.empty() ? wxString() : wxString(path.data(), *wxConvFileName, path.size());
}

std::string Text_PathFromWx(const wxString& path)
{
    wxCharBuffer bytes = path.fn_str();
    // A null buffer from fn_str gives the empty string rather than a string built from a null
    // pointer.
    return bytes.data() != nullptr ? std::string(bytes.data(), bytes.length()) : std::string();
}
