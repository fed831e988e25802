// The colour label: the markup copy without codes, the nine alignments, the panel's size from its text,
// the raised frame, the text colour it hands to the drawing, and the click callback.
#include <string>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "core/wx_text.h"
#include "support/gui/gui_harness.h"
#include "widgets/color_label.h"

namespace {

struct StripCase {
    const char* why;
    std::string source; // may hold NULs
    int length;         // -1: the whole source
    const char* expected;
};

const StripCase kStrip[] = {
    { "codes removed", "$rOK$<", -1, "OK" },
    { "a dollar sign doubled", "$$5", -1, "$5" },
    { "a final dollar sign is dropped", "ab$", -1, "ab" },
    { "a later text letter shows text again", "$xab$rcd", -1, "cd" },
    { "[ brings the blank background letter back", "$Xab$[cd", -1, "cd" },
    { "< brings the hiding text letter back", "$xab$ycd$<ef", -1, "cd" },
    { "characters after a dollar sign are hidden too", "$xa$$b$>c", -1, "c" },
    { "] blanks the hiding background letter", "$Xab$]cd", -1, "cd" },
    { "] keeps the previous letter: [ then brings the blank back", "$Xab$]cd$[ef", -1, "cdef" },
    { "attributes and no-op codes change nothing", "$+b$-n$=$!$_$|$/$\\", -1, "bn" },
    { "no colour letter: the character itself", "$cq", -1, "cq" },
    { "an inner NUL ends the copy", std::string("ab\0cd", 5), 5, "ab" },
    { "a NUL after a dollar sign ends it", std::string("a$\0b", 4), 4, "a" },
    { "only the first length bytes", "abcdef", 3, "abc" },
    { "a dollar sign at the length is dropped", "ab$rcd", 3, "ab" },
    { "UTF-8 after a dollar sign stands for itself", "$\xC3\xA9!", -1, "\xC3\xA9!" },
};

TEST(MarkupStripTest, CopiesWhatTheDrawingShows)
{
    for (const StripCase& c : kStrip) {
        int length = c.length < 0 ? static_cast<int>(c.source.size()) : c.length;
        std::string dest(static_cast<size_t>(length) + 1, '#');
        Markup_Strip(c.source.data(), &dest[0], length);
        EXPECT_STREQ(c.expected, dest.c_str()) << c.why;
    }
    char dest[4] = "zz";
    Markup_Strip(nullptr, dest, 3);
    EXPECT_STREQ("", dest);
}

TEST(MarkupAlignTest, NineAlignmentsOfA40x14TextIn100x30)
{
    const struct {
        int alignment, dx, dy;
    } cases[] = {
        { 0, 30, 8 }, { 1, 2, 8 }, { 2, 58, 8 },   { 3, 30, 2 },  { 4, 30, 14 }, { 5, 2, 2 },
        { 6, 2, 14 }, { 7, 58, 2 }, { 8, 58, 14 }, { 9, 30, 8 }, { 1000, 30, 8 },
    };
    for (const auto& c : cases) {
        int dx = 0, dy = 0;
        Markup_AlignOffsets(c.alignment, 100, 30, 40, 14, &dx, &dy);
        EXPECT_EQ(c.dx, dx) << "alignment " << c.alignment;
        EXPECT_EQ(c.dy, dy) << "alignment " << c.alignment;
    }
    // An overlong text: halves truncated toward zero ((96 - 101) / 2 is -2), offsets added to the given.
    int dx = 10, dy = 0;
    Markup_AlignOffsets(0, 100, 30, 101, 40, &dx, &dy);
    EXPECT_EQ(10 + 2 - 2, dx);
    EXPECT_EQ(2 - 7, dy);
}

const wxColour kRed(255, 0, 0);

using MarkupDrawAlignedTest = GuiTest;

TEST_F(MarkupDrawAlignedTest, BandCoversTheTextLineAtTheAlignedPlace)
{
    // Right and top in a rectangle at (10, 5), measured without the codes: the text "ab" and its red band
    // start at (10 + 2 + 96 - width of "ab", 5 + 2), one line high.
    wxSize ab;
    wxImage image = Gui_RenderToImage(120, 60, [&](wxDC& dc) {
        dc.SetFont(*wxNORMAL_FONT);
        ab = dc.GetTextExtent("ab");
        wxRect rect(10, 5, 100, 50);
        Markup_DrawAligned(&dc, &rect, *wxWHITE, *wxBLACK, "$Rab$xhidden", nullptr, COLOR_ALIGN_RIGHT_TOP, 0, 0);
    });
    int x = 10 + 2 + 96 - ab.x;
    int y = 5 + 2;
    EXPECT_EQ(kRed, Gui_PixelAt(image, x + 1, y + 1));
    EXPECT_EQ(kRed, Gui_PixelAt(image, 105, y + ab.y - 2));
    EXPECT_NE(kRed, Gui_PixelAt(image, x - 2, y + 1));
    EXPECT_NE(kRed, Gui_PixelAt(image, x + 1, y - 2));
    EXPECT_NE(kRed, Gui_PixelAt(image, x + 1, y + ab.y + 1));
}

class ColorLabelTest : public GuiTest {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "labels"); }

    wxImage Render(C_ColorLabel* label, int w, int h)
    {
        return Gui_RenderToImage(w, h, [&](wxDC& dc) { label->Draw(dc, wxSize(w, h)); });
    }

    wxFrame* frame = nullptr;
};

TEST_F(ColorLabelTest, SizeFromTheTextWhereNoneIsGiven)
{
    C_ColorLabel* fitted = new C_ColorLabel(frame, wxID_ANY, "$rOK$<", wxDefaultPosition, wxSize(-1, -1));
    EXPECT_EQ("OK", fitted->m_plainLabel);
    wxSize ok = fitted->GetTextExtent("OK");
    EXPECT_EQ(ok.x, fitted->m_textWidth);
    EXPECT_EQ(ok.y, fitted->m_textHeight);
    EXPECT_EQ(wxSize(ok.x + 8, ok.y + 8), fitted->GetSize());

    C_ColorLabel* wide = new C_ColorLabel(frame, wxID_ANY, "OK", wxDefaultPosition, wxSize(200, -1));
    EXPECT_EQ(wxSize(200, ok.y + 8), wide->GetSize());

    wide->SetLabelNumber(-12);
    EXPECT_EQ("-12", wide->m_label);
    wide->SetLabelFormat("$y%s$< %d", "n", 5);
    EXPECT_EQ("n 5", wide->m_plainLabel);
    EXPECT_EQ(wide->GetTextExtent("n 5").x, wide->m_textWidth);
}

TEST_F(ColorLabelTest, BandSitsAtTheAlignedOffsetsInsideARaisedFrame)
{
    // A red band runs from the text's start to the right edge, on the text line only.
    C_ColorLabel* label = new C_ColorLabel(frame, wxID_ANY, "$R", wxDefaultPosition, wxSize(100, 30));
    label->m_textWidth = 40;
    label->m_textHeight = 14;
    label->m_alignment = 0; // text at (30, 8)
    wxImage image = Render(label, 100, 30);
    EXPECT_EQ(kRed, Gui_PixelAt(image, 32, 10));
    EXPECT_EQ(kRed, Gui_PixelAt(image, 90, 19));
    EXPECT_NE(kRed, Gui_PixelAt(image, 28, 10)); // left of the text
    EXPECT_NE(kRed, Gui_PixelAt(image, 50, 6));  // above the line
    EXPECT_NE(kRed, Gui_PixelAt(image, 50, 23)); // below it
    // The frame: light on the top and left edges, dark on the right and bottom ones, two pixels each.
    const wxColour light(240, 240, 240), dark(15, 15, 15);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(light, Gui_PixelAt(image, 50, i));
        EXPECT_EQ(light, Gui_PixelAt(image, i, 15));
        EXPECT_EQ(dark, Gui_PixelAt(image, 50, 29 - i));
        EXPECT_EQ(dark, Gui_PixelAt(image, 99 - i, 15)); // over the red band
    }

    label->m_alignment = 8; // text at (58, 14)
    image = Render(label, 100, 30);
    EXPECT_EQ(kRed, Gui_PixelAt(image, 60, 16));
    EXPECT_NE(kRed, Gui_PixelAt(image, 56, 16));
    EXPECT_NE(kRed, Gui_PixelAt(image, 60, 12));
}

TEST_F(ColorLabelTest, NegativeAlignmentDrawsFromTheCornerWithoutFrame)
{
    C_ColorLabel* label = new C_ColorLabel(frame, wxID_ANY, "$R", wxDefaultPosition, wxSize(100, 30));
    label->m_alignment = -1;
    wxImage image = Render(label, 100, 30);
    EXPECT_EQ(kRed, Gui_PixelAt(image, 1, 1));   // the band starts at the corner, where the frame would be
    EXPECT_EQ(kRed, Gui_PixelAt(image, 98, 28)); // and fills the panel's height
}

TEST_F(ColorLabelTest, UnsetTextColourKeepsTheDcsOwn)
{
    C_ColorLabel* label = new C_ColorLabel(frame, wxID_ANY, "OK", wxDefaultPosition, wxSize(60, 20));
    wxColour after;
    Gui_RenderToImage(60, 20, [&](wxDC& dc) {
        dc.SetTextForeground(wxColour(0, 0, 255));
        label->Draw(dc, wxSize(60, 20));
        after = dc.GetTextForeground();
    });
    EXPECT_EQ(wxColour(0, 0, 255), after);

    label->m_textColour = wxColour(0, 128, 0);
    Gui_RenderToImage(60, 20, [&](wxDC& dc) {
        label->Draw(dc, wxSize(60, 20));
        after = dc.GetTextForeground();
    });
    EXPECT_EQ(wxColour(0, 128, 0), after);
}

struct Clicks {
    int count = 0;
    void* userData = nullptr;
    wxPoint where;
};

void RecordClick(void* userData, wxMouseEvent& event)
{
    Clicks* clicks = static_cast<Clicks*>(userData);
    clicks->count++;
    clicks->userData = userData;
    clicks->where = event.GetPosition();
}

TEST_F(ColorLabelTest, LeftPressGoesToTheCallbackAndNoFurther)
{
    C_ColorLabel* label = new C_ColorLabel(frame, wxID_ANY, "OK", wxDefaultPosition, wxSize(60, 20));
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(label);
    press.m_x = 7;
    press.m_y = 3;
    // Handled and not skipped, with or without a callback.
    EXPECT_TRUE(label->GetEventHandler()->ProcessEvent(press));

    Clicks clicks;
    label->m_clickCallback = RecordClick;
    label->m_clickUserData = &clicks;
    EXPECT_TRUE(label->GetEventHandler()->ProcessEvent(press));
    EXPECT_EQ(1, clicks.count);
    EXPECT_EQ(&clicks, clicks.userData);
    EXPECT_EQ(wxPoint(7, 3), clicks.where);
}

} // namespace
