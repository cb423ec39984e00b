// Command and window ids of the main window.
#pragma once

enum {
    ID_OPEN = 1000,
    ID_CLOSE = 1001,
    ID_SAVE_AS = 1002,
    ID_EXIT = 1003,
    ID_CHANGE_LANGID = 1004,
    ID_ABOUT = 1005,
    ID_ADD_SENTENCE = 1006,
    ID_FILTER = 1007,
    ID_SAMPLE_LIST = 1008,
    ID_OPEN_RECENT = 1009,  // the File menu's "Open recent" submenu
};

// The entries of "Open recent" take the toolkit's ids wxID_FILE1 to wxID_FILE9.

// The Play page: one button per sample number; button n has window id n.
constexpr int kSampleButtons = 135;
constexpr int kSampleColumns = 6;
