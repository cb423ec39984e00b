// The window's commands by concern, each file registering its own; and what more
// than one command (or a drop, or the start file) does.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class CommandRegistry;
class EditorContext;
class EditorWindow;

void register_file_commands(CommandRegistry& registry);
void register_sample_commands(CommandRegistry& registry);
void register_window_commands(CommandRegistry& registry);
void register_sentence_commands(CommandRegistry& registry);
void register_help_commands(CommandRegistry& registry);

// Opens `path` (absolute) as File > Open does: a voice file is imported, a file of a
// work folder, or the folder itself, loads its set. What opened joins the recent
// files: the voice file, or the work folder. A path that opens nothing says why on the
// status line, unless that has said so already, and the voice shown stays. True when
// a voice is loaded afterwards.
bool open_file(EditorContext& context, EditorWindow& window, const wxString& path);

// Files dropped on sample `target`'s Play button (0: on the window).
void drop_files(EditorContext& context, EditorWindow& window, const wxArrayString& paths, long target);

// The Edit menu's Undo item: "&Undo <what>" with its accelerator; "&Undo" alone
// when there is nothing to undo.
wxString undo_label(const wxString& what);
