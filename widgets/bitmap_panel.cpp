/*
 * Shows one named image centred in the panel. The constructors start with no image, and the second
 * one loads an image through SetBitmap, which replaces the owned wxBitmap and asks for a repaint.
 * The paint handler then calls Draw with the client size, and Draw skips a missing or invalid
 * image.
 */
#include "widgets/bitmap_panel.h"

#include <new>
#include <wx/bitmap.h>
#include <wx/dcclient.h>

#include "resources/images.h"

wxBEGIN_EVENT_TABLE(C_BitmapPanel, wxPanel)
    EVT_PAINT(C_BitmapPanel::OnPaint)
wxEND_EVENT_TABLE()

C_BitmapPanel::C_BitmapPanel(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), m_bitmap(nullptr)
{
    Init();
    Show();
}

C_BitmapPanel::C_BitmapPanel(const char* bitmapName, wxWindow* parent, int id, const wxPoint& position,
                             const wxSize& size)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), m_bitmap(nullptr)
{
    Init();
    SetBitmap(bitmapName);
    Show();
}

C_BitmapPanel::~C_BitmapPanel()
{
    delete m_bitmap;
}

void C_BitmapPanel::Init()
{
    m_bitmap = nullptr;
}

bool C_BitmapPanel::SetBitmap(const char* name)
{
    delete m_bitmap;
    // With nothrow, a failed allocation gives null, and the return value reports that. An unknown
    // name still gives a non-null object.
    m_bitmap = new (std::nothrow) wxBitmap(Res_LoadBitmap(name));
    Refresh(true);
    return m_bitmap != nullptr;
}

void C_BitmapPanel::Draw(wxDC& dc, const wxSize& size)
{
    // An unknown name leaves an invalid image, which has no size and must not be drawn.
    if (m_bitmap == nullptr || !m_bitmap->IsOk())
        return;
    // The offsets are integer halves of the spare room. An image larger than the area gets a
    // negative offset: a width of 100 and an image of 140 give x = -20, so 20 pixels are clipped
    // on each side.
    dc.DrawBitmap(*m_bitmap, (size.x - m_bitmap->GetWidth()) / 2, (size.y - m_bitmap->GetHeight()) / 2, false);
}

void C_BitmapPanel::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    Draw(dc, GetClientSize());
}
