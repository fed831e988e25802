// "$" markup: text with inline two-character codes that choose colours and font attributes, as the
// console, the transfer-log cells and the colour label draw it. Drawing is two steps: a layout pass
// that turns the text into band and piece operations (no device context needed, only a measuring
// function), and an executor that carries them out on a device context.
//
// Codes: "$" and a colour letter (upper case: background, lower case: text colour; "X"/"x" hide the
// text that follows); "$+" "$-" bold on/off, "$_" "$|" underline on/off, "$/" "$\" italic on/off;
// "$[" "$<" exchange the current and previous background / text colour; "$]" "$>" return to the
// call's background / text colour; "$=" "$!" do nothing; "$" and any other character stand for that
// character ("$$" is a dollar sign); a "$" that ends the text is dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// One row of the colour table.
struct MarkupColorRow {
    char upper;          // code letter that selects the colour as background
    char lower;          // code letter that selects the colour as text colour
    wxColour colour;     // the colour both letters select
    wxColour companion;  // a second colour kept with the row; drawing never reads it
    const char* name;    // the colour's Traditional Chinese name (UTF-8), shown by the colour legend
};

enum { MARKUP_COLOR_ROWS = 20, MARKUP_ATTR_ROWS = 12 };

// The 20 colour rows in lookup and legend order; filled before main and only read afterwards.
extern MarkupColorRow g_markupColors[MARKUP_COLOR_ROWS];
extern int g_markupColorCount;
// The attribute codes + - _ | / \ = ! [ < ] >, each row holding its character twice.
extern const char g_markupAttrCodes[MARKUP_ATTR_ROWS][2];
extern int g_markupAttrCount;

// Looks a code character up (exact case). A colour letter answers true with its colour, attr false and
// first true for the upper-case (background) letter, false for the lower-case one. Otherwise attr is
// set true, and an attribute character answers true with first set true; any other character answers
// false and leaves colour and first untouched.
bool Markup_LookupCode(char code, wxColour& colour, bool& first, bool& attr);

// --- layout ---

enum MarkupOpKind {
    MARKUP_OP_FILL,    // the whole rectangle in the call's background (always the first operation)
    MARKUP_OP_PIECE,   // `band` filled in `background`, then `text` at (x, y) in `foreground` and `font`
    MARKUP_OP_REST,    // `band`, from the pen position to the right edge, filled in `background`
    MARKUP_OP_VERBATIM // `text` at (x, y) as it is, codes included, over the fill
};

struct MarkupOp {
    MarkupOpKind kind;
    wxRect band;         // FILL, PIECE, REST: the area filled (solid brush, 1-pixel pen, same colour)
    int x, y;            // PIECE, VERBATIM: where the text starts
    wxColour background; // the brush and pen colour of the fill
    wxColour foreground; // PIECE, VERBATIM: the text colour
    wxFont font;         // PIECE: the font the piece is drawn in
    std::string text;    // PIECE, VERBATIM: the bytes drawn, without CR and LF
    int width;           // PIECE: the measured width of the text
};

// The operations of one drawing, and what the device context holds once they are done.
struct MarkupLayout {
    std::vector<MarkupOp> ops;
    wxColour background; // brush and pen colour at the end
    wxColour foreground; // text colour at the end
    wxFont font;         // font at the end
};

// Width in pixels of a text drawn in a font.
typedef std::function<int(const wxString& text, const wxFont& font)> MarkupMeasure;

// Lays coded text out in `rect`: the text starts at (rect.x + dx, rect.y + dy); each piece has a band
// from bandTop, bandHeight high (negative: the rectangle's top, its height) in the background current
// at the piece. `font` is the starting font. A piece is drawn whole when it starts left of the right
// edge; a "$" reached with a pending piece at or beyond the edge ends the text, and nothing more is
// drawn. Hidden text is neither drawn nor measured. A null coded text is drawn verbatim: the plain
// text, or nothing when that is null too.
MarkupLayout Markup_Layout(const wxRect& rect, const wxColour& background, const wxColour& foreground,
                           const char* coded, const char* plain, int dx, int dy, int bandTop,
                           int bandHeight, const wxFont& font, const MarkupMeasure& measure);

// Carries the operations out on the DC, setting brush, pen and text colour only where they differ from
// what the DC was last given. The DC keeps the final brush, pen, text colour and font.
void Markup_Execute(wxDC& dc, const MarkupLayout& layout);

// Draws coded text into a rectangle of the DC, starting from the DC's current font (see Markup_Layout).
void Markup_DrawText(wxDC& dc, wxRect rect, wxColour background, wxColour foreground, const char* coded,
                     const char* plain, int dx, int dy, int bandTop, int bandHeight);
