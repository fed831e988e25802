// The shared GUI helpers: layout modes on real windows, message boxes through the modal script, path
// joins, and the time, duration and number texts.
#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "support/fixed_zone.h"
#include "support/gui/gui_harness.h"
#include "support/scratch_dir.h"
#include "widgets/gui_util.h"

namespace {

// ---- Layout: a 400 x 300 parent inside a hidden frame, the other window at (100, 80), 120 x 60.

class LayoutTest : public GuiTest {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("layout"));
        parent = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        other = new wxWindow(parent, wxID_ANY, wxPoint(100, 80), wxSize(120, 60));
    }

    // A new window of that size placed by the mode; answers its rectangle after the layout.
    wxRect Place(int mode, wxSize size, int a, int b, int c, int d)
    {
        wxWindow* window = new wxWindow(parent, wxID_ANY, wxPoint(0, 0), size);
        EXPECT_TRUE(Gui_SetLayout(window, other, mode, a, b, c, d));
        parent->Layout();
        wxRect rect = window->GetRect();
        window->Destroy();
        return rect;
    }

    wxFrame* frame = nullptr;
    wxWindow* parent = nullptr;
    wxWindow* other = nullptr;
};

TEST_F(LayoutTest, ModeZeroFillsTheOtherWithItsMargins)
{
    EXPECT_EQ(wxRect(100, 80, 120, 60), Place(0, wxSize(30, 20), 0, 0, 0, 0));
    // Top 5 below the other's top, bottom 10 above its bottom; left and right from c and d.
    EXPECT_EQ(wxRect(107, 85, 102, 45), Place(0, wxSize(30, 20), 5, 10, 7, 11));
}

TEST_F(LayoutTest, ModeNineSitsLeftOfTheOtherCentredVertically)
{
    other->SetSize(100, 80, 120, 30);
    // 20 high beside 30 high: 5 below the other's top; its right edge a = 4 left of the other.
    EXPECT_EQ(wxRect(66, 85, 30, 20), Place(9, wxSize(30, 20), 4, 0, 0, 0));
    // A window taller than the other: (30 - 45) / 2 truncates toward zero to -7.
    EXPECT_EQ(wxRect(66, 73, 30, 45), Place(9, wxSize(30, 45), 4, 0, 0, 0));
}

TEST_F(LayoutTest, UnknownModeActsAsModeTen)
{
    wxRect ten = Place(10, wxSize(30, 20), 3, 5, 7, 11);
    EXPECT_EQ(wxRect(223, 100, 30, 20), ten);
    for (int mode : { 30, 31, -1, INT_MIN })
        EXPECT_EQ(ten, Place(mode, wxSize(30, 20), 3, 5, 7, 11)) << "mode " << mode;
}

TEST_F(LayoutTest, EveryModeWithDistinctMargins)
{
    // Window 30 x 20, margins a = 3, b = 5, c = 7, d = 11. The other: L 100, T 80, R 220, B 140;
    // the parent: 0, 0, 400, 300.
    const struct {
        int mode;
        wxRect expected;
    } cases[] = {
        { 1, wxRect(103, 85, 30, 48) },   // left side of the other, full height less b and c
        { 2, wxRect(187, 85, 30, 48) },   // right side
        { 3, wxRect(105, 83, 108, 20) },  // top side
        { 4, wxRect(105, 117, 108, 20) }, // bottom side
        { 5, wxRect(103, 85, 30, 20) },   // top-left corner
        { 6, wxRect(103, 115, 30, 20) },  // bottom-left corner
        { 7, wxRect(185, 83, 30, 20) },   // top-right corner
        { 8, wxRect(187, 115, 30, 20) },  // bottom-right corner
        { 11, wxRect(100, 57, 30, 20) },  // above, left edges flush (no margin)
        { 12, wxRect(105, 143, 30, 20) }, // below
        { 13, wxRect(11, 5, 86, 288) },   // the parent's rest left of the other
        { 14, wxRect(223, 5, 166, 288) }, // ... right of it
        { 15, wxRect(5, 3, 388, 74) },    // ... above it (a on both the parent's top and the gap)
        { 16, wxRect(7, 143, 382, 152) }, // ... below it
        { 17, wxRect(7, 143, 382, 20) },  // below it, full parent width, own height
        { 18, wxRect(67, 5, 30, 288) },   // left of it, full parent height, own width
        { 19, wxRect(223, 5, 30, 288) },  // right of it, full parent height
        { 20, wxRect(5, 57, 388, 20) },   // above it, full parent width
        { 21, wxRect(5, 143, 388, 20) },  // below it, full parent width
        { 22, wxRect(187, 145, 30, 20) }, // below, right edges aligned
        { 23, wxRect(103, 145, 30, 20) }, // below, left edges aligned
        { 24, wxRect(187, 55, 30, 20) },  // above, right edges aligned
        { 25, wxRect(103, 55, 30, 20) },  // above, left edges aligned
        { 26, wxRect(103, 100, 30, 20) }, // inside at the left, centred vertically
        { 27, wxRect(187, 100, 30, 20) }, // inside at the right, centred vertically
        { 28, wxRect(145, 83, 30, 20) },  // inside at the top, centred horizontally
        { 29, wxRect(145, 117, 30, 20) }, // inside at the bottom, centred horizontally
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Place(c.mode, wxSize(30, 20), 3, 5, 7, 11)) << "mode " << c.mode;
}

TEST_F(LayoutTest, NullWindowsAreRefused)
{
    EXPECT_FALSE(Gui_SetLayout(nullptr, other, 0, 0, 0, 0, 0));
    EXPECT_FALSE(Gui_SetLayout(other, nullptr, 0, 0, 0, 0, 0));
}

// ---- Widgets

using GuiWidgetsTest = GuiTest;

TEST_F(GuiWidgetsTest, MessageLabelAndAppIcon)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("widgets"));
    wxStaticText* label = Gui_CreateMessageLabel(frame, Text_ToWx("Wähle"), 250, wxALIGN_RIGHT);
    EXPECT_EQ(wxASCII_STR("message"), label->GetName());
    EXPECT_EQ(Text_ToWx("Wähle"), label->GetLabel());
    EXPECT_EQ(wxSize(250, 18), label->GetSize());
    EXPECT_TRUE(label->GetWindowStyle() & wxALIGN_RIGHT);
    Gui_SetAppIcon(frame);
    EXPECT_TRUE(frame->GetIcon().IsOk());
}

TEST_F(GuiWidgetsTest, FontsTakeSizeWeightAndFace)
{
    wxFont fixed = Gui_MakeFixedFont(9, false, wxString());
    EXPECT_EQ(wxFONTFAMILY_TELETYPE, fixed.GetFamily());
    EXPECT_EQ(9, fixed.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, fixed.GetWeight());
    wxFont bold = Gui_MakeVarFont(14, true, wxASCII_STR("Serif"));
    EXPECT_EQ(14, bold.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, bold.GetWeight());
    EXPECT_EQ(wxASCII_STR("Serif"), bold.GetFaceName());
}

// ---- Message boxes

using MessageBoxTest = GuiTest;

TEST_F(MessageBoxTest, ConfirmIsTrueOnlyForYes)
{
    const struct {
        int answer;
        bool expected;
    } cases[] = {
        { wxID_YES, true },
        { wxID_NO, false },
        { wxID_CANCEL, false }, // the box closed from its title bar
    };
    for (const auto& c : cases) {
        ModalScript modals;
        modals.Answer(c.answer);
        EXPECT_EQ(c.expected, Gui_ConfirmBox("Save File", "Save File[%s]?", "a.template")) << c.answer;
        ASSERT_EQ(1u, modals.seen.size());
        EXPECT_EQ(wxASCII_STR("Save File[a.template]?"), modals.seen[0].message);
    }
}

TEST_F(MessageBoxTest, EachBoxHasItsButtonsIconAndCaption)
{
    ModalScript modals;
    modals.Answer(wxID_YES);
    modals.Answer(wxID_OK);
    modals.Answer(wxID_OK);
    Gui_ConfirmBox("Frage", "%d?", 1);
    Gui_InfoBox("Info", "%s", "done");
    Gui_WarnBox("Wärnung", "%05.1f%%", 2.25);
    ASSERT_EQ(3u, modals.seen.size());
    const long kinds = wxYES_NO | wxOK | wxCANCEL | wxICON_MASK;
    EXPECT_EQ(wxYES_NO | wxICON_QUESTION, modals.seen[0].style & kinds);
    EXPECT_EQ(wxOK | wxICON_INFORMATION, modals.seen[1].style & kinds);
    EXPECT_EQ(wxOK | wxICON_EXCLAMATION, modals.seen[2].style & kinds);
    EXPECT_EQ(wxASCII_STR("done"), modals.seen[1].message);
    EXPECT_EQ(Text_ToWx("Wärnung"), modals.seen[2].caption);
    EXPECT_EQ(wxASCII_STR("002.2%"), modals.seen[2].message);
}

TEST_F(MessageBoxTest, LongTextIsCutTo1023Characters)
{
    ModalScript modals;
    modals.Answer(wxID_OK);
    modals.Answer(wxID_OK);
    std::string text(2000, 'x');
    Gui_InfoBox("Long", "%s", text.c_str());
    // A cut inside a two-byte character drops its first byte too; the rest stays UTF-8.
    std::string wide = std::string(1022, 'y') + "ü" + "tail";
    Gui_WarnBox("Wide", "%s", wide.c_str());
    ASSERT_EQ(2u, modals.seen.size());
    EXPECT_EQ(wxString(1023, 'x'), modals.seen[0].message);
    EXPECT_EQ(wxString(1022, 'y'), modals.seen[1].message);
}

// ---- Paths and files

TEST(GuiPathTest, JoinsUseOneSlash)
{
    const struct {
        const char* dir;
        const char* name;
        const char* append; // Util_AppendPath
        const char* join;   // Util_JoinPath
    } cases[] = {
        { "profile", "a.profile", "profile/a.profile", "profile/a.profile" },
        { "profile/", "a.profile", "profile/a.profile", "profile/a.profile" }, // no second slash
        { "/", "etc", "/etc", "/etc" },
        { "", "a.profile", "/a.profile", "a.profile" },        // only the append adds one to nothing
        { "dir\\", "a", "dir\\/a", "dir\\/a" },                // a backslash is a name character here
        { "./tftp_log", "", "./tftp_log/", "./tftp_log/" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text_ToWx(c.append), Util_AppendPath(Text_ToWx(c.dir), Text_ToWx(c.name))) << c.dir;
        EXPECT_EQ(Text_ToWx(c.join), Util_JoinPath(Text_ToWx(c.dir), Text_ToWx(c.name))) << c.dir;
    }
}

TEST(GuiPathTest, DirectoryPathsEndInASlash)
{
    const struct {
        const char* path;
        bool isDir;
    } cases[] = {
        { "/tmp/", true },   { "profile/", true }, { "", true },
        { "/tmp", false },   { "a.profile", false }, { "dir/.cfg", false }, // a dot file is a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.isDir, Util_IsDirPath(Text_ToWx(c.path))) << c.path;
}

TEST(GuiPathTest, CurrentDirectoryHasNoLengthLimit)
{
    ScratchDir scratch(1);
    std::string deep = std::string(120, 'd');
    std::string path = scratch.path();
    for (int i = 0; i < 4; i++) { // well past 300 characters
        path += "/" + deep;
        ASSERT_EQ(0, mkdir(path.c_str(), 0700));
    }
    ASSERT_EQ(0, chdir(path.c_str()));
    EXPECT_EQ(Text_ToWx(path), Util_GetCurrentDir());
}

TEST(GuiPathTest, WriteTextFileReplacesTheWholeFile)
{
    ScratchDir scratch;
    std::string file = scratch.file("notes.txt");
    ASSERT_TRUE(WriteWholeFile(file, "old text that is longer\n"));
    EXPECT_TRUE(Util_WriteTextFile(Text_ToWx(file), Text_ToWx("zwei\nZeilen ü\n")));
    EXPECT_EQ("zwei\nZeilen \xC3\xBC\n", ReadWholeFile(file));
    EXPECT_TRUE(Util_WriteTextFile(Text_ToWx(file), wxString()));
    bool ok = false;
    EXPECT_EQ("", ReadWholeFile(file, &ok));
    EXPECT_TRUE(ok);
    // A directory or a missing directory cannot be written.
    EXPECT_FALSE(Util_WriteTextFile(Text_ToWx(scratch.path()), Text_ToWx("x")));
    EXPECT_FALSE(Util_WriteTextFile(Text_ToWx(scratch.file("none/a.txt")), wxString()));
}

TEST(GuiPathTest, OpenDocumentRefusesMissingFiles)
{
    ScratchDir scratch;
    EXPECT_FALSE(Util_OpenDocument(wxASCII_STR("missing.txt"), Text_ToWx(scratch.path())));
    EXPECT_FALSE(Util_OpenDocument(wxString(), wxString()));
}

// ---- Time and number texts

TEST(GuiTextTest, TimesAndDatesInLocalTime)
{
    FixedZone zone("UTC");
    const struct {
        time_t t;
        const char* time;
        const char* dateTime;
    } cases[] = {
        { 1122037445, "13:04:05", "07/22/2005 13:04:05" },
        { 946684799, "23:59:59", "12/31/1999 23:59:59" },
        { 0, "00:00:00", "01/01/1970 00:00:00" },
        { 2147483648, "03:14:08", "01/19/2038 03:14:08" }, // past 32 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text_ToWx(c.time), Util_FormatTime(c.t));
        EXPECT_EQ(Text_ToWx(c.dateTime), Util_FormatDateTime(c.t));
    }
    EXPECT_EQ(Text_ToWx("$i13$<$w:$<$i04$<$w:$<$i05$<"), Util_FormatTimeMarkup(1122037445));
    EXPECT_EQ(Text_ToWx("$i07$<$w/$<$i22$<$w/$<$i2005$< $i13$<$w:$<$i04$<$w:$<$i05$<"),
              Util_FormatDateTimeMarkup(1122037445));
}

TEST(GuiTextTest, Durations)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        { 0, "$i0$< $w秒$<" },
        { 90061, "$i1$< $w天$< $i1$< $w小時$< $i1$< $w分$< $i1$< $w秒$<" },
        { -61, "$r負$<$i1$< $w分$< $i1$< $w秒$<" },                // sign glued to the first part
        { 3600, "$i1$< $w小時$<" },                                  // zero parts are left out
        { 172859, "$i2$< $w天$< $i59$< $w秒$<" },                    // ... in the middle too
        { INT_MAX, "$i24855$< $w天$< $i3$< $w小時$< $i14$< $w分$< $i7$< $w秒$<" },
        { INT_MIN, "$r負$<$i24855$< $w天$< $i3$< $w小時$< $i14$< $w分$< $i8$< $w秒$<" }, // no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text_ToWx(c.text), Util_FormatDurationMarkup(c.seconds)) << c.seconds;
}

TEST(GuiTextTest, MillisecondDurations)
{
    const struct {
        int ms;
        const char* text;
    } cases[] = {
        { 0, "$i0$< $wms$<" },
        { -5, "$i0$< $wms$<" }, // nothing below 1 is signed
        { INT_MIN, "$i0$< $wms$<" },
        { 999, "$i999$< $wms$<" },
        { 1000, "$i1$< $w秒$<" },
        { 1500, "$i1$< $w秒$< $i500$< $wms$<" },
        { 61001, "$i1$< $w分$< $i1$< $w秒$< $i1$< $wms$<" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text_ToWx(c.text), Util_FormatMsDurationMarkup(c.ms)) << c.ms;
}

TEST(GuiTextTest, Thousands)
{
    EXPECT_EQ(wxASCII_STR("1,234,567"), Util_FormatThousands(1234567));
    EXPECT_EQ(wxASCII_STR("-2,147,483,648"), Util_FormatThousands(INT32_MIN));
    EXPECT_EQ(wxASCII_STR("999"), Util_FormatThousands(999));
}

} // namespace
