/*
 * A multi-line text control in a 12-point fixed font that serves as a line sink: each line handed
 * over is appended, and when a line limit is set the oldest lines are cut so that at most that
 * many remain.
 */
#include "widgets/log_text_ctrl.h"

#include "core/wx_text.h"
#include "widgets/gui_util.h"

enum { LOG_TEXT_POINT_SIZE = 12 };

C_LogTextCtrl::C_LogTextCtrl(wxWindow* parent, int id, const wxString& value, const wxPoint& position,
                             const wxSize& size, bool readOnly)
    : wxTextCtrl(parent, id, value, position, size,
                 wxTE_MULTILINE | wxHSCROLL | wxVSCROLL | (readOnly ? wxTE_READONLY : 0), wxDefaultValidator,
                 wxTextCtrlNameStr),
      m_maxLines(0),
      m_maxLength(0)
{
    SetFont(Gui_MakeFixedFont(LOG_TEXT_POINT_SIZE, false, wxEmptyString));
    SetMaxLines(-1);
    Clear();
}

void C_LogTextCtrl::SetMaxLines(int n)
{
    m_maxLines = n;
    // A limit below 1 gives LOG_TEXT_UNLIMITED_CHARS; otherwise the length limit is n times
    // LOG_TEXT_CHARS_PER_LINE characters.
    m_maxLength = n < 1 ? static_cast<long>(LOG_TEXT_UNLIMITED_CHARS) : static_cast<long>(n) * LOG_TEXT_CHARS_PER_LINE;
#ifndef __WXGTK__
    // GTK's multi-line control has no length limit and asserts when asked for one.
    SetMaxLength(static_cast<unsigned long>(m_maxLength));
#endif
}

void C_LogTextCtrl::OutputLine(const char* text)
{
    AppendText(Text_ToWx(text));
    TrimLines();
}

void C_LogTextCtrl::TrimLines()
{
    if (m_maxLines <= 0)
        return;
    int excess = GetNumberOfLines() - m_maxLines;
    if (excess <= 0)
        return;
    // Each removed line takes its line end with it.
    long end = 0;
    // A limit of 3 with 5 lines, the first two 4 and 6 characters long, removes the first 5 + 7 =
    // 12 characters.
    for (int i = 0; i < excess; i++)
        end += GetLineLength(i) + 1;
    Remove(0, end);
    SetInsertionPointEnd();
}
