// Placing a dialog's controls: each control keeps the size it was made with and has two of its edges
// tied by layout constraints to edges of a sibling or of the dialog (its client area). The dialog's
// automatic layout must be on for the constraints to act.
#pragma once

#include <wx/layout.h>

class wxWindow;

// Ties the window's `xEdge` (wxLeft or wxRight) to `xRefEdge` of `xRef` moved by `dx` pixels, and its top
// to `yRefEdge` of `yRef` moved by `dy` pixels; offsets are positive to the right and downwards. The
// window owns its new constraints. False, with nothing changed, for a null window or reference.
bool Dlg_Pin(wxWindow* window, wxEdge xEdge, wxWindow* xRef, wxEdge xRefEdge, int dx, wxWindow* yRef,
             wxEdge yRefEdge, int dy);
