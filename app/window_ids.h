// The editor's window ids: one list, so that no two of the editor's fixed windows are given the same id by
// chance. wx refuses ids of 32767 and above and keeps wxID_LOWEST..wxID_HIGHEST (4999..5999) for its
// standard ids; every id here stays below wxID_LOWEST. Each group starts at a round number of its own.
#pragma once

enum EditorWindowId {
    // 0..99 belong to the main window's commands (`CommandId` in app/main_frame.h), which its menus,
    // tools and dispatchers share; no dialog id is taken from that range.

    // The Setting Directory dialog's buttons.
    DIR_DLG_TFTP_BROWSE_ID = 100, // "Browse" of the hidden transfer-log row
    DIR_DLG_PROFILE_BROWSE_ID,    // "Browse" of the profile directory
    DIR_DLG_OK_ID,                // "OK"
    DIR_DLG_CANCEL_ID,            // "CANCEL"

    // The Save Profile dialog's buttons.
    SAVE_DLG_BROWSE_ID = 110, // "Browse" of the save directory
    SAVE_DLG_YES_ID,          // "YES"
    SAVE_DLG_NO_ID,           // "NO"
};
