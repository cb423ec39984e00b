// Command and window ids of the main window.
#pragma once

// The controls of the main window.
enum {
    ID_FILTER = 1007,
    ID_SAMPLE_LIST = 1008,
    ID_SENTENCE_TEXT = 1011,      // the box where a user sentence is typed
    ID_USER_SENTENCES = 1013,
    ID_VPM_SENTENCES = 1014,
    ID_OPEN_UNKNOWN_AS = 1107,    // the info bar's button for a voice the catalogue does not know
};

// The commands (gui/commands/) that other code names: menu items, context-menu items
// and the buttons that run one. The registry refuses an id given twice; a command
// registered without an id gets one from CommandRegistry::kFirstGivenId (1200) on.
enum {
    ID_OPEN = 1000,
    ID_CLOSE = 1001,
    ID_SAVE_AS = 1002,
    ID_EXIT = 1003,
    ID_CHANGE_LANGID = 1004,
    ID_ABOUT = 1005,
    ID_ADD_SENTENCE = 1006,       // the Add button beside the sentence box
    ID_OPEN_RECENT = 1009,        // the File menu's "Open recent" submenu
    ID_EXTRACT_AGAIN = 1010,
    ID_DELETE_SENTENCE = 1012,    // the Delete button beside the sentence box
    // Sample commands: the Edit menu's act on the current sample, a context menu's on its own.
    ID_PLAY_SAMPLE = 1100,
    ID_REPLACE_SAMPLE = 1101,
    ID_REVERT_SAMPLE = 1102,
    ID_UNDO = 1103,
    ID_CHECK_VOICE = 1104,
    ID_RECORD_SAMPLES = 1105,
    ID_SPEAK_SAMPLES = 1106,
    ID_PLAY_SENTENCE = 1108,      // the sentence lists' context menus
};

// The entries of "Open recent" take the toolkit's ids wxID_FILE1 to wxID_FILE9.

// The Play page: one button per sample number; button n has window id n.
constexpr int kSampleButtons = 135;
constexpr int kSampleColumns = 6;
