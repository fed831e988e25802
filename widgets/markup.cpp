/*
 * Turns "$"-coded text into a list of drawing operations and carries them out on a device context.
 * A colour table filled during static initialisation and a fixed attribute table feed
 * Markup_LookupCode. Markup_Layout scans the text with a MarkupScan, whose two MarkupSlots track
 * the background and text colour and whose font picks up bold, underline and italic. The scan
 * emits one fill, then one piece per run of equally styled text, then the rest of the band.
 * Markup_Execute replays those operations, and Markup_DrawText joins the two steps with a
 * measuring function backed by the same DC.
 */
#include "widgets/markup.h"

#include <cstdlib>
#include <memory>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "core/text.h"
#include "core/wx_text.h"

// --- tables ---

MarkupColorRow g_markupColors[MARKUP_COLOR_ROWS];

// Fills the colour table; runs once during static initialisation and answers the row count. Dark grey
// and grey share one colour, as do light grey and silver. C, H, J, K, Q and V are no colour letters.
static int InitMarkupColors()
{
    // Each triple is red, green, blue, and the loop below copies the rows in this order, so a
    // letter found earlier in this table is the one Markup_LookupCode answers with.
    static const struct {
        char upper, lower;
        unsigned char colour[3], companion[3];
        const char* name;
    } rows[MARKUP_COLOR_ROWS] = {
        {'A', 'a', {0, 255, 255}, {0, 0, 255}, "水藍色"},
        {'B', 'b', {0, 0, 0}, {255, 255, 255}, "黑色"},
        {'D', 'd', {128, 128, 128}, {255, 255, 255}, "深灰色"},
        {'F', 'f', {255, 0, 255}, {0, 255, 0}, "粉紅色"},
        {'G', 'g', {128, 128, 128}, {255, 255, 255}, "灰色"},
        {'E', 'e', {0, 128, 0}, {255, 255, 255}, "綠色"},
        {'I', 'i', {0, 255, 0}, {255, 0, 255}, "亮綠色"},
        {'L', 'l', {192, 192, 192}, {63, 63, 63}, "亮灰色"},
        {'M', 'm', {128, 0, 0}, {255, 255, 127}, "褐紫紅色"},
        {'N', 'n', {0, 0, 128}, {127, 255, 255}, "深藍色"},
        {'O', 'o', {128, 128, 0}, {255, 255, 255}, "橄欖色"},
        {'P', 'p', {128, 0, 128}, {127, 255, 127}, "紫色"},
        {'R', 'r', {255, 0, 0}, {255, 255, 0}, "紅色"},
        {'S', 's', {192, 192, 192}, {63, 63, 63}, "銀色"},
        {'T', 't', {0, 128, 128}, {255, 255, 255}, "藍綠色"},
        {'U', 'u', {0, 0, 255}, {0, 255, 255}, "藍色"},
        {'W', 'w', {255, 255, 255}, {0, 0, 0}, "白色"},
        {'Y', 'y', {255, 255, 0}, {255, 0, 0}, "黃色"},
        {'Z', 'z', {255, 128, 0}, {0, 128, 0}, "橘色"},
        {'X', 'x', {0, 0, 0}, {0, 0, 0}, "看不見"},
    };
    for (int i = 0; i < MARKUP_COLOR_ROWS; i++) {
        MarkupColorRow& row = g_markupColors[i];
        row.upper = rows[i].upper;
        row.lower = rows[i].lower;
        row.colour = wxColour(rows[i].colour[0], rows[i].colour[1], rows[i].colour[2]);
        row.companion = wxColour(rows[i].companion[0], rows[i].companion[1], rows[i].companion[2]);
        row.name = rows[i].name;
    }
    return MARKUP_COLOR_ROWS;
}

// Defined after the table, so the table is constructed before it is filled.
int g_markupColorCount = InitMarkupColors();

// Both columns of each row hold the same character, and Markup_LookupCode tests the first column
// before the second, so every attribute code comes back with first set true.
const char g_markupAttrCodes[MARKUP_ATTR_ROWS][2] = {
    {'+', '+'}, {'-', '-'}, {'_', '_'}, {'|', '|'}, {'/', '/'}, {'\\', '\\'},
    {'=', '='}, {'!', '!'}, {'[', '['}, {'<', '<'}, {']', ']'}, {'>', '>'},
};
int g_markupAttrCount = MARKUP_ATTR_ROWS;

bool Markup_LookupCode(char code, wxColour& colour, bool& first, bool& attr)
{
    // Colour rows are tried first and match by exact case, so "$R" picks red as the background and
    // "$r" picks it as the text colour.
    for (int i = 0; i < g_markupColorCount; i++) {
        const MarkupColorRow& row = g_markupColors[i];
        if (code == row.upper || code == row.lower) {
            colour = row.colour;
            attr = false;
            first = code == row.upper;
            return true;
        }
    }
    attr = true;
    for (int i = 0; i < g_markupAttrCount; i++) {
        if (code == g_markupAttrCodes[i][0]) {
            first = true;
            return true;
        }
        if (code == g_markupAttrCodes[i][1]) {
            first = false;
            return true;
        }
    }
    return false;
}

// --- layout ---

namespace {

// A current and a previous colour with their code letters (blank: not chosen by a letter).
struct MarkupSlot {
    wxColour current, previous;
    char letter, previousLetter;

    explicit MarkupSlot(const wxColour& start)
        : current(start), previous(start), letter(' '), previousLetter(' ')
    {
    }
    // What was current becomes previous, so a later Exchange can return to it: after "$R" then
    // "$U" the background is blue, and "$[" brings red back.
    void Choose(const wxColour& colour, char code)
    {
        previous = current;
        previousLetter = letter;
        current = colour;
        letter = code;
    }
    void Exchange()
    {
        std::swap(current, previous);
        std::swap(letter, previousLetter);
    }
    // Back to the call's colour; the previous letter stays what it was.
    void Reset(const wxColour& start)
    {
        // The colour being left is kept as previous, so "$]" followed by "$[" swaps back to it;
        // blanking the letter also ends hiding by "X" or "x".
        previous = current;
        current = start;
        letter = ' ';
    }
};

// The state of one scan of coded text.
struct MarkupScan {
    MarkupSlot background, foreground;
    wxFont font;
    // These mirror the font's state so Switch can skip a font call that would change nothing.
    bool bold = false, underline = false, italic = false;

    MarkupScan(const wxColour& bg, const wxColour& fg, const wxFont& start)
        : background(bg), foreground(fg), font(start)
    {
    }
    // Hiding follows the letters, not the colours: a black chosen by "b" does not hide, only "x"
    // as text colour or "X" as background.
    bool Hidden() const { return foreground.letter == 'x' || background.letter == 'X'; }

    // Applies a code; answers false when the code stands for its own character.
    bool Apply(char code, const wxColour& callBackground, const wxColour& callForeground)
    {
        wxColour colour;
        bool first = false, attr = false;
        // A failed lookup means the character after "$" stands for itself, as in "$$" or "$7"; the
        // caller then keeps it as text.
        if (!Markup_LookupCode(code, colour, first, attr))
            return false;
        // Upper-case letters go to the background slot, lower-case letters to the text colour
        // slot.
        if (!attr) {
            (first ? background : foreground).Choose(colour, code);
            return true;
        }
        switch (code) {
        case '+': Switch(bold, true, [this] { font.SetWeight(wxFONTWEIGHT_BOLD); }); break;
        case '-': Switch(bold, false, [this] { font.SetWeight(wxFONTWEIGHT_NORMAL); }); break;
        case '_': Switch(underline, true, [this] { font.SetUnderlined(true); }); break;
        case '|': Switch(underline, false, [this] { font.SetUnderlined(false); }); break;
        case '/': Switch(italic, true, [this] { font.SetStyle(wxFONTSTYLE_ITALIC); }); break;
        case '\\': Switch(italic, false, [this] { font.SetStyle(wxFONTSTYLE_NORMAL); }); break;
        case '[': background.Exchange(); break;
        case '<': foreground.Exchange(); break;
        case ']': background.Reset(callBackground); break;
        case '>': foreground.Reset(callForeground); break;
        default: break; // "=" and "!" do nothing
        }
        return true;
    }

    // A font attribute changes only when its flag does.
    template <typename F> static void Switch(bool& flag, bool on, F change)
    {
        // With "$+$+", bold is set once; the second code finds the flag already on and leaves the
        // font alone.
        if (flag != on) {
            change();
            flag = on;
        }
    }
};

// Line breaks are never drawn: the toolkit would break the line inside the row.
bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Used only on the verbatim path, where the codes are kept and only CR and LF are dropped.
std::string WithoutLineBreaks(const char* text)
{
    std::string out;
    for (; *text != '\0'; text++)
        if (!IsLineBreak(*text))
            out += *text;
    return out;
}

} // namespace

MarkupLayout Markup_Layout(const wxRect& rect, const wxColour& background, const wxColour& foreground,
                           const char* coded, const char* plain, int dx, int dy, int bandTop,
                           int bandHeight, const wxFont& font, const MarkupMeasure& measure)
{
    MarkupLayout layout;
    layout.background = background;
    layout.foreground = foreground;
    // An unusable starting font falls back to the toolkit's normal font, which both the scan and
    // the final state then start from.
    layout.font = font.IsOk() ? font : *wxNORMAL_FONT;

    // The fill comes first, so the later bands and text paint over it.
    MarkupOp fill{};
    fill.kind = MARKUP_OP_FILL;
    fill.band = rect;
    fill.background = background;
    fill.foreground = foreground;
    layout.ops.push_back(fill);

    // All positions are absolute device coordinates: x is the pen position and only grows as
    // pieces are measured, while y stays fixed for the whole line.
    const int right = rect.x + rect.width;
    const int y = rect.y + dy;
    int x = rect.x + dx;
    // Negative band values fall back to the rectangle's own vertical extent, so bandTop -1 with
    // rect.y 20 gives 20.
    if (bandTop < 0)
        bandTop = rect.y;
    if (bandHeight < 0)
        bandHeight = rect.height;

    // The working copy also holds the pending piece: it is written behind the read position.
    std::unique_ptr<char, decltype(&free)> work(Str_Dup(coded), &free);
    // Without a working copy the text is drawn as it stands, codes included, in the call's
    // colours, and no other operation follows the fill.
    if (!work) {
        const char* text = plain != nullptr ? plain : coded;
        if (text != nullptr && *text != '\0') {
            MarkupOp op{};
            op.kind = MARKUP_OP_VERBATIM;
            op.x = rect.x + dx;
            op.y = y;
            op.background = background;
            op.foreground = foreground;
            op.text = WithoutLineBreaks(text);
            layout.ops.push_back(op);
        }
        return layout;
    }

    MarkupScan scan(background, foreground, layout.font);
    char* buf = work.get();
    size_t pending = 0;
    // Emits the pending bytes as one piece in the scan's current colours and font. It then
    // advances x by the measured width, so the next piece starts where this one ends.
    auto drawPiece = [&]() {
        MarkupOp op{};
        op.kind = MARKUP_OP_PIECE;
        op.text.assign(buf, pending);
        op.width = measure(Text_ToWx(op.text), scan.font);
        op.band = wxRect(x, bandTop, op.width, bandHeight);
        op.x = x;
        op.y = y;
        op.background = scan.background.current;
        op.foreground = scan.foreground.current;
        op.font = scan.font;
        layout.ops.push_back(op);
        x += op.width;
        pending = 0;
    };
    // Hidden text and line breaks are dropped before measuring, so they take no width.
    auto collect = [&](char c) {
        if (!scan.Hidden() && !IsLineBreak(c))
            buf[pending++] = c;
    };

    // With rect.x 0, dx 2 and "ab$Rcd", a and b are collected. At "$" the piece "ab" is drawn at x
    // 2; if it measures 14, x becomes 16. "R" turns the background red, and "cd" is collected and
    // drawn after the loop with a red band, after which the rest of the row is filled red.
    for (size_t i = 0; buf[i] != '\0';) {
        if (buf[i] != '$') {
            collect(buf[i++]);
            continue;
        }
        // A piece is closed at every "$", even one that stands for itself, so "a$$b" yields the
        // pieces "a" and "$b".
        if (pending > 0) {
            if (x >= right)
                break; // clipped: nothing more is drawn
            drawPiece();
        }
        char code = buf[i + 1];
        if (code == '\0')
            break; // a "$" at the end is dropped
        // Both the "$" and its code are consumed; a code that stands for itself goes through
        // collect, so it is hidden or dropped like ordinary text.
        i += 2;
        if (!scan.Apply(code, background, foreground))
            collect(code);
    }

    // The last piece follows the same edge rule as the pieces inside the loop.
    if (pending > 0 && x < right)
        drawPiece();
    if (x < right) {
        // The rest of the band takes the background current at the end of the text.
        MarkupOp rest{};
        rest.kind = MARKUP_OP_REST;
        rest.band = wxRect(x, bandTop, right - x, bandHeight);
        rest.background = scan.background.current;
        layout.ops.push_back(rest);
    }
    // The end state is what the scan left, and Markup_Execute leaves it on the DC.
    layout.background = scan.background.current;
    layout.foreground = scan.foreground.current;
    layout.font = scan.font;
    return layout;
}

// --- drawing ---

void Markup_Execute(wxDC& dc, const MarkupLayout& layout)
{
    // What the DC was given last: a change is set only when it differs from that.
    bool haveBackground = false, haveForeground = false;
    // Nothing is held at first, so the first change of each kind always reaches the DC.
    wxColour heldBackground, heldForeground;
    auto applyBackground = [&](const wxColour& colour) {
        if (haveBackground && colour == heldBackground)
            return;
        // Brush and pen share the colour, so a rectangle's 1-pixel outline matches its fill.
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        heldBackground = colour;
        haveBackground = true;
    };
    auto applyForeground = [&](const wxColour& colour) {
        if (haveForeground && colour == heldForeground)
            return;
        dc.SetTextForeground(colour);
        heldForeground = colour;
        haveForeground = true;
    };

    for (const MarkupOp& op : layout.ops) {
        switch (op.kind) {
        case MARKUP_OP_FILL:
            applyBackground(op.background);
            dc.DrawRectangle(op.band);
            applyForeground(op.foreground);
            break;
        // The font is set for every piece, because font changes are not tracked the way the
        // colours are.
        case MARKUP_OP_PIECE:
            applyBackground(op.background);
            applyForeground(op.foreground);
            dc.SetFont(op.font);
            // The band goes down first, so the text is drawn on top of its own background.
            dc.DrawRectangle(op.band);
            dc.DrawText(Text_ToWx(op.text), op.x, op.y);
            break;
        case MARKUP_OP_REST:
            applyBackground(op.background);
            dc.DrawRectangle(op.band);
            break;
        // Verbatim text sets no background colour: it is drawn over the fill that came before it.
        case MARKUP_OP_VERBATIM:
            applyForeground(op.foreground);
            dc.DrawText(Text_ToWx(op.text), op.x, op.y);
            break;
        }
    }
    // Leaves the DC in the layout's end state, even when no operation touched a given property.
    applyBackground(layout.background);
    applyForeground(layout.foreground);
    dc.SetFont(layout.font);
}

void Markup_DrawText(wxDC& dc, wxRect rect, wxColour background, wxColour foreground, const char* coded,
                     const char* plain, int dx, int dy, int bandTop, int bandHeight)
{
    // Measures with the DC that will draw, passing the piece's font so the width matches the drawn
    // text without changing the DC's font.
    MarkupMeasure measure = [&dc](const wxString& text, const wxFont& font) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        return static_cast<int>(width);
    };
    // The layout is built and used at once, so the measuring lambda's reference to dc never
    // outlives this call.
    Markup_Execute(dc, Markup_Layout(rect, background, foreground, coded, plain, dx, dy, bandTop, bandHeight,
                                     dc.GetFont(), measure));
}
