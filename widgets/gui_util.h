// What the editor's windows and dialogs share: placing a window by one of 30 layout modes, the three
// modal message boxes, the application icon, the message label, the two fonts, and small path, file,
// time and number texts. The functions keep no state; GUI thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <wx/font.h>
#include <wx/string.h>

class wxFrame;
class wxStaticText;
class wxWindow;

enum {
    GUI_MESSAGE_SIZE = 1024,        // a message box's text buffer: at most 1023 bytes are shown
    GUI_MESSAGE_LABEL_HEIGHT = 18,  // the height of Gui_CreateMessageLabel's label, in pixels
    GUI_LAYOUT_MODES = 30,          // modes 0..29; any other acts as mode 10
};

// ---- Layout and widgets

// Gives the window new layout constraints (it owns them) that place it by `mode` relative to `other`
// (a sibling, or the parent): 0 fills the other with the margins (top a, bottom b, left c, right d);
// 1-4 stretch along one of its sides; 5-8 pin a corner; 9 and 10 put the window left or right of the
// other, centred vertically; 11, 12 and 22-25 above or below it; 13-21 fill the rest of the parent
// beside, above or below it; 26-29 centre it on one axis inside it; any other mode acts as 10. Margins
// are added to a left or top edge and taken from a right or bottom edge. Sizes used for centring are
// read now. The parent's automatic layout must be on for the constraints to act. False, with nothing
// changed, for a null window or other, or when no memory is left.
bool Gui_SetLayout(wxWindow* window, wxWindow* other, int mode, int a, int b, int c, int d);
// Gives the frame the application icon ("#1010").
void Gui_SetAppIcon(wxFrame* frame);
// A new static text named "message": id -1, default position, width x 18 pixels, the given style.
wxStaticText* Gui_CreateMessageLabel(wxWindow* parent, const wxString& label, int width, long style);
// A fixed-pitch (teletype family) and a variable-pitch font at that point size; a non-empty face name
// replaces the face; bold sets the bold weight.
wxFont Gui_MakeFixedFont(int pointSize, bool bold, const wxString& faceName);
wxFont Gui_MakeVarFont(int pointSize, bool bold, const wxString& faceName);

// ---- Message boxes: modal, without parent, at the default position. The text is formatted by the C
// rules and cut to 1023 bytes (an incomplete UTF-8 character at the cut is dropped with it); caption
// and text are UTF-8 bytes.

// Yes and No with the question icon; true only when the box answers Yes (or OK).
bool Gui_ConfirmBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// OK with the information icon.
void Gui_InfoBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// OK with the exclamation icon.
void Gui_WarnBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Paths and files. Paths are joined with "/".

wxString Util_GetCurrentDir();
// The directory, "/" unless it already ends with "/" (an empty directory gets one too), the name.
wxString Util_AppendPath(const wxString& directory, const wxString& name);
// The directory, "/" unless it is empty or already ends with "/", the name.
wxString Util_JoinPath(const wxString& directory, const wxString& name);
// True when the path has neither a name nor an extension (it is empty or ends with "/").
bool Util_IsDirPath(const wxString& path);
// Opens the file (relative names taken from `directory` when it is not empty) with the desktop's
// default application. False for a file that does not exist or when nothing could be started.
bool Util_OpenDocument(const wxString& file, const wxString& directory);
// Replaces the file with the text's UTF-8 bytes (LF line ends as given). False when the file cannot
// be written; the old file then stays as it was.
bool Util_WriteTextFile(const wxString& path, const wxString& text);

// ---- Time and number texts. Times are local ("$" codes are the console's markup).

wxString Util_FormatTimeMarkup(time_t t);     // hh:mm:ss, digits "$i", colons "$w"
wxString Util_FormatDateTimeMarkup(time_t t); // MM/DD/YYYY hh:mm:ss, the same colours
wxString Util_FormatTime(time_t t);           // "hh:mm:ss"
wxString Util_FormatDateTime(time_t t);       // "MM/DD/YYYY hh:mm:ss"
// Days, hours, minutes and seconds, each part above 0 as "$i<n>$< $w<unit>$<" with the units
// 天, 小時, 分 and 秒, blank-separated; "$i0$< $w秒$<" for 0; a negative value is prefixed "$r負$<".
wxString Util_FormatDurationMarkup(int seconds);
// The whole seconds as above, then the rest as "$i<n>$< $wms$<"; "$i0$< $wms$<" below 1.
wxString Util_FormatMsDurationMarkup(int milliseconds);
wxString Util_FormatThousands(int32_t value); // "-1,234,567"
