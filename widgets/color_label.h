// The colour label: a small panel that shows one line of "$" markup in one of nine alignments inside a
// raised two-pixel frame and hands a click to a callback; with the two functions that serve it, the copy
// of a markup text without its codes and the aligned drawing into any rectangle of a device context.
#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>

#include "core/text.h"

class wxDC;

// Alignment codes of the label and of Markup_DrawAligned. Below 0: no alignment (the text at the given
// offsets, no inset, no frame); 0 and any code above 8: centred both ways.
enum {
    COLOR_ALIGN_NONE = -1,
    COLOR_ALIGN_CENTRE = 0,
    COLOR_ALIGN_LEFT = 1,         // vertically centred
    COLOR_ALIGN_RIGHT = 2,        // vertically centred
    COLOR_ALIGN_TOP = 3,          // horizontally centred
    COLOR_ALIGN_BOTTOM = 4,       // horizontally centred
    COLOR_ALIGN_LEFT_TOP = 5,
    COLOR_ALIGN_LEFT_BOTTOM = 6,
    COLOR_ALIGN_RIGHT_TOP = 7,
    COLOR_ALIGN_RIGHT_BOTTOM = 8
};

// Copies the first `length` bytes of a markup text without its codes into dest, which holds at least
// length + 1 bytes, and ends it with a NUL. The codes act as the drawing makes them act: text hidden by
// "x" or "X" is left out, "$$" gives one "$", a final "$" is dropped; a NUL in the source ends the copy.
// A null source gives the empty text; a null dest does nothing.
void Markup_Strip(const char* source, char* dest, int length);

// Adds to dx and dy the offsets that place a text of textWidth x textHeight in a rectangle of width x
// height by an alignment code of 0 or above: the text is inset 2 pixels (the frame), and centring halves
// toward zero, so an overlong text gets a negative offset.
void Markup_AlignOffsets(int alignment, int width, int height, int textWidth, int textHeight, int* dx, int* dy);

// Draws coded text aligned in the rectangle: measured with the DC's current font (the plain text when
// given, else the coded text without its codes), its coloured bands covering the text line only. A
// negative alignment draws at (dx, dy) with bands of the rectangle's height. Null DC or rectangle: nothing.
void Markup_DrawAligned(wxDC* dc, const wxRect* rect, const wxColour& background, const wxColour& foreground,
                        const char* coded, const char* plain, int alignment, int dx, int dy);

typedef void (*ColorLabelClickCallback)(void* userData, wxMouseEvent& event);

class C_ColorLabel : public wxPanel {
public:
    // A size of -1 (or below 1) in either direction becomes the label's extent plus 8 pixels.
    C_ColorLabel(wxWindow* parent, int id, const wxString& label, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~C_ColorLabel() override;

    // --- the label (every change goes through SetLabel, which keeps the plain text and its extent) ---
    void SetLabel(const wxString& text) override; // does not repaint
    void SetLabelAndRefresh(const wxString& text);
    void SetLabelNumber(int n);
    void SetLabelFormat(const char* format, ...) QM_PRINTF_FORMAT(2, 3);
    void MeasureText();

    // Paints the label into a DC of the given size, as the paint handler does on the panel.
    void Draw(wxDC& dc, const wxSize& size);

    wxString m_label;                       // the label with its "$" codes
    wxString m_plainLabel;                  // the label without its codes
    wxColour m_textColour;                  // text colour; unset: the DC's own text colour
    int m_alignment;                        // COLOR_ALIGN_* (0 at construction)
    int m_textWidth;                        // extent of m_plainLabel in the panel's font
    int m_textHeight;
    bool m_bevel;                           // draw the raised frame (true at construction)
    void* m_clickUserData;                  // handed to the callback
    ColorLabelClickCallback m_clickCallback; // called on a left-button press; may be null

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
