/*
 * Shared GUI helpers: a table-driven constraint layout that places one window against another
 * window or its parent, plus the icon, label and font makers, printf-style message boxes, and path
 * and file helpers. It also holds formatters that turn times, durations and numbers into plain or
 * "$"-coded text. A layout mode is one row of six cells, and ApplyCell turns each cell into one
 * wxIndividualLayoutConstraint. Message boxes format into a fixed buffer before they are shown.
 * The time formatters share LocalFields, and the millisecond duration builds on the seconds
 * duration.
 */
#include "widgets/gui_util.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/layout.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "core/date_time.h"
#include "core/file_io.h"
#include "core/text.h"
#include "core/wx_text.h"
#include "resources/images.h"

// ---- Layout

namespace {

// One constraint of a layout mode: which window it refers to, which edge of it, and which margin.
struct LayoutCell {
    char ref;    // 0 free, 'o' the other window, 'p' the parent, '=' as is, 'c' centred in the other
    char edge;   // 'L', 'T', 'R' or 'B' of the window referred to ('L' or 'T' for a centred cell)
    char margin; // 'a'..'d', or 0 for none
};

// The six cells fill, in this order, the left, top, right, bottom, width and height constraints. A
// free cell leaves its constraint unset, so the layout derives it from the others.
struct LayoutMode {
    LayoutCell left, top, right, bottom, width, height;
};

// Shorthands for the table's cells; they are undefined right after the table.
#define FREE_ { 0, 0, 0 }
#define ASIS_ { '=', 0, 0 }
#define O_(e, m) { 'o', e, m }
#define P_(e, m) { 'p', e, m }
#define MID_(e) { 'c', e, 0 }

// Row n is mode n. The margin is added to a left or top edge and taken from a right or bottom edge.
const LayoutMode k_layoutModes[GUI_LAYOUT_MODES] = {
    /* 0 */ { O_('L', 'c'), O_('T', 'a'), O_('R', 'd'), O_('B', 'b'), FREE_, FREE_ },
    /* 1 */ { O_('L', 'a'), O_('T', 'b'), FREE_, O_('B', 'c'), ASIS_, FREE_ },
    /* 2 */ { FREE_, O_('T', 'b'), O_('R', 'a'), O_('B', 'c'), ASIS_, FREE_ },
    /* 3 */ { O_('L', 'b'), O_('T', 'a'), O_('R', 'c'), FREE_, FREE_, ASIS_ },
    /* 4 */ { O_('L', 'b'), FREE_, O_('R', 'c'), O_('B', 'a'), FREE_, ASIS_ },
    /* 5 */ { O_('L', 'a'), O_('T', 'b'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 6 */ { O_('L', 'a'), FREE_, FREE_, O_('B', 'b'), ASIS_, ASIS_ },
    /* 7 */ { FREE_, O_('T', 'a'), O_('R', 'b'), FREE_, ASIS_, ASIS_ },
    /* 8 */ { FREE_, FREE_, O_('R', 'a'), O_('B', 'b'), ASIS_, ASIS_ },
    /* 9 */ { FREE_, MID_('T'), O_('L', 'a'), FREE_, ASIS_, ASIS_ },
    /* 10 */ { O_('R', 'a'), MID_('T'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 11 */ { O_('L', 0), FREE_, FREE_, O_('T', 'a'), ASIS_, ASIS_ },
    /* 12 */ { O_('L', 'b'), O_('B', 'a'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 13 */ { P_('L', 'd'), P_('T', 'b'), O_('L', 'a'), P_('B', 'c'), FREE_, FREE_ },
    /* 14 */ { O_('R', 'a'), P_('T', 'b'), P_('R', 'd'), P_('B', 'c'), FREE_, FREE_ },
    /* 15 */ { P_('L', 'b'), P_('T', 'a'), P_('R', 'c'), O_('T', 'a'), FREE_, FREE_ },
    /* 16 */ { P_('L', 'c'), O_('B', 'a'), P_('R', 'd'), P_('B', 'b'), FREE_, FREE_ },
    /* 17 */ { P_('L', 'c'), O_('B', 'a'), P_('R', 'd'), FREE_, FREE_, ASIS_ },
    /* 18 */ { FREE_, P_('T', 'b'), O_('L', 'a'), P_('B', 'c'), ASIS_, FREE_ },
    /* 19 */ { O_('R', 'a'), P_('T', 'b'), FREE_, P_('B', 'c'), ASIS_, FREE_ },
    /* 20 */ { P_('L', 'b'), FREE_, P_('R', 'c'), O_('T', 'a'), FREE_, ASIS_ },
    /* 21 */ { P_('L', 'b'), O_('B', 'a'), P_('R', 'c'), FREE_, FREE_, ASIS_ },
    /* 22 */ { FREE_, O_('B', 'b'), O_('R', 'a'), FREE_, ASIS_, ASIS_ },
    /* 23 */ { O_('L', 'a'), O_('B', 'b'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 24 */ { FREE_, FREE_, O_('R', 'a'), O_('T', 'b'), ASIS_, ASIS_ },
    /* 25 */ { O_('L', 'a'), FREE_, FREE_, O_('T', 'b'), ASIS_, ASIS_ },
    /* 26 */ { O_('L', 'a'), MID_('T'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 27 */ { FREE_, MID_('T'), O_('R', 'a'), FREE_, ASIS_, ASIS_ },
    /* 28 */ { MID_('L'), O_('T', 'a'), FREE_, FREE_, ASIS_, ASIS_ },
    /* 29 */ { MID_('L'), FREE_, FREE_, O_('B', 'a'), ASIS_, ASIS_ },
};

#undef FREE_
#undef ASIS_
#undef O_
#undef P_
#undef MID_

// An out-of-range mode uses row 10: the window's left edge goes margin a past the other window's
// right edge, it is centred vertically on the other window, and it keeps its own size.
enum { LAYOUT_FALLBACK_MODE = 10 };

wxEdge EdgeOf(char edge)
{
    switch (edge) {
    case 'L': return wxLeft;
    case 'T': return wxTop;
    case 'R': return wxRight;
    // Any other letter maps to the bottom edge; the table only passes the four letters where an
    // edge is actually read.
    default: return wxBottom;
    }
}

// Sets one constraint from its cell. A centred cell puts the edge half the difference of the two
// sizes (as they are now, truncated toward zero) past the same edge of the other window.
void ApplyCell(wxIndividualLayoutConstraint& constraint, const LayoutCell& cell, wxWindow* window,
               wxWindow* other, const int margins[4])
{
    // The letters 'a' to 'd' index the four margins. For example, mode 0's left cell O_('L', 'c')
    // places the left edge at the other window's left plus the third margin argument.
    int margin = cell.margin != 0 ? margins[cell.margin - 'a'] : 0;
    switch (cell.ref) {
    case 'o':
        constraint.SameAs(other, EdgeOf(cell.edge), margin);
        break;
    case 'p':
        // The parent is known to exist here, because Gui_SetLayout returns false earlier when
        // there is none.
        constraint.SameAs(window->GetParent(), EdgeOf(cell.edge), margin);
        break;
    case '=':
        constraint.AsIs();
        break;
    case 'c': {
        wxSize mine = window->GetSize();
        wxSize theirs = other->GetSize();
        // Example: the other window is 101 high and this one is 30, so the offset is (101 - 30) /
        // 2 = 35. Because the sizes are read now, a later resize does not re-centre the window.
        int offset = cell.edge == 'L' ? (theirs.x - mine.x) / 2 : (theirs.y - mine.y) / 2;
        constraint.SameAs(other, EdgeOf(cell.edge), offset);
        break;
    }
    default:
        break; // left free
    }
}

} // namespace

bool Gui_SetLayout(wxWindow* window, wxWindow* other, int mode, int a, int b, int c, int d)
{
    // Without a parent, the layout has nothing to resolve 'p' cells against, so the call fails
    // before anything is allocated.
    if (window == nullptr || other == nullptr || window->GetParent() == nullptr)
        return false;
    if (mode < 0 || mode >= GUI_LAYOUT_MODES)
        mode = LAYOUT_FALLBACK_MODE;
    // nothrow makes an allocation failure return false instead of throwing.
    wxLayoutConstraints* constraints = new (std::nothrow) wxLayoutConstraints();
    if (constraints == nullptr)
        return false;
    const int margins[4] = { a, b, c, d };
    const LayoutMode& row = k_layoutModes[mode];
    ApplyCell(constraints->left, row.left, window, other, margins);
    ApplyCell(constraints->top, row.top, window, other, margins);
    ApplyCell(constraints->right, row.right, window, other, margins);
    ApplyCell(constraints->bottom, row.bottom, window, other, margins);
    ApplyCell(constraints->width, row.width, window, other, margins);
    ApplyCell(constraints->height, row.height, window, other, margins);
    // The window takes ownership of the constraints object and deletes any constraints it held
    // before.
    window->SetConstraints(constraints);
    return true;
}

void Gui_SetAppIcon(wxFrame* frame)
{
    if (frame == nullptr)
        return;
    // If the icon resource cannot be loaded, the frame keeps whatever icon it already had.
    wxIcon icon = Res_LoadIcon("#1010");
    if (icon.IsOk())
        frame->SetIcon(icon);
}

wxStaticText* Gui_CreateMessageLabel(wxWindow* parent, const wxString& label, int width, long style)
{
    // Only the width comes from the caller; the height is always GUI_MESSAGE_LABEL_HEIGHT.
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxSize(width, GUI_MESSAGE_LABEL_HEIGHT),
                            style, wxASCII_STR("message"));
}

static wxFont MakeFont(wxFont font, int pointSize, bool bold, const wxString& faceName)
{
    // An empty face name keeps the base font's face.
    if (!faceName.empty())
        font.SetFaceName(faceName);
    // The point size is set again because the system variable font arrives with its own size.
    font.SetPointSize(pointSize);
    // When bold is false the weight is left alone, so a base font that is already bold stays bold.
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

wxFont Gui_MakeFixedFont(int pointSize, bool bold, const wxString& faceName)
{
    // The system's fixed font is proportional on GTK; the teletype family is monospaced.
    wxFont font(wxFontInfo(pointSize).Family(wxFONTFAMILY_TELETYPE));
    return MakeFont(font, pointSize, bold, faceName);
}

wxFont Gui_MakeVarFont(int pointSize, bool bold, const wxString& faceName)
{
    return MakeFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT), pointSize, bold, faceName);
}

// ---- Message boxes

// Formats into the box's buffer. A text cut inside a UTF-8 character loses that character's start
// too, so the rest still reads as UTF-8 (otherwise the whole text would fall back to Latin-1).
__attribute__((format(printf, 1, 0))) static wxString FormatMessage(const char* format, va_list args)
{
    // A null format gives an empty message, and the box is still shown.
    if (format == nullptr)
        return wxString();
    char buffer[GUI_MESSAGE_SIZE];
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return wxString();
    // vsnprintf returns the length the full text would have had. For example, if n is 600 and the
    // buffer is smaller, length becomes the buffer size minus 1, the part actually written.
    size_t length = (size_t)n < sizeof buffer ? (size_t)n : sizeof buffer - 1;
    // Only a truncated text that fails to decode is trimmed. The loop drops 1 to 3 trailing bytes
    // until the rest decodes; for example, a 3-byte character cut after 2 bytes loses both. If no
    // trim decodes, the full length is kept.
    if ((size_t)n >= sizeof buffer && wxString::FromUTF8(buffer, length).empty()) {
        for (size_t drop = 1; drop <= 3 && drop < length; drop++) {
            if (!wxString::FromUTF8(buffer, length - drop).empty()) {
                length -= drop;
                break;
            }
        }
    }
    return Text_ToWx(buffer, length);
}

// Formats the text and shows the box; answers what wxMessageBox answers.
__attribute__((format(printf, 3, 0))) static int ShowBox(const char* caption, long style, const char* format, va_list args)
{
    // The box is shown without a parent window.
    return wxMessageBox(FormatMessage(format, args), Text_ToWx(caption), style, nullptr);
}

bool Gui_ConfirmBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = ShowBox(caption, wxYES_NO | wxICON_QUESTION, format, args);
    va_end(args);
    // Any other answer, such as No or closing the box, gives false.
    return answer == wxYES || answer == wxOK;
}

void Gui_InfoBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowBox(caption, wxOK | wxICON_INFORMATION, format, args);
    va_end(args);
}

void Gui_WarnBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowBox(caption, wxOK | wxICON_EXCLAMATION, format, args);
    va_end(args);
}

// ---- Paths and files

static bool EndsWithSlash(const wxString& path)
{
    // Only '/' counts as a separator here.
    return !path.empty() && path.Last() == wxUniChar('/');
}

wxString Util_GetCurrentDir()
{
    return wxGetCwd();
}

wxString Util_AppendPath(const wxString& directory, const wxString& name)
{
    // Unlike Util_JoinPath, this always inserts the slash: an empty directory with "a" gives "/a",
    // where JoinPath gives "a".
    return EndsWithSlash(directory) ? directory + name : directory + wxUniChar('/') + name;
}

wxString Util_JoinPath(const wxString& directory, const wxString& name)
{
    return directory.empty() || EndsWithSlash(directory) ? directory + name : directory + wxUniChar('/') + name;
}

bool Util_IsDirPath(const wxString& path)
{
    wxFileName name(path);
    return name.GetName().empty() && name.GetExt().empty();
}

bool Util_OpenDocument(const wxString& file, const wxString& directory)
{
    if (file.empty())
        return false;
    wxFileName name(file);
    // Without a directory, a relative name stays relative, so the existence check runs against the
    // working directory.
    if (name.IsRelative() && !directory.empty())
        name.MakeAbsolute(directory);
    wxString path = name.GetFullPath();
    if (!wxFileName::Exists(path))
        return false;
    // Straight to the desktop's opener: the name never passes through a shell line.
    return wxLaunchDefaultApplication(path);
}

bool Util_WriteTextFile(const wxString& path, const wxString& text)
{
    std::string file = Text_FromWx(path);
    std::string bytes = Text_FromWx(text);
    // Refused: a path that is empty after conversion, and a text too long for File_Write's int
    // count.
    if (file.empty() || bytes.size() > (size_t)INT_MAX)
        return false;
    if (!bytes.empty())
        return File_Write(file.c_str(), bytes.data(), (int)bytes.size());
    // An empty text empties the file: nothing of the old file is kept either way.
    FILE* f = fopen(file.c_str(), "w");
    // fclose is checked so that a failure while closing still counts as a failed write.
    return f != nullptr && fclose(f) == 0;
}

// ---- Time and number texts

static DateTimeRec LocalFields(time_t t)
{
    DateTimeRec rec = {};
    DateTime_FromTime(&rec, t);
    return rec;
}

static wxString Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
static wxString Printf(const char* format, ...)
{
    // Output longer than 159 bytes is cut off by vsnprintf.
    char buffer[160];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // An encoding error in vsnprintf gives an empty text.
    return n < 0 ? wxString() : Text_ToWx(buffer);
}

wxString Util_FormatTimeMarkup(time_t t)
{
    DateTimeRec r = LocalFields(t);
    // Each number and each separator becomes its own run closed by "$<"; for example, 09:05:03
    // begins "$i09$<$w:$<$i05$<".
    return Printf("$i%02d$<$w:$<$i%02d$<$w:$<$i%02d$<", r.hour, r.minute, r.second);
}

wxString Util_FormatDateTimeMarkup(time_t t)
{
    DateTimeRec r = LocalFields(t);
    // The order is month, day, then year, with the year padded to four digits.
    return Printf("$i%02d$<$w/$<$i%02d$<$w/$<$i%04d$< $i%02d$<$w:$<$i%02d$<$w:$<$i%02d$<", r.month, r.day,
                  r.year, r.hour, r.minute, r.second);
}

wxString Util_FormatTime(time_t t)
{
    DateTimeRec r = LocalFields(t);
    return Printf("%02d:%02d:%02d", r.hour, r.minute, r.second);
}

wxString Util_FormatDateTime(time_t t)
{
    DateTimeRec r = LocalFields(t);
    return Printf("%02d/%02d/%04d %02d:%02d:%02d", r.month, r.day, r.year, r.hour, r.minute, r.second);
}

wxString Util_FormatDurationMarkup(int seconds)
{
    // In 64 bits, so that the most negative value has an absolute value too.
    int64_t value = seconds < 0 ? -(int64_t)seconds : (int64_t)seconds;
    const struct {
        int64_t amount;
        const char* unit;
    } parts[] = {
        { value / 86400, "天" },
        { value / 3600 % 24, "小時" },
        { value / 60 % 60, "分" },
        { value % 60, "秒" },
    };
    std::string text;
    for (const auto& part : parts) {
        // Parts that are zero are left out: 3600 gives only the hour part, with no minutes or
        // seconds.
        if (part.amount <= 0)
            continue;
        char piece[64];
        // A space is placed before every piece except the first.
        snprintf(piece, sizeof piece, "%s$i%lld$< $w%s$<", text.empty() ? "" : " ", (long long)part.amount, part.unit);
        text += piece;
    }
    // Zero seconds gives a single zero-seconds piece; a negative value gets the "$r"-coded sign
    // word in front of its pieces.
    if (text.empty())
        text = "$i0$< $w秒$<";
    else if (seconds < 0)
        text = "$r負$<" + text;
    return Text_ToWx(text);
}

wxString Util_FormatMsDurationMarkup(int milliseconds)
{
    // Zero and negative values both give "0 ms".
    if (milliseconds < 1)
        return Text_ToWx("$i0$< $wms$<");
    wxString text;
    // Example: 61500 gives the seconds text for 61 (1 minute, 1 second) followed by " $i500$<
    // $wms$<"; 2000 gives no ms part at all.
    if (milliseconds / 1000 > 0)
        text = Util_FormatDurationMarkup(milliseconds / 1000);
    int rest = milliseconds % 1000;
    if (rest > 0) {
        if (!text.empty())
            text += wxUniChar(' ');
        text += Printf("$i%d$< $wms$<", rest);
    }
    return text;
}

wxString Util_FormatThousands(int32_t value)
{
    char text[STR_THOUSANDS_SIZE];
    // Str_FormatThousands writes into the STR_THOUSANDS_SIZE buffer, and the text it returns is
    // converted to a wxString.
    return Text_ToWx(Str_FormatThousands(value, text));
}
