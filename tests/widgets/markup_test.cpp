// "$" markup: the layout of coded text into band and piece operations, checked exactly with a fixed
// measure (10 pixels a character), the code lookup, and a few pixels of real drawing inside bands.
#include <string>
#include <vector>
#include <wx/dc.h>

#include "support/gui/gui_harness.h"
#include "widgets/markup.h"

namespace {

using MarkupTest = GuiTest;

const wxColour kCallBackground(1, 2, 3);
const wxColour kCallForeground(250, 250, 250);

int TenPerChar(const wxString& text, const wxFont&)
{
    return 10 * static_cast<int>(text.length());
}

std::string Html(const wxColour& c)
{
    return c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// One line per operation: "text@x background/foreground" for pieces, "rest@x background".
std::vector<std::string> Describe(const MarkupLayout& layout)
{
    std::vector<std::string> out;
    for (const MarkupOp& op : layout.ops) {
        switch (op.kind) {
        case MARKUP_OP_FILL: out.push_back("fill " + Html(op.background)); break;
        case MARKUP_OP_PIECE:
            out.push_back(op.text + "@" + std::to_string(op.x) + " " + Html(op.background) + "/" +
                          Html(op.foreground));
            break;
        case MARKUP_OP_REST: out.push_back("rest@" + std::to_string(op.band.x) + " " + Html(op.background)); break;
        case MARKUP_OP_VERBATIM: out.push_back("verbatim " + op.text + "@" + std::to_string(op.x)); break;
        }
    }
    return out;
}

MarkupLayout Lay(const char* coded, int width = 200, const wxFont& font = *wxNORMAL_FONT)
{
    return Markup_Layout(wxRect(0, 0, width, 20), kCallBackground, kCallForeground, coded, nullptr, 2, 1, -1,
                         -1, font, TenPerChar);
}

TEST_F(MarkupTest, PiecesColoursAndRest)
{
    const std::string fill = "fill #010203";
    struct Case {
        const char* coded;
        std::vector<std::string> ops; // after the fill
    } cases[] = {
        // "$$" stands for a dollar sign; like every code it ends the piece before it.
        {"a$$b", {"a@2 #010203/#FAFAFA", "$b@12 #010203/#FAFAFA", "rest@32 #010203"}},
        // A code that is no table row stands for its character.
        {"$cq", {"cq@2 #010203/#FAFAFA", "rest@22 #010203"}},
        // A "$" at the end is dropped.
        {"ab$", {"ab@2 #010203/#FAFAFA", "rest@22 #010203"}},
        {"abc", {"abc@2 #010203/#FAFAFA", "rest@32 #010203"}},
        {"", {"rest@2 #010203"}},
        // The band stays red up to the right edge.
        {"$Rab", {"ab@2 #FF0000/#FAFAFA", "rest@22 #FF0000"}},
        // Exchange and reset both give back the call's text colour.
        {"$rab$<cd", {"ab@2 #010203/#FF0000", "cd@22 #010203/#FAFAFA", "rest@42 #010203"}},
        {"$rab$>cd", {"ab@2 #010203/#FF0000", "cd@22 #010203/#FAFAFA", "rest@42 #010203"}},
        // Hidden text is neither drawn nor measured: cd starts at the text origin.
        {"$xab$>cd", {"cd@2 #010203/#FAFAFA", "rest@22 #010203"}},
        {"$Xab$]cd", {"cd@2 #010203/#FAFAFA", "rest@22 #010203"}},
        // A character that a code stands for is hidden too.
        {"$x$$a$>b", {"b@2 #010203/#FAFAFA", "rest@12 #010203"}},
        // After a reset the current letter is blank, though the colour exchanged back is the hidden one.
        {"$Xa$]$[b", {"b@2 #000000/#FAFAFA", "rest@12 #000000"}},
        // Line breaks are never drawn.
        {"a\r\nb$Rc\n", {"ab@2 #010203/#FAFAFA", "c@22 #FF0000/#FAFAFA", "rest@32 #FF0000"}},
        {"$=a$!b", {"a@2 #010203/#FAFAFA", "b@12 #010203/#FAFAFA", "rest@22 #010203"}},
        // The colour applied last was red and the DC was then given the call's text colour: cd is red.
        {"$rab$<$rcd", {"ab@2 #010203/#FF0000", "cd@22 #010203/#FF0000", "rest@42 #010203"}},
        // The same for the background: cd's band is red.
        {"$Rab$[$Rcd", {"ab@2 #FF0000/#FAFAFA", "cd@22 #FF0000/#FAFAFA", "rest@42 #FF0000"}},
        // Grey and dark grey share a colour.
        {"$Da$Gb", {"a@2 #808080/#FAFAFA", "b@12 #808080/#FAFAFA", "rest@22 #808080"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected{fill};
        expected.insert(expected.end(), c.ops.begin(), c.ops.end());
        EXPECT_EQ(expected, Describe(Lay(c.coded))) << c.coded;
    }
}

TEST_F(MarkupTest, ConsoleTimePrefixRow)
{
    MarkupLayout layout = Lay("$B$i12$<$w:$<$i34$<$w:$<$i56$< $[msg");
    std::vector<std::string> expected{
        "fill #010203",
        "12@2 #000000/#00FF00",
        ":@22 #000000/#FFFFFF",
        "34@32 #000000/#00FF00",
        ":@52 #000000/#FFFFFF",
        "56@62 #000000/#00FF00",
        " @82 #000000/#FAFAFA",
        // The final "$[" gives the rest of the line the call's background again.
        "msg@92 #010203/#FAFAFA",
        "rest@122 #010203",
    };
    EXPECT_EQ(expected, Describe(layout));
}

TEST_F(MarkupTest, ClipAtTheRightEdge)
{
    struct Case {
        int width;
        const char* coded;
        std::vector<std::string> ops;
        const char* endBackground; // what the DC holds at the end
    } cases[] = {
        // A piece pending at the end starting at the edge is not drawn, nor is any rest.
        {30, "abcd$Rxy", {"fill #010203", "abcd@2 #010203/#FAFAFA"}, "#FF0000"},
        // A "$" reached with a piece pending at the edge ends the text: $U is never applied.
        {30, "abcd$Rxy$Uz", {"fill #010203", "abcd@2 #010203/#FAFAFA"}, "#FF0000"},
        {42, "abcd$Rxy$Uz", {"fill #010203", "abcd@2 #010203/#FAFAFA"}, "#FF0000"},
        // Starting one pixel left of the edge, the piece is drawn whole, past the edge.
        {43, "abcd$Rxy$Uz", {"fill #010203", "abcd@2 #010203/#FAFAFA", "xy@42 #FF0000/#FAFAFA"}, "#0000FF"},
        // Codes go on being applied while nothing is pending.
        {10, "abcd$R$U", {"fill #010203", "abcd@2 #010203/#FAFAFA"}, "#0000FF"},
    };
    for (const Case& c : cases) {
        MarkupLayout layout = Lay(c.coded, c.width);
        EXPECT_EQ(c.ops, Describe(layout)) << c.coded << " in " << c.width;
        EXPECT_EQ(c.endBackground, Html(layout.background)) << c.coded << " in " << c.width;
    }
}

TEST_F(MarkupTest, GeometryFollowsOffsetsAndBand)
{
    MarkupLayout given = Markup_Layout(wxRect(5, 40, 100, 20), kCallBackground, kCallForeground, "ab$Rc", nullptr,
                                       3, 4, 44, 12, *wxNORMAL_FONT, TenPerChar);
    ASSERT_EQ(4u, given.ops.size());
    EXPECT_EQ(wxRect(5, 40, 100, 20), given.ops[0].band);
    EXPECT_EQ(wxRect(8, 44, 20, 12), given.ops[1].band);
    EXPECT_EQ(8, given.ops[1].x);
    EXPECT_EQ(44, given.ops[1].y);
    EXPECT_EQ(wxRect(28, 44, 10, 12), given.ops[2].band);
    EXPECT_EQ(wxRect(38, 44, 67, 12), given.ops[3].band);

    // Negative band values stand for the rectangle's top and height.
    MarkupLayout whole = Markup_Layout(wxRect(5, 40, 100, 20), kCallBackground, kCallForeground, "ab", nullptr, 3,
                                       4, -1, -1, *wxNORMAL_FONT, TenPerChar);
    ASSERT_EQ(3u, whole.ops.size());
    EXPECT_EQ(wxRect(8, 40, 20, 20), whole.ops[1].band);
}

TEST_F(MarkupTest, FontAttributeCodes)
{
    auto attrs = [](const MarkupLayout& layout) {
        std::string out;
        for (const MarkupOp& op : layout.ops) {
            if (op.kind != MARKUP_OP_PIECE)
                continue;
            out += op.text + ":";
            out += op.font.GetWeight() == wxFONTWEIGHT_BOLD ? "B" : "";
            out += op.font.GetStyle() == wxFONTSTYLE_ITALIC ? "I" : "";
            out += op.font.GetUnderlined() ? "U" : "";
            out += " ";
        }
        return out;
    };
    wxFont bold = *wxNORMAL_FONT;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    struct Case {
        const char* coded;
        const wxFont& font;
        const char* expected;
    } cases[] = {
        {"$+b$-n", *wxNORMAL_FONT, "b:B n: "},
        // The flags start off whatever the DC's font is: $- before any $+ changes nothing.
        {"$-n", *wxNORMAL_FONT, "n: "},
        {"$-n$+b$-n", bold, "n:B b:B n: "},
        {"$+$+a$-b", *wxNORMAL_FONT, "a:B b: "},
        {"$/ab$\\cd", *wxNORMAL_FONT, "ab:I cd: "},
        {"$_a$|b", *wxNORMAL_FONT, "a:U b: "},
        {"$+$/$_a", *wxNORMAL_FONT, "a:BIU "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, attrs(Lay(c.coded, 200, c.font))) << c.coded;
    EXPECT_EQ(wxFONTWEIGHT_BOLD, Lay("$+a").font.GetWeight()); // the DC keeps the working font
}

TEST_F(MarkupTest, NullTextsAndVerbatimPlainText)
{
    auto lay = [](const char* coded, const char* plain) {
        return Describe(Markup_Layout(wxRect(0, 0, 200, 20), kCallBackground, kCallForeground, coded, plain, 2, 1,
                                      -1, -1, *wxNORMAL_FONT, TenPerChar));
    };
    EXPECT_EQ(std::vector<std::string>{"fill #010203"}, lay(nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"fill #010203", "verbatim a$Rb@2"}), lay(nullptr, "a$Rb\n"));
    // With a coded text the plain text is not used.
    EXPECT_EQ((std::vector<std::string>{"fill #010203", "x@2 #010203/#FAFAFA", "rest@12 #010203"}), lay("x", "y"));
}

TEST_F(MarkupTest, PieceCutInsideUtf8IsDrawnAsLatin1)
{
    // Two bytes of a three-byte sequence: measured as four Latin-1 characters, never dropped.
    MarkupLayout cut = Lay("ab\xE4\xB8$Rc");
    ASSERT_EQ(4u, cut.ops.size());
    EXPECT_EQ("ab\xE4\xB8", cut.ops[1].text);
    EXPECT_EQ(40, cut.ops[1].width);
    EXPECT_EQ(42, cut.ops[2].x);
    // Whole UTF-8 is measured by its characters.
    MarkupLayout whole = Lay("\xE4\xB8\xAD\xE6\x96\x87$Rc");
    ASSERT_EQ(4u, whole.ops.size());
    EXPECT_EQ(20, whole.ops[1].width);
}

TEST_F(MarkupTest, LookupCode)
{
    const wxColour untouched(9, 9, 9);
    struct Case {
        char code;
        bool result, first, attr;
        wxColour colour;
    } cases[] = {
        {'A', true, true, false, wxColour(0, 255, 255)},
        {'a', true, false, false, wxColour(0, 255, 255)},
        {'d', true, false, false, wxColour(128, 128, 128)},
        {'S', true, true, false, wxColour(192, 192, 192)},
        {'z', true, false, false, wxColour(255, 128, 0)},
        {'X', true, true, false, wxColour(0, 0, 0)},
        // Attribute rows hold their character twice, so the first flag is always set.
        {'+', true, true, true, untouched},
        {'\\', true, true, true, untouched},
        {'>', true, true, true, untouched},
        // No row: first flag and colour untouched, attribute flag set.
        {'C', false, false, true, untouched},
        {'q', false, false, true, untouched},
        {'$', false, false, true, untouched},
        {'\0', false, false, true, untouched},
    };
    for (const Case& c : cases) {
        wxColour colour = untouched;
        bool first = false, attr = !c.attr;
        EXPECT_EQ(c.result, Markup_LookupCode(c.code, colour, first, attr)) << c.code;
        EXPECT_EQ(c.first, first) << c.code;
        EXPECT_EQ(c.attr, attr) << c.code;
        EXPECT_EQ(Html(c.colour), Html(colour)) << c.code;
    }
    EXPECT_STREQ("看不見", g_markupColors[19].name);
    EXPECT_EQ("#FF0000", Html(g_markupColors[17].companion)); // yellow's companion
}

// Pixels are read only inside bands, away from their edges and from the text.
TEST_F(MarkupTest, BandsArePaintedInTheirColours)
{
    const wxColour blue(0, 0, 255), red(255, 0, 0);
    const char* coded = "$+$r$Rab$[$Rcd$[";
    wxRect cdBand;
    wxColour endForeground;
    wxFont endFont;
    wxImage image = Gui_RenderToImage(160, 30, [&](wxDC& dc) {
        MarkupMeasure measure = [&dc](const wxString& text, const wxFont& font) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
            return static_cast<int>(w);
        };
        MarkupLayout layout = Markup_Layout(wxRect(0, 0, 160, 30), blue, *wxWHITE, coded, nullptr, 4, 2, 5, 20,
                                            dc.GetFont(), measure);
        ASSERT_EQ(4u, layout.ops.size());
        cdBand = layout.ops[2].band;
        Markup_DrawText(dc, wxRect(0, 0, 160, 30), blue, *wxWHITE, coded, nullptr, 4, 2, 5, 20);
        endForeground = dc.GetTextForeground();
        endFont = dc.GetFont();
    });
    ASSERT_GT(cdBand.width, 4);
    EXPECT_EQ(blue, Gui_PixelAt(image, 1, 15));                          // the margin keeps the fill
    EXPECT_EQ(blue, Gui_PixelAt(image, cdBand.x + 2, 2));                // above the band
    EXPECT_EQ(red, Gui_PixelAt(image, cdBand.x + cdBand.width / 2, 6)); // cd's band, above its text
    EXPECT_EQ(blue, Gui_PixelAt(image, 150, 15));                        // the rest after "$["
    EXPECT_EQ(blue, Gui_PixelAt(image, 150, 27));                        // below the band
    EXPECT_EQ(red, endForeground);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, endFont.GetWeight());
}

TEST_F(MarkupTest, NullTextsDrawOnlyTheFill)
{
    wxImage image = Gui_RenderToImage(40, 20, [](wxDC& dc) {
        Markup_DrawText(dc, wxRect(0, 0, 40, 20), wxColour(0, 128, 0), *wxWHITE, nullptr, nullptr, 2, 2, -1, -1);
    });
    for (int x : {1, 10, 20, 38})
        EXPECT_EQ(wxColour(0, 128, 0), Gui_PixelAt(image, x, 10)) << x;
}

} // namespace
