// Fuzz target: the "$" markup layout, as the console, the colour label and other cells lay out their
// text. The input is the coded text (up to its first NUL); the first two bytes, when there are more,
// choose the rectangle's width and the text's offset. The layout is measured at 7 pixels per character,
// so no display is needed. Checked: the drawing starts with the fill, every piece is text without a line
// end that starts inside the rectangle, left of the one after it, and the pieces hold no more bytes than
// the text.
#include "widgets/markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/font.h>

static void Check(bool ok)
{
    if (!ok)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = 200, dx = 2;
    if (size > 2) {
        width = data[0] * 4;
        dx = data[1] % 16;
        data += 2;
        size -= 2;
    }
    std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    static const wxFont font(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE));
    const wxRect rect(10, 5, width, 20);
    MarkupMeasure measure = [](const wxString& t, const wxFont&) { return static_cast<int>(t.length()) * 7; };
    MarkupLayout layout = Markup_Layout(rect, *wxWHITE, *wxBLACK, text.c_str(), nullptr, dx, 2, -1, -1, font, measure);

    Check(!layout.ops.empty() && layout.ops[0].kind == MARKUP_OP_FILL && layout.ops[0].band == rect);
    size_t bytes = 0;
    int lastX = rect.x + dx;
    for (size_t i = 1; i < layout.ops.size(); i++) {
        const MarkupOp& op = layout.ops[i];
        Check(op.kind == MARKUP_OP_PIECE || (op.kind == MARKUP_OP_REST && i + 1 == layout.ops.size()));
        if (op.kind == MARKUP_OP_REST) {
            Check(op.band.x >= lastX && op.band.GetRight() == rect.GetRight());
            continue;
        }
        Check(!op.text.empty() && op.text.find_first_of("\r\n") == std::string::npos);
        Check(op.x == lastX && op.x <= rect.GetRight() && op.width >= 7);
        lastX = op.x + op.width;
        bytes += op.text.size();
    }
    Check(bytes <= text.size());
    return 0;
}
