#include "widgets/tftp_log_frame.h"

#include <cstdio>
#include <string>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/tftp_log.h"
#include "core/file_io.h"
#include "widgets/gui_util.h"
#include "widgets/tftp_log_grid.h"

// Panel styles of the whole window.
static const long k_panelStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

wxBEGIN_EVENT_TABLE(C_TftpLogFrame, wxFrame)
    EVT_CLOSE(C_TftpLogFrame::OnCloseWindow)
    EVT_CALENDAR(TFTPLOG_ID_CALENDAR, C_TftpLogFrame::OnCalendarDoubleClick)
wxEND_EVENT_TABLE()

// Says why a day was not read: a missing file as "[directory] does not exist", any other refusal (a
// directory, FIFO or device in the file's place, no permission, a read error) with the file and the reason.
static void SayDayNotRead(const C_TftpLogData& data)
{
    if (data.readError == FILE_READ_MISSING) {
        Gui_InfoBox("", "[%s] does not exist", data.directory.c_str());
        return;
    }
    Gui_InfoBox("", "[%s] %s", TftpLog_FilePath(data.directory, data.day).c_str(),
                File_ReadErrorText(data.readError));
}

// ---------------------------------------------------------------------------------------------
// Construction

// The frame has a close box: GTK shows none without it, and closing only hides the window.
C_TftpLogFrame::C_TftpLogFrame(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxPoint(0, 0), wxSize(800, 600),
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxCLOSE_BOX,
              wxASCII_STR("frame")),
      m_font(wxFontInfo(10)), m_opened(false)
{
    Gui_SetAppIcon(this);

    m_mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, k_panelStyle);
    Gui_SetLayout(m_mainPanel, this, 0, 0, 0, 0, 0);

    // The top strip: the calendar on the left, the counters against the right edge.
    m_topPanel = new wxPanel(m_mainPanel, wxID_ANY, wxDefaultPosition, wxSize(10, 150), k_panelStyle);
    Gui_SetLayout(m_topPanel, m_mainPanel, 3, 0, 0, 0, 0);
    m_topPanel->SetFont(m_font);
    m_calendar = new wxCalendarCtrl(m_topPanel, TFTPLOG_ID_CALENDAR, wxDateTime::Today(), wxDefaultPosition,
                                    wxDefaultSize, wxCAL_SHOW_HOLIDAYS | wxCAL_SUNDAY_FIRST | wxWANTS_CHARS,
                                    wxASCII_STR("CalendarCtrl"));
    wxBoxSizer* topSizer = new wxBoxSizer(wxHORIZONTAL);
    topSizer->Add(m_calendar, 0, 0, 0);

    m_counterPanel = new wxPanel(m_topPanel, wxID_ANY, wxDefaultPosition, wxSize(250, 150), k_panelStyle);
    Gui_SetLayout(m_counterPanel, m_topPanel, 2, 0, 0, 0, 0);
    m_counterPanel->SetFont(m_font);
    auto text = [this](const char* label, const wxPoint& pos) {
        return new wxStaticText(m_counterPanel, wxID_ANY, wxASCII_STR(label), pos, wxDefaultSize, 0);
    };
    m_typeTitle = text("Download Type", wxPoint(20, 15));
    m_timesTitle = text("Times", wxDefaultPosition);
    m_successTitle = text("Success", wxDefaultPosition);
    Gui_SetLayout(m_timesTitle, m_typeTitle, 10, 20, 0, 0, 0);
    Gui_SetLayout(m_successTitle, m_timesTitle, 10, 20, 0, 0, 0);
    // Three rows, each cell under the cell above it: 20 pixels below the titles, then 10.
    m_profileTitle = text("Profile", wxDefaultPosition);
    m_profileTimes = text("0", wxDefaultPosition);
    m_profileSuccess = text("0", wxDefaultPosition);
    m_templateTitle = text("Template", wxDefaultPosition);
    m_templateTimes = text("0", wxDefaultPosition);
    m_templateSuccess = text("0", wxDefaultPosition);
    m_otherTitle = text("Others", wxDefaultPosition);
    m_otherTimes = text("0", wxDefaultPosition);
    m_otherSuccess = text("0", wxDefaultPosition);
    wxStaticText* const grid[4][3] = {
        { m_typeTitle, m_timesTitle, m_successTitle },
        { m_profileTitle, m_profileTimes, m_profileSuccess },
        { m_templateTitle, m_templateTimes, m_templateSuccess },
        { m_otherTitle, m_otherTimes, m_otherSuccess },
    };
    for (int row = 1; row < 4; row++)
        for (int col = 0; col < 3; col++)
            Gui_SetLayout(grid[row][col], grid[row - 1][col], 12, row == 1 ? 20 : 10, 0, 0, 0);
    m_topPanel->SetSizer(topSizer);

    // The lower part: the transfer grid above a strip of buttons.
    m_lowerPanel = new wxPanel(m_mainPanel, wxID_ANY, wxDefaultPosition, wxSize(10, 500), k_panelStyle);
    Gui_SetLayout(m_lowerPanel, m_topPanel, 16, 0, 0, 0, 0);
    m_lowerPanel->SetFont(m_font);
    m_buttonPanel = new wxPanel(m_lowerPanel, wxID_ANY, wxDefaultPosition, wxSize(10, 60), k_panelStyle);
    Gui_SetLayout(m_buttonPanel, m_lowerPanel, 4, 0, 0, 0, 0);
    m_buttonPanel->SetFont(m_font);
    m_grid = new C_TftpLogGrid(m_lowerPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    Gui_SetLayout(m_grid, m_buttonPanel, 15, 0, 0, 0, 0);
    m_font.SetPointSize(8);
    m_grid->SetFont(m_font);

    m_reloadButton = new wxButton(m_buttonPanel, TFTPLOG_ID_RELOAD, wxASCII_STR("ReLoad"));
    m_exitButton = new wxButton(m_buttonPanel, TFTPLOG_ID_EXIT, wxASCII_STR("Exit"));
    Bind(wxEVT_BUTTON, &C_TftpLogFrame::OnReload, this, TFTPLOG_ID_RELOAD);
    Bind(wxEVT_BUTTON, &C_TftpLogFrame::OnExit, this, TFTPLOG_ID_EXIT);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_reloadButton, 0, wxALL | wxALIGN_CENTER, 5);
    buttons->Add(m_exitButton, 0, wxALL | wxALIGN_CENTER, 5);
    wxBoxSizer* buttonColumn = new wxBoxSizer(wxVERTICAL);
    buttonColumn->Add(buttons, 1, wxALL | wxALIGN_CENTER, 0);
    m_buttonPanel->SetSizer(buttonColumn);

    m_buttonPanel->SetAutoLayout(true);
    m_lowerPanel->SetAutoLayout(true);
    m_topPanel->SetAutoLayout(true);
    m_mainPanel->SetAutoLayout(true);
    SetAutoLayout(true);
    // The frame's layout satisfies the constraints of every panel inside it; the panels' own layouts
    // (the two sizers among them) start from there.
    Layout();
    m_lowerPanel->Layout();
    m_topPanel->Layout();
    m_mainPanel->Layout();

    m_grid->userData = this;
    Centre(wxBOTH);
}

C_TftpLogFrame::~C_TftpLogFrame() {}

// ---------------------------------------------------------------------------------------------
// Interface

void C_TftpLogFrame::Open(const std::string& directory)
{
    m_opened = true;
    m_grid->Setup(directory);
    UpdateStats();
    Show();
    C_TftpLogData* data = GetLogData();
    if (data != nullptr && data->missing)
        SayDayNotRead(*data);
}

void C_TftpLogFrame::SetLogDir(const std::string& directory)
{
    C_TftpLogData* data = GetLogData();
    if (data != nullptr)
        data->directory = directory;
}

void C_TftpLogFrame::UpdateStats()
{
    C_TftpLogData* data = GetLogData();
    if (data == nullptr)
        return;
    const TftpLogCounters& c = data->counters;
    const int32_t values[TFTPLOG_COUNTS] = { c.profileReads, c.profileReadsOk, c.templateReads,
                                             c.templateReadsOk, c.otherReads, c.otherReadsOk };
    for (int i = 0; i < TFTPLOG_COUNTS; i++)
        GetCounterText(i)->SetLabel(wxString::Format(wxASCII_STR("%d"), (int)values[i]));
}

wxStaticText* C_TftpLogFrame::GetCounterText(int i) const
{
    wxStaticText* const texts[TFTPLOG_COUNTS] = { m_profileTimes, m_profileSuccess, m_templateTimes,
                                                  m_templateSuccess, m_otherTimes, m_otherSuccess };
    return i >= 0 && i < TFTPLOG_COUNTS ? texts[i] : nullptr;
}

C_TftpLogData* C_TftpLogFrame::GetLogData() const
{
    return m_grid->GetLogData();
}

// ---------------------------------------------------------------------------------------------
// Loading

void C_TftpLogFrame::LoadDay()
{
    C_TftpLogData* data = GetLogData();
    C_TftpLogTable* table = m_grid->GetLogTable();
    if (data == nullptr || table == nullptr)
        return;
    table->NotifyAllRowsDeleted();
    bool loaded = data->Load();
    UpdateStats();
    // One notice per row, inside one batch so that the grid recomputes and repaints once.
    m_grid->BeginBatch();
    for (int i = 0, n = data->entries.Count(); i < n; i++)
        table->NotifyRowsAppended(1);
    m_grid->EndBatch();
    // A failed load leaves the grid empty and the counters of the last day that could be read.
    if (!loaded)
        SayDayNotRead(*data);
}

void C_TftpLogFrame::DeleteEntries()
{
    C_TftpLogData* data = GetLogData();
    if (data != nullptr)
        data->entries.Clear(true);
}

// ---------------------------------------------------------------------------------------------
// Events

void C_TftpLogFrame::OnCalendarDoubleClick(wxCalendarEvent& event)
{
    C_TftpLogData* data = GetLogData();
    if (data == nullptr)
        return;
    const wxDateTime& date = event.GetDate();
    if (!date.IsValid())
        return;
    // The calendar counts months from 0; the file name from 1.
    char day[40];
    snprintf(day, sizeof day, "%02d%02d%02d", date.GetYear() % 100, (int)date.GetMonth() + 1, (int)date.GetDay());
    data->day = day;
    LoadDay();
}

void C_TftpLogFrame::OnReload(wxCommandEvent& event)
{
    if (GetLogData() == nullptr)
        return;
    m_grid->ClearGrid();
    LoadDay();
}

void C_TftpLogFrame::OnExit(wxCommandEvent& event)
{
    DeleteEntries();
    Close(false);
}

// Closing only hides the window: the event is consumed, neither vetoed nor passed on.
void C_TftpLogFrame::OnCloseWindow(wxCloseEvent& event)
{
    DeleteEntries();
    Hide();
}
