// How the main window meets the sizes it is given: its smallest size, a size below it that comes from
// outside (from the display where no window manager holds the window, or from a window manager that
// tiles it), and the divider between its two panes, which goes back where it was chosen once the window
// is large enough for it again.
#pragma once

#include <wx/gdicmn.h>

class wxFrame;
class wxSizeEvent;
class wxSplitterWindow;

class C_FrameSizing {
public:
    C_FrameSizing();
    ~C_FrameSizing();

    // Holds the frame from now on: its minimum size becomes the smallest client area with the menu
    // bar, toolbar and status line around it (and never narrower than the toolbar); its size events lay
    // out the splitter, which fills the client area and never shrinks below the smallest one. The
    // divider's position as the splitter has it now is the one to keep. Call once, after the bars and
    // the split are made; the frame must outlive this object.
    void Attach(wxFrame* frame, wxSplitterWindow* splitter, const wxSize& leastClient);

    // The smallest client area; (0, 0) before Attach.
    wxSize GetLeastClient() const { return m_leastClient; }
    // The smallest size of the window's own area: its minimum size less a window manager's frame.
    wxSize GetLeastContent() const;
    // Where the divider goes whenever the splitter is wide enough for it: set by the program or the
    // operator while the window was at least its smallest size, never by a squeeze below it.
    int GetSashWanted() const { return m_sashWanted; }

    // The display has given the window's own area a size; toolkitLeast is the smallest the toolkit
    // lays out there. Answers the size to ask the display for instead, which keeps the given one from
    // the toolkit; or (0, 0) when the toolkit is to lay out the size given. The minimum is asked for
    // once per size: a size given again after that is held by a window manager, and is taken.
    wxSize TakeDisplaySize(const wxSize& given, const wxSize& toolkitLeast);

private:
    void OnSize(wxSizeEvent& event);

    wxFrame* m_frame;               // null before Attach
    wxSplitterWindow* m_splitter;   // fills the frame's client area
    wxSize m_leastClient;           // both panes at their minimum width, the tabs and a few rows
    wxSize m_asked;                 // a size below the minimum that the display gave and the minimum was
                                    // asked for instead; (0, 0) while the window is at least its minimum
    int m_sashWanted;               // the divider's position to keep
    int m_sashShown;                // where the last layout left it: a move since is the operator's or
                                    // the program's
};
