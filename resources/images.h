// The program's images, looked up by resource name: the application icon "#1010" and the toolbar
// images "#3002" (open template), "#3003" (save template), "#3006" (export profile), "#3007" (import
// profile) and "#3008" (export profile as XML). They are the program's own, drawn on first use at
// 32 x 32 on a transparent background. Further images are registered under names of their own (the
// splash and bitmap panels load by name); a registered image is found before a built-in one.
// GUI thread only, after the toolkit has started.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>

enum { RES_IMAGE_SIZE = 32 }; // the edge of every built-in image, in pixels

// The image of that name at that size (scaled smoothly when it differs from the image's own size;
// wxDefaultSize keeps its own). An invalid bitmap (IsOk() false) for a null or unknown name.
wxBitmap Res_LoadBitmap(const char* name, const wxSize& size = wxDefaultSize);
// The same image as an icon at its own size; an invalid icon for a null or unknown name.
wxIcon Res_LoadIcon(const char* name);
// Registers an image under a name, replacing what that name had; an invalid bitmap removes the
// registration (a built-in image of that name shows again). False, with nothing changed, for a null
// or empty name. The registrations are dropped when the toolkit shuts down.
bool Res_Register(const char* name, const wxBitmap& bitmap);
