// A multi-line text control that is also a line sink, so console output can be sent to it, keeping at
// most a given number of lines (the oldest go first).
#pragma once

#include <cstdint>
#include <wx/textctrl.h>

#include "core/line_sink.h"

enum {
    LOG_TEXT_CHARS_PER_LINE = 250,    // maximum text length per kept line
    LOG_TEXT_UNLIMITED_CHARS = 1250000 // maximum text length without a line limit
};

class C_LogTextCtrl : public wxTextCtrl, public C_LineSink {
public:
    // Multi-line with both scroll bars (read-only when asked), a 12-point fixed-pitch font, unbuffered
    // (lines keep their "\n"), no line limit, empty.
    C_LogTextCtrl(wxWindow* parent, int id, const wxString& value = wxEmptyString,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  bool readOnly = true);

    // Keeps at most n lines (0 or less: no limit). The maximum text length becomes n x 250 characters,
    // or 1250000 without a limit; the toolkit applies it where it can (GTK's multi-line control has no
    // length limit).
    void SetMaxLines(int n);
    // Appends the text, then trims.
    void OutputLine(const char* text) override;
    // Removes the oldest lines while the control counts more than the limit (the toolkit counts the
    // empty line after a final "\n"), then puts the insertion point at the end. Nothing without a limit.
    void TrimLines();

    int32_t m_maxLines;  // lines kept; 0 or less: no limit
    long m_maxLength;    // the maximum text length that goes with the limit
};
