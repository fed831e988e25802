// A panel that shows one of the program's named images, centred in it (clipped on both sides when the
// image is the larger).
#pragma once

#include <wx/panel.h>

class wxBitmap;
class wxDC;

class C_BitmapPanel : public wxPanel {
public:
    C_BitmapPanel(wxWindow* parent, int id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    // The same with the image of that name loaded before the panel is shown.
    C_BitmapPanel(const char* bitmapName, wxWindow* parent, int id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~C_BitmapPanel() override;

    void Init(); // no image
    // Replaces the image by the one of that name and repaints. True when the image object was made; an
    // unknown name makes an image that draws nothing.
    bool SetBitmap(const char* name);
    // Draws the image centred in an area of the given size, as the paint handler does on the panel.
    void Draw(wxDC& dc, const wxSize& size);

    wxBitmap* m_bitmap; // owned; null when none

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
