#include "app/frame_sizing.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

// A size below the window's minimum reaches the toolkit's window first, before any size event reaches
// wx, and the toolkit would lay out its menu bar and boxes below their own minimum. Where no window
// manager holds the window, the display gives any size asked for (a bare X display and
// `xdotool windowsize`): that size is kept from the toolkit and the display asked for the minimum, which
// it then gives. A tiling window manager keeps the window at its tile's size whatever the window asks,
// answering each request with that size again, as a window manager may: that size is taken the second
// time. The toolkit's own requests never go below the window's size hints, so only sizes from outside
// are ever kept from it.
static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer sizing)
{
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    wxSize ask = static_cast<C_FrameSizing*>(sizing)->TakeDisplaySize(wxSize(event->width, event->height),
                                                                       wxSize(least.width, least.height));
    if (ask == wxSize(0, 0))
        return FALSE;
    // Asked of the display itself: the toolkit's own request may be one it thinks it has made already.
    gdk_window_resize(event->window, ask.x, ask.y);
    return TRUE;
}

C_FrameSizing::C_FrameSizing()
    : m_frame(nullptr), m_splitter(nullptr), m_leastClient(0, 0), m_asked(0, 0), m_sashWanted(0), m_sashShown(0)
{
}

C_FrameSizing::~C_FrameSizing()
{
    // The window's handlers must not reach this object once it is gone; the window itself outlives it.
    if (m_frame == nullptr)
        return;
    m_frame->Unbind(wxEVT_SIZE, &C_FrameSizing::OnSize, this);
    if (m_frame->GetHandle() != nullptr)
        g_signal_handlers_disconnect_by_data(m_frame->GetHandle(), this);
}

void C_FrameSizing::Attach(wxFrame* frame, wxSplitterWindow* splitter, const wxSize& leastClient)
{
    m_frame = frame;
    m_splitter = splitter;
    m_leastClient = leastClient;
    m_sashWanted = m_sashShown = splitter->GetSashPosition();
    // The frame's size beyond its client area is the menu bar, the toolbar and the status line.
    wxSize least = frame->ClientToWindowSize(leastClient);
    if (frame->GetToolBar() != nullptr)
        least.x = std::max(least.x, frame->GetToolBar()->GetBestSize().GetWidth());
    frame->SetMinSize(least);
    frame->Bind(wxEVT_SIZE, &C_FrameSizing::OnSize, this);
    if (frame->GetHandle() != nullptr)
        g_signal_connect(frame->GetHandle(), "configure-event", G_CALLBACK(OnConfigure), this);
}

wxSize C_FrameSizing::GetLeastContent() const
{
    if (m_frame == nullptr)
        return wxSize(0, 0);
    // The toolkit's sizes leave out the frame that a window manager draws around the window.
    wxSize least = m_frame->GetMinSize();
    return wxSize(std::max(0, least.x - m_frame->m_decorSize.left - m_frame->m_decorSize.right),
                  std::max(0, least.y - m_frame->m_decorSize.top - m_frame->m_decorSize.bottom));
}

wxSize C_FrameSizing::TakeDisplaySize(const wxSize& given, const wxSize& toolkitLeast)
{
    wxSize own = GetLeastContent();
    wxSize least(std::max({ given.x, toolkitLeast.x, own.x }), std::max({ given.y, toolkitLeast.y, own.y }));
    if (least == given) {
        m_asked = wxSize(0, 0);
        return wxSize(0, 0);
    }
    if (given == m_asked)
        return wxSize(0, 0); // refused: a window manager holds the window there
    m_asked = given;
    return least;
}

void C_FrameSizing::OnSize(wxSizeEvent& WXUNUSED(event))
{
    // A divider that moved since the last layout was moved by the operator or the program: that is the
    // position to keep. The layout's own moves (the splitter keeps both panes at their minimum width
    // in a narrow window) are not.
    int sash = m_splitter->GetSashPosition();
    if (sash != m_sashShown)
        m_sashWanted = sash;
    // In a client area below the smallest one (a tiling window manager's tile, or a size the display
    // gave for a moment), the panes keep the smallest area and are cut off at the window's edge, where
    // the toolkit would refuse to lay out a notebook squeezed below its tabs.
    wxSize client = m_frame->GetClientSize();
    m_splitter->SetSize(0, 0, std::max(client.x, m_leastClient.x), std::max(client.y, m_leastClient.y));
    m_splitter->SetSashPosition(m_sashWanted); // the splitter stops it where the console keeps its minimum
    m_sashShown = m_splitter->GetSashPosition();
}
