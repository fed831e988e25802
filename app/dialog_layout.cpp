#include "app/dialog_layout.h"

#include <new>
#include <wx/window.h>

bool Dlg_Pin(wxWindow* window, wxEdge xEdge, wxWindow* xRef, wxEdge xRefEdge, int dx, wxWindow* yRef,
             wxEdge yRefEdge, int dy)
{
    if (window == nullptr || xRef == nullptr || yRef == nullptr)
        return false;
    wxLayoutConstraints* constraints = new (std::nothrow) wxLayoutConstraints();
    if (constraints == nullptr)
        return false;
    // The toolkit adds a margin to a left or top edge and takes it from a right edge.
    if (xEdge == wxRight)
        constraints->right.SameAs(xRef, xRefEdge, -dx);
    else
        constraints->left.SameAs(xRef, xRefEdge, dx);
    constraints->top.SameAs(yRef, yRefEdge, dy);
    constraints->width.AsIs();
    constraints->height.AsIs();
    window->SetConstraints(constraints);
    return true;
}
