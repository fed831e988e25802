#include "widgets/splash_frame.h"

#include <new>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>

#include "core/sys_util.h"
#include "platform/pf_time.h"
#include "resources/images.h"

enum { SPLASH_STEP_MS = 100 };

// The size event keeps the frame's own handler, which stretches a single child over the client area.
wxBEGIN_EVENT_TABLE(C_SplashFrame, wxFrame)
    EVT_PAINT(C_SplashFrame::OnPaint)
    EVT_LEFT_DOWN(C_SplashFrame::OnLeftDown)
wxEND_EVENT_TABLE()

C_SplashFrame::C_SplashFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP, "frame"),
      m_bitmap(nullptr)
{
    Init();
}

C_SplashFrame::C_SplashFrame(const wxString& title, const char* bitmapName, int minTime)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP, "frame"),
      m_bitmap(nullptr)
{
    Init();
    ShowSplash(bitmapName, minTime);
}

C_SplashFrame::~C_SplashFrame()
{
    delete m_bitmap;
}

void C_SplashFrame::Init()
{
    m_bitmap = nullptr;
    m_startTick = 0;
    m_minTime = 0;
    m_aborted = false;
    Hide();
}

bool C_SplashFrame::ShowSplash(const char* name, int minTime)
{
    m_minTime = minTime;
    delete m_bitmap;
    m_bitmap = new (std::nothrow) wxBitmap(Res_LoadBitmap(name));
    if (m_bitmap == nullptr)
        return false;
    m_startTick = Tick_Now();
    // An unknown name gives an invalid image, which has no size.
    SetClientSize(m_bitmap->IsOk() ? m_bitmap->GetSize() : wxSize(0, 0));
    Centre(wxBOTH);
    Show();
    return true;
}

// Milliseconds since the image was shown (the tick difference keeps 31 bits, so it is never negative).
int64_t C_SplashFrame::Elapsed() const
{
    return Tick_Diff(Tick_Now(), m_startTick);
}

bool C_SplashFrame::MinTimeElapsed()
{
    if (m_aborted || m_bitmap == nullptr || m_startTick == 0)
        return true;
    wxTheApp->Yield(true);
    return Elapsed() > m_minTime;
}

void C_SplashFrame::WaitMinTime()
{
    if (MinTimeElapsed())
        return;
    for (;;) {
        Pf_Sleep(SPLASH_STEP_MS);
        wxTheApp->Yield(true);
        if (m_aborted || Elapsed() >= m_minTime)
            break;
    }
}

void C_SplashFrame::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (m_bitmap != nullptr && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, false);
}

// The click ends the wait and goes no further.
void C_SplashFrame::OnLeftDown(wxMouseEvent& WXUNUSED(event))
{
    m_aborted = true;
}
