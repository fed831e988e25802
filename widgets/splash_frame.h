// The start-up window: a stay-on-top frame that shows one of the program's named images for a minimum
// time or until it is clicked. It never closes itself; the owner closes it after WaitMinTime.
#pragma once

#include <cstdint>
#include <wx/frame.h>

class wxBitmap;

class C_SplashFrame : public wxFrame {
public:
    explicit C_SplashFrame(const wxString& title); // hidden, no image
    // The same, then ShowSplash.
    C_SplashFrame(const wxString& title, const char* bitmapName, int minTime);
    ~C_SplashFrame() override;

    void Init(); // no image, not shown, not aborted; hides the frame
    // Loads the image of that name, sizes the client area to it (0 x 0 for an unknown name, whose image
    // is invalid), centres the frame on the screen and shows it. The minimum time (milliseconds) counts
    // from now. False, with the frame left hidden, only when the image object cannot be made.
    bool ShowSplash(const char* name, int minTime);
    // True when clicked, never shown, or when the minimum time has passed (pending events are
    // processed once first).
    bool MinTimeElapsed();
    // Returns once the minimum time has passed or the frame was clicked, sleeping in 100 ms steps and
    // processing pending events between them.
    void WaitMinTime();

    wxBitmap* m_bitmap;  // owned; null when none
    uint32_t m_startTick; // tick count when the image was shown; 0: not shown
    int32_t m_minTime;   // milliseconds
    bool m_aborted;      // set by a click

private:
    int64_t Elapsed() const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
