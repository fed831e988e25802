// The transfer-log window: one day of the TFTP daemon's log beside the editor, with a calendar to pick
// the day (double click), the download counters of profiles, templates and other files (attempts and
// successes) and the coloured grid of transfers. The main window makes it hidden at start-up, opens it
// once and shows it again on request; closing only hides it. GUI thread only.
#pragma once

#include <string>
#include <wx/calctrl.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/string.h>

class C_TftpLogData;
class C_TftpLogGrid;
class wxButton;
class wxCommandEvent;
class wxCloseEvent;
class wxPanel;
class wxStaticText;

enum {
    TFTPLOG_ID_RELOAD = 10000,   // the "ReLoad" button
    TFTPLOG_ID_EXIT = 10001,     // the "Exit" button
    TFTPLOG_ID_CALENDAR = 10002, // the calendar
};

// The six counter texts, in the order of the counters: the Profile, Template and Others rows, each
// with its reads ("Times") and its reads with result OK ("Success").
enum {
    TFTPLOG_COUNT_PROFILE, TFTPLOG_COUNT_PROFILE_OK, TFTPLOG_COUNT_TEMPLATE, TFTPLOG_COUNT_TEMPLATE_OK,
    TFTPLOG_COUNT_OTHER, TFTPLOG_COUNT_OTHER_OK, TFTPLOG_COUNTS
};

class C_TftpLogFrame : public wxFrame {
public:
    // Builds the window, 800 x 600 and centred, with a close box; it is not shown.
    C_TftpLogFrame(wxWindow* parent, const wxString& title);
    ~C_TftpLogFrame() override;

    // The first showing: log data for the directory, today's log loaded, the counters written, the
    // window shown, and then, when today has no log file, the box "[directory] does not exist" (for a
    // file that is there but cannot be read: "[file] " and the reason, such as "not a regular file").
    void Open(const std::string& directory);
    // The log directory of the next load (ReLoad or another day); does nothing before Open.
    void SetLogDir(const std::string& directory);
    bool IsOpened() const { return m_opened; }
    void SetOpened(bool opened) { m_opened = opened; }
    // Writes the six counters of the log data into the counter texts (nothing before Open).
    void UpdateStats();

    // Handlers, public so that the owner and the tests can drive them as events would.
    void OnCloseWindow(wxCloseEvent& event);            // deletes the entries and hides the window
    void OnCalendarDoubleClick(wxCalendarEvent& event); // loads the picked day
    void OnReload(wxCommandEvent& event);               // loads the current day again
    void OnExit(wxCommandEvent& event);                 // deletes the entries and closes (hides)

    C_TftpLogGrid* GetGrid() const { return m_grid; }
    wxCalendarCtrl* GetCalendar() const { return m_calendar; }
    wxStaticText* GetCounterText(int i) const; // i: TFTPLOG_COUNT_*; null outside
    C_TftpLogData* GetLogData() const;         // null before Open

private:
    // Empties the grid, loads the log data's day, writes the counters and appends the rows; the box
    // when the day has no log file.
    void LoadDay();
    void DeleteEntries();

    wxFont m_font;  // 10 points for the panels; the grid gets it at 8 points
    bool m_opened;  // set by the first Open

    wxPanel* m_mainPanel;
    wxPanel* m_topPanel;
    wxCalendarCtrl* m_calendar;
    wxStaticText* m_typeTitle;     // "Download Type"
    wxStaticText* m_timesTitle;    // "Times"
    wxStaticText* m_successTitle;  // "Success"
    wxStaticText* m_profileTitle;  // "Profile"
    wxStaticText* m_profileTimes;
    wxStaticText* m_profileSuccess;
    wxStaticText* m_templateTitle; // "Template"
    wxStaticText* m_templateTimes;
    wxStaticText* m_templateSuccess;
    wxStaticText* m_otherTitle;    // "Others"
    wxStaticText* m_otherTimes;
    wxStaticText* m_otherSuccess;
    wxPanel* m_counterPanel;
    wxPanel* m_lowerPanel;
    C_TftpLogGrid* m_grid;
    wxPanel* m_buttonPanel;
    wxButton* m_reloadButton;
    wxButton* m_exitButton;

    wxDECLARE_EVENT_TABLE();
};
