#include <gtest/gtest.h>

#include "core/wx_text.h"

// Bytes in, wxString out, and back: UTF-8 kept, invalid UTF-8 read as Latin-1 (no byte lost), null empty.
TEST(WxTextTest, BytesToStringAndBack)
{
    EXPECT_EQ(wxString(), Text_ToWx(static_cast<const char*>(nullptr)));
    EXPECT_EQ(wxString(L"\u00e9t\u00e9"), Text_ToWx("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(wxString(L"caf\u00e9"), Text_ToWx("caf\xe9")); // Latin-1 fallback
    EXPECT_EQ(std::string("\xc3\xa9t\xc3\xa9"), Text_FromWx(Text_ToWx("\xc3\xa9t\xc3\xa9")));
    EXPECT_EQ(std::string("caf\xc3\xa9"), Text_FromWx(Text_ToWx("caf\xe9")));
    EXPECT_EQ(wxString(L"\u5929"), Text_ToWx(std::string("\xe5\xa4\xa9")));
    EXPECT_EQ(2u, Text_ToWx("a\0b", 2).length());
}
