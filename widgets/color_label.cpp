/*
 * Draws a bevelled label whose text may hold "$" codes for colours and hiding. SetLabel keeps the
 * coded text, derives a plain copy with Markup_Strip and measures that copy, so codes never widen
 * the label; the constructor sizes itself from that measure when it is given no size. Draw turns
 * the alignment into offsets inside the two-pixel bevel, passes both texts to Markup_DrawText and
 * then draws the bevel. Markup_DrawAligned does the same measuring and placing on any DC and
 * rectangle.
 */
#include "widgets/color_label.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "core/wx_text.h"
#include "widgets/markup.h"

// The frame: light top and left edges, dark right and bottom edges, two pixels each.
static const unsigned char BEVEL_LIGHT = 240;
static const unsigned char BEVEL_DARK = 15;
// Room around the text of a label sized from its text.
enum { LABEL_AUTO_MARGIN = 8 };

// ---------------------------------------------------------------------------------------------------
// Free functions

void Markup_Strip(const char* source, char* dest, int length)
{
    // A null source still writes an empty string below. At most length characters are read, so
    // dest needs room for length + 1.
    if (dest == nullptr)
        return;
    int out = 0;
    // The current and previous letters of the text and background colours, as the drawing tracks them:
    // text counts while neither the text letter "x" nor the background letter "X" is current.
    char text = ' ', previousText = ' ', back = ' ', previousBack = ' ';
    for (int i = 0; source != nullptr && i < length && source[i] != '\0'; i++) {
        char c = source[i];
        if (c == '$') {
            i++;
            // A "$" at the very end is dropped rather than kept.
            if (i >= length || source[i] == '\0')
                break;
            c = source[i];
            wxColour colour;
            bool first = false, attr = false;
            // A background code saves the current background letter so "[" can swap back to it,
            // and a text code does the same for "<". For example, after "$x" the text letter is x
            // and the following characters are hidden; a later "$<" swaps back the earlier letter
            // and text counts again.
            if (Markup_LookupCode(c, colour, first, attr)) {
                if (!attr) {
                    if (first) {
                        previousBack = back;
                        back = c;
                    } else {
                        previousText = text;
                        text = c;
                    }
                } else if (c == '[') {
                    std::swap(back, previousBack);
                } else if (c == '<') {
                    std::swap(text, previousText);
                } else if (c == ']') {
                    back = ' ';
                } else if (c == '>') {
                    text = ' ';
                }
                // Every code the lookup knows is consumed here, including attribute codes that
                // change neither letter.
                continue;
            }
            // Any other character after "$" stands for itself.
        }
        // Hidden characters are dropped, not replaced, so the plain text is shorter than the coded
        // text.
        if (text != 'x' && back != 'X')
            dest[out++] = c;
    }
    dest[out] = '\0';
}

void Markup_AlignOffsets(int alignment, int width, int height, int textWidth, int textHeight, int* dx, int* dy)
{
    // Subtracting 4 leaves out the two-pixel bevel on each side, and the added 2 starts the text
    // inside it. For example, a width of 100 and text 40 wide give a centred dx of 2 + 28 = 30, or
    // 2 + 56 = 58 when right-aligned.
    int innerWidth = width - 4;
    int innerHeight = height - 4;
    int h = 0, v = 0; // -1 left/top, 0 centre, 1 right/bottom
    switch (alignment) {
    case COLOR_ALIGN_LEFT: h = -1; break;
    case COLOR_ALIGN_RIGHT: h = 1; break;
    case COLOR_ALIGN_TOP: v = -1; break;
    case COLOR_ALIGN_BOTTOM: v = 1; break;
    case COLOR_ALIGN_LEFT_TOP: h = -1; v = -1; break;
    case COLOR_ALIGN_LEFT_BOTTOM: h = -1; v = 1; break;
    case COLOR_ALIGN_RIGHT_TOP: h = 1; v = -1; break;
    case COLOR_ALIGN_RIGHT_BOTTOM: h = 1; v = 1; break;
    // An alignment outside the listed values centres in both directions. The results add to the
    // offsets the caller passed in.
    default: break;
    }
    *dx += 2 + (h == 0 ? (innerWidth - textWidth) / 2 : h > 0 ? innerWidth - textWidth : 0);
    *dy += 2 + (v == 0 ? (innerHeight - textHeight) / 2 : v > 0 ? innerHeight - textHeight : 0);
}

void Markup_DrawAligned(wxDC* dc, const wxRect* rect, const wxColour& background, const wxColour& foreground,
                        const char* coded, const char* plain, int alignment, int dx, int dy)
{
    if (dc == nullptr || rect == nullptr)
        return;
    if (alignment < 0) {
        // A negative alignment skips measuring: the coded text is drawn at the caller's offsets,
        // with no plain text.
        Markup_DrawText(*dc, *rect, background, foreground, coded, nullptr, dx, dy, -1, -1);
        return;
    }
    char* stripped = nullptr;
    if (plain == nullptr && coded != nullptr) {
        int length = Str_Len(coded);
        // One extra byte holds the terminator, which is the room Markup_Strip needs for this
        // length.
        stripped = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
        if (stripped != nullptr)
            Markup_Strip(coded, stripped, length);
    }
    // If the buffer could not be made, the coded text is measured instead, codes included.
    const char* measured = plain != nullptr ? plain : stripped != nullptr ? stripped : coded;
    wxCoord width = 0, height = 0;
    dc->GetTextExtent(Text_ToWx(measured), &width, &height);
    Markup_AlignOffsets(alignment, rect->width, rect->height, width, height, &dx, &dy);
    // In this call dy already includes the alignment, and rect->y is added to it. Draw passes dy
    // alone because its rectangle starts at 0.
    Markup_DrawText(*dc, *rect, background, foreground, coded, plain != nullptr ? plain : stripped, dx, dy,
                    rect->y + dy, height);
    free(stripped);
}

// ---------------------------------------------------------------------------------------------------
// C_ColorLabel

wxBEGIN_EVENT_TABLE(C_ColorLabel, wxPanel)
    EVT_SIZE(C_ColorLabel::OnSize)
    EVT_PAINT(C_ColorLabel::OnPaint)
    EVT_LEFT_DOWN(C_ColorLabel::OnLeftDown)
wxEND_EVENT_TABLE()

C_ColorLabel::C_ColorLabel(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                           const wxSize& size)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_alignment(COLOR_ALIGN_CENTRE),
      m_textWidth(0),
      m_textHeight(0),
      m_bevel(true),
      m_clickUserData(nullptr),
      m_clickCallback(nullptr)
{
    // The font is taken before SetLabel so that the measurement uses it.
    if (parent != nullptr)
        SetFont(parent->GetFont());
    SetLabel(label);
    // A size component below 1, as in the default size, comes from the text plus the margin. For
    // example, text of 50x14 gives 58x22.
    wxSize fitted = size;
    if (fitted.x < 1)
        fitted.x = m_textWidth + LABEL_AUTO_MARGIN;
    if (fitted.y < 1)
        fitted.y = m_textHeight + LABEL_AUTO_MARGIN;
    if (fitted != size)
        SetSize(fitted);
}

C_ColorLabel::~C_ColorLabel() {}

void C_ColorLabel::SetLabel(const wxString& text)
{
    m_label = text;
    std::string bytes = Text_FromWx(text);
    char* copy = Str_Dup(bytes.c_str());
    // If the copy fails, the coded text serves as the plain text, and its codes are measured.
    if (copy != nullptr) {
        Markup_Strip(bytes.c_str(), copy, static_cast<int>(bytes.size()));
        m_plainLabel = Text_ToWx(copy);
        free(copy);
    } else {
        m_plainLabel = text;
    }
    // The measure keeps the font current at this call; Draw applies GetFont again when painting.
    MeasureText();
}

void C_ColorLabel::SetLabelAndRefresh(const wxString& text)
{
    SetLabel(text);
    Refresh(true);
}

void C_ColorLabel::SetLabelNumber(int n)
{
    SetLabelAndRefresh(wxString::Format("%d", n));
}

void C_ColorLabel::SetLabelFormat(const char* format, ...)
{
    std::string text;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        // The first call only measures, and it consumes args, so the copy feeds the second call. A
        // result of zero or below leaves an empty label.
        int n = vsnprintf(nullptr, 0, format, args);
        if (n > 0) {
            // The extra byte takes the terminator vsnprintf writes; the next resize trims it off.
            text.resize(static_cast<size_t>(n) + 1);
            vsnprintf(&text[0], text.size(), format, again);
            text.resize(static_cast<size_t>(n));
        }
        va_end(again);
        va_end(args);
    }
    SetLabelAndRefresh(Text_ToWx(text));
}

void C_ColorLabel::MeasureText()
{
    GetTextExtent(m_plainLabel, &m_textWidth, &m_textHeight);
}

void C_ColorLabel::Draw(wxDC& dc, const wxSize& size)
{
    int w = size.x, h = size.y;
    dc.SetFont(GetFont());
    wxRect rect(0, 0, w, h);
    wxColour background = GetBackgroundColour();
    // An unset text colour leaves the DC's own.
    wxColour foreground = m_textColour.IsOk() ? m_textColour : dc.GetTextForeground();
    std::string coded = Text_FromWx(m_label);
    std::string plain = Text_FromWx(m_plainLabel);
    // With a negative alignment the text is drawn at the origin with no measure, and no bevel is
    // drawn.
    if (m_alignment < 0) {
        Markup_DrawText(dc, rect, background, foreground, coded.c_str(), plain.c_str(), 0, 0, -1, -1);
        return;
    }
    int dx = 0, dy = 0;
    Markup_AlignOffsets(m_alignment, w, h, m_textWidth, m_textHeight, &dx, &dy);
    Markup_DrawText(dc, rect, background, foreground, coded.c_str(), plain.c_str(), dx, dy, dy, m_textHeight);
    if (!m_bevel)
        return;
    // Each edge gets two lines, the outer one and one pixel in. The light top and left edges are
    // drawn first, and the dark right and bottom edges are drawn over their ends.
    int x2 = w - 1, y2 = h - 1;
    dc.SetPen(wxPen(wxColour(BEVEL_LIGHT, BEVEL_LIGHT, BEVEL_LIGHT), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, 0, x2, 0);
    dc.DrawLine(1, 1, x2 - 1, 1);
    dc.DrawLine(0, 0, 0, y2);
    dc.DrawLine(1, 1, 1, y2 - 1);
    dc.SetPen(wxPen(wxColour(BEVEL_DARK, BEVEL_DARK, BEVEL_DARK), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(x2, 0, x2, y2);
    dc.DrawLine(x2 - 1, 1, x2 - 1, y2);
    dc.DrawLine(0, y2, x2, y2);
    dc.DrawLine(1, y2 - 1, x2 - 1, y2 - 1);
}

void C_ColorLabel::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    Draw(dc, GetClientSize());
}

// The label keeps its size and layout; nothing reacts to a resize but the repaint.
void C_ColorLabel::OnSize(wxSizeEvent& WXUNUSED(event)) {}

void C_ColorLabel::OnLeftDown(wxMouseEvent& event)
{
    // Without a callback, the press does nothing here.
    if (m_clickCallback != nullptr)
        m_clickCallback(m_clickUserData, event);
}
