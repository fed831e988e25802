// The editor's window ids: one list, so that no two of the editor's fixed windows are given the same id by
// chance. wx refuses ids of 32767 and above and keeps wxID_LOWEST..wxID_HIGHEST (4999..5999) for its
// standard ids; every id here stays below wxID_LOWEST. Each group starts at a round number of its own.
#pragma once

enum EditorWindowId {
    // 0..99: the main window's commands. A menu item and its tool carry the same id; the command table
    // (app/main_frame_commands.cpp) gives each its text, picture and handler. New Template, Close
    // Template and Show Transfer Log have a handler but no menu item or tool, so no event reaches them
    // (C_VantrelFrame::OnCommand runs them when called directly). No dialog id is taken from this range.
    CMD_NEW_TEMPLATE = 0,
    CMD_OPEN_TEMPLATE = 1,      // "Open Template (&O)"
    CMD_CLOSE_TEMPLATE = 2,
    CMD_SAVE_TEMPLATE = 3,      // "Save Template (&S)"
    CMD_EXPORT_PROFILE = 5,     // "Export Profile (&X)"
    CMD_EXPORT_PROFILE_XML = 6, // "Export Profile XML (&M)"
    CMD_IMPORT_PROFILE = 7,     // "Import Profile (&I)"
    CMD_UNCHECK_ALL = 10,       // "Uncheck All (&U)"
    CMD_MAJOR_ENTRIES = 11,     // "Show Major/All Entries (&N)"
    CMD_ALIAS_NAMES = 12,       // "Display Alias/CLI Names (&A)"
    CMD_UNCHECKED_ITEMS = 13,   // "Show/Hide Unchecked Items (&C)"
    CMD_ABOUT = 15,             // "About (&A)"
    CMD_SHOW_TFTP_LOG = 23,     // the transfer-log window

    // The Setting Directory dialog's buttons.
    DIR_DLG_TFTP_BROWSE_ID = 100, // "Browse" of the hidden transfer-log row
    DIR_DLG_PROFILE_BROWSE_ID,    // "Browse" of the profile directory
    DIR_DLG_OK_ID,                // "OK"
    DIR_DLG_CANCEL_ID,            // "CANCEL"

    // The Save Profile dialog's buttons.
    SAVE_DLG_BROWSE_ID = 110, // "Browse" of the save directory
    SAVE_DLG_YES_ID,          // "YES"
    SAVE_DLG_NO_ID,           // "NO"

    // The main window's toolbar.
    MAIN_TOOLBAR_ID = 1688,
};
