// The sample commands (the Edit menu's act on the current sample, the context menu
// of a Play button or a sample row on its own): Play, Replace, Revert; Undo, Check
// voice, and files dropped on the window. Each change of sample files goes through
// the document.
#include <wx/control.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/window.h>

#include "convert/replace_sample.h"
#include "edit/dropped_files.h"
#include "edit/edit_texts.h"
#include "gui/check_window.h"
#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "gui/ids.h"

namespace {
const char kReplaceTitle[] = wxTRANSLATE("Replace sample %03ld with...");
// What libsndfile reads.
// TRANSLATORS: a file dialog's filter: translate only the two names before "(", keep the rest as it is
const char kAudioWildcard[] = wxTRANSLATE(
    "Audio files (*.wav, *.aiff, *.flac, *.ogg, *.opus, *.mp3)|"
    "*.wav;*.aif;*.aiff;*.aifc;*.flac;*.ogg;*.oga;*.opus;*.mp3|All files (*)|*");
const char kDropCaption[] = wxTRANSLATE("Dropped files");

// The command's sample is one of the open set.
bool has_sample(const CommandContext& c) {
    const VoiceSet* set = c.editor.Document().Set();
    return set && c.target >= 1 && c.target <= set->SampleCount();
}

// Only a sample that differs from the voice file has something to take back.
bool can_revert(const CommandContext& c) {
    const VoiceDocument& document = c.editor.Document();
    return has_sample(c) && document.IsSampleChanged(c.target) && document.CanRevert();
}

void replace_from_dialog(CommandContext& c) {
    const wxString path =
        c.editor.PickFileToOpen(FolderKind::Audio, wxString::Format(wxGetTranslation(kReplaceTitle), c.target),
                                wxGetTranslation(kAudioWildcard), c.window.Window());
    if (!path.empty()) c.editor.Document().ReplaceSampleFromFile(c.target, path).discard();  // reported in the status line
}

void undo(CommandContext& c) {
    // Ctrl+Z in a text box is the box's own: the menu's accelerator comes first in GTK.
    if (auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus())) {
        if (text->CanUndo()) text->Undo();
        return;
    }
    c.editor.Document().UndoSampleChange().discard();  // reported in the status line
}

void open_check_window(CommandContext& c) {
    CheckWindow*& check = c.window.Children().check;
    if (!check) check = new CheckWindow(c.window.Window(), c.editor);
    check->ShowVoice();
    check->Show();
    check->Raise();
}
}  // namespace

void register_sample_commands(CommandRegistry& registry) {
    // TRANSLATORS: a sample's context menu: play it
    registry.Add(Command(ID_PLAY_SAMPLE, "sample.play", wxTRANSLATE("Play"))
                     .InContextMenus(kSampleMenu, nullptr, 15)
                     .EnabledWhen(has_sample)
                     .Runs([](CommandContext& c) { c.editor.PlaySample(int(c.target)); }));
    registry.Add(Command(ID_UNDO, "edit.undo", wxTRANSLATE("&Undo"))
                     .Accel("Ctrl+Z")
                     .InMenu(MenuPlace::Edit, 10)
                     .EnabledWhen([](const CommandContext& c) { return c.editor.Document().CanUndo(); })
                     .LabelFrom([](const CommandContext& c) { return undo_label(c.editor.Document().UndoLabel()); })
                     .HelpFrom([](const CommandContext& c) { return c.editor.Document().UndoLabel(); })
                     .Runs(undo));
    registry.Add(Command(ID_REPLACE_SAMPLE, "sample.replace", wxTRANSLATE("&Replace sample..."))
                     .Accel("Ctrl+R")
                     .InMenu(MenuPlace::Edit, 20, true)
                     // TRANSLATORS: a sample's context menu: replace it with an audio file
                     .InContextMenus(kSampleMenu, wxTRANSLATE("Replace..."), 20)
                     .EnabledWhen(has_sample)
                     .Runs(replace_from_dialog));
    registry.Add(Command(ID_REVERT_SAMPLE, "sample.revert", wxTRANSLATE("Re&vert sample"))
                     .InMenu(MenuPlace::Edit, 30)
                     .InContextMenus(kSampleMenu, wxTRANSLATE("Revert to original"), 30)
                     .EnabledWhen(can_revert)
                     .Runs([](CommandContext& c) {
                         c.editor.Document().RevertSample(c.target).discard();  // the status line reports the outcome
                     }));
    registry.Add(Command(ID_CHECK_VOICE, "edit.check-voice", wxTRANSLATE("Chec&k voice..."))
                     .Accel("Ctrl+K")
                     .InMenu(MenuPlace::Edit, 40)
                     .EnabledWhen([](const CommandContext& c) { return c.editor.Document().Set() != nullptr; })
                     .Runs(open_check_window));
}

wxString undo_label(const wxString& what) {
    // A dropped file's name may hold an "&": text, not a mnemonic.
    // TRANSLATORS: the Edit menu's Undo, naming the step it takes back ("Drop of take.wav")
    return (what.empty() ? _("&Undo") : wxString::Format(_("&Undo %s"), wxControl::EscapeMnemonics(what))) +
           "\tCtrl+Z";
}

void drop_files(EditorContext& context, EditorWindow& window, const wxArrayString& paths, long target) {
    VoiceDocument& document = context.Document();
    const DropPlan plan = plan_drop(paths, target, document.Set());
    if (!plan.open.empty()) {
        open_file(context, window, plan.open);  // as File > Open does, so it joins the recent files too
        return;
    }

    std::vector<long> numbers;
    for (const DroppedSample& d : plan.replace) numbers.push_back(d.number);
    std::vector<DroppedReplace> replaced;
    std::vector<SkippedFile> skipped = plan.skipped;
    // TRANSLATORS: the step Edit > Undo takes back: a file's name, or how many files (always more than one)
    const wxString label = paths.size() == 1 ? wxString::Format(_("Drop of %s"), wxFileNameFromPath(paths[0]))
                                             : wxString::Format(_("Drop of %zu files"), paths.size());
    Result outcome;
    if (!numbers.empty())
        outcome = document.ChangeSamples(numbers, label, [&](const VoiceSet& set) {
            for (const DroppedSample& d : plan.replace) {
                ReplaceReport report;
                const Result r = replace_sample(set, d.number, d.path, ConvertOptions(), &report);
                if (r)
                    replaced.push_back({d.path, report});
                else
                    skipped.push_back({d.path, failure_reason(r)});
            }
            return Result();
        });

    if (!outcome) {
        window.ShowStatus(wxString::Format(_("Dropped files not used: %s"), message_of(outcome)));
    } else if (paths.size() == 1) {
        // One file: the status line says it all.
        // TRANSLATORS: a file's name, then why
        window.ShowStatus(replaced.empty() ? wxString::Format(_("%s not used: %s"), wxFileNameFromPath(skipped.at(0).path),
                                                              skipped.at(0).why)
                                           : replace_status(replaced.front().report));
    } else {
        window.ShowStatus(wxString::Format(_("%zu of %zu dropped files replaced samples"), replaced.size(), paths.size()));
        context.Dialogs().Message(window.Window(), drop_summary(replaced, skipped), wxGetTranslation(kDropCaption),
                                  wxOK | wxICON_INFORMATION);
    }
}
