// The sentence commands: Add (the button beside the sentence box, and Enter in it),
// Delete (its button and the user sentences' context menu) and Play
// (the context menus of both sentence lists).
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui/editor_window.h"
#include "gui/ids.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"

namespace {
void add_typed_sentence(CommandContext& c) {
    wxTextCtrl& box = c.window.SentenceText();
    wxString why;
    if (c.window.UserSentences().AddSentence(box.GetValue(), &why)) {
        box.SetValue("");
        return;
    }
    // The text stays in the box, to be mended.
    if (!why.empty()) c.window.ShowStatus(wxString::Format(_("Sentence not added: %s"), why));
}

// The row of the list whose context menu it was chosen from.
void play_row(CommandContext& c) {
    if (c.target < 0) return;
    if (c.from == kUserSentenceMenu)
        c.window.UserSentences().PlaySentence(c.target);
    else if (c.from == kVpmSentenceMenu)
        c.window.VpmSentences().PlaySentence(c.target);
}
}  // namespace

void register_sentence_commands(CommandRegistry& registry) {
    // TRANSLATORS: a button that adds the typed sentence to the list.
    registry.Add(Command(ID_ADD_SENTENCE, "sentence.add", wxTRANSLATE("Add")).Runs(add_typed_sentence));
    // TRANSLATORS: a menu item that plays the sentence.
    registry.Add(Command(ID_PLAY_SENTENCE, "sentence.play", wxTRANSLATE("Play"))
                     .InContextMenus(kUserSentenceMenu | kVpmSentenceMenu, nullptr, 10)
                     .Runs(play_row));
    // TRANSLATORS: a button (and a menu item) that deletes the selected sentences.
    registry.Add(Command(ID_DELETE_SENTENCE, "sentence.delete", wxTRANSLATE("Delete"))
                     .InContextMenus(kUserSentenceMenu, nullptr, 20)
                     .Runs([](CommandContext& c) { c.window.UserSentences().DeleteSelected(); }));
}
