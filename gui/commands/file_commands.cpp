// The File menu: Open (import of a voice file or an extracted set), Open recent,
// Close, Save as (export), Extract again and Exit; and the Edit menu's Change
// language ID, which writes into the voice file or the header image.
#include <functional>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/window.h>

#include "gui/choose_language.h"
#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "gui/ids.h"
#include "io/byte_source.h"
#include "lang/language.h"
#include "voice/export.h"
#include "voice/header.h"
#include "voice/identify.h"
#include "voice/lang_id.h"
#include "voice/work_changes.h"

namespace {
// English here, translated where shown (_()): a translation is looked up at run time.
const char kOpenTitle[] = wxTRANSLATE("Open a Voice file or an extracted Wave file");
const char kOpenWildcard[] =
    // TRANSLATORS: file dialog filters: "description|patterns|description|patterns...". Translate the
    // descriptions only; keep every "|" and the patterns as they are.
    wxTRANSLATE("All (*.vpm, *.bin)|*.vpm;*.bin|Voice files (*.vpm)|*.vpm|Wave files (*.wav)|*.wav;*.bin");
// TRANSLATORS: a file dialog filter "description|pattern": translate the description only.
const char kVoiceWildcard[] = wxTRANSLATE("Voice files (*.vpm)|*.vpm");
const char kSaveTitle[] = wxTRANSLATE("Save to...");
const char kSelectVoiceTitle[] = wxTRANSLATE("Select a Voice file");
const char kLangIdCaption[] = wxTRANSLATE("LangID hack...");
const char kLangIdMessage[] = wxTRANSLATE("Please choose a language ID for this voice");

const char kExporting[] = wxTRANSLATE("Exporting VPM file...");
const char kExportDone[] = wxTRANSLATE("Exporting VPM file... Done!");
const char kExportFailed[] = wxTRANSLATE("Exporting VPM file... Failed");
const char kLangIdFailed[] = wxTRANSLATE("Changing language ID... Failed");
const char kExtractAgainCaption[] = wxTRANSLATE("Extract again from voice file");
// TRANSLATORS: the caption of a message about an entry of File > Open recent.
const char kRecentCaption[] = wxTRANSLATE("Open recent");

bool voice_open(const CommandContext& c) { return c.editor.Document().Set() != nullptr; }

// Asks for a language and writes its LangId through `change` (into byte 18 of a voice
// file or header image). The status text of the outcome; empty when the user chose
// none, which changes nothing.
wxString change_language_of(DialogService& dialogs, const language_list_t& catalogue, const language_t* current,
                            const std::function<Result(uint8_t langId)>& change) {
    const language_t* language = choose_language(dialogs, catalogue, _(kLangIdMessage), _(kLangIdCaption), current);
    if (!language) return {};
    const Result r = change(uint8_t(language->LangId & 0xFF));
    if (!r) wxLogError(_("Unable to change the language ID: %s"), message_of(r));
    return r ? wxString::Format(_("Language ID set to %s"), language->Name) : _(kLangIdFailed);
}

// The language a header's ID names: its full match when that has the same ID (several
// entries may share one), else the entry of the ID; null for an ID no entry has.
const language_t* current_language(const language_t* full, const language_t* ofLangId, uint8_t langId) {
    return full && uint8_t(full->LangId & 0xFF) == langId ? full : ofLangId;
}

const language_t* language_of_voice_file(const language_list_t& catalogue, const wxString& voice) {
    const Expected<std::unique_ptr<FileSource>> file = FileSource::Open(voice);
    VoiceHeader header;
    if (!file || !read_header_summary(**file, header)) return nullptr;
    const Identification id = match_voice(catalogue, header);
    return current_language(id.full, id.langId, header.LangId);
}

void show_status(EditorWindow& window, const wxString& text) {
    if (!text.empty()) window.ShowStatus(text);
}

void open_voice(CommandContext& c) {
    const wxString path = c.editor.PickFileToOpen(FolderKind::Voice, _(kOpenTitle), _(kOpenWildcard));
    if (!path.empty()) open_file(c.editor, c.window, path);
}

// An entry of Open recent: `target` is its index, most recent first.
void open_recent(CommandContext& c) {
    const std::vector<wxString>& entries = c.editor.Recent().Entries();
    if (c.target < 0 || size_t(c.target) >= entries.size()) return;
    const wxString path = entries[size_t(c.target)];
    if (wxFileExists(path) || wxDirExists(path)) {
        open_file(c.editor, c.window, path);
        return;
    }
    c.editor.ReportStateFailure(c.editor.Recent().Remove(path));
    c.window.ShowRecentFiles();
    c.editor.Dialogs().Message(c.window.Window(),
                               wxString::Format(_("\"%s\" no longer exists. It has been removed from the recent files."), path),
                               _(kRecentCaption), wxOK | wxICON_WARNING);
}

void extract_again(CommandContext& c) {
    const VoiceSet* set = c.editor.Document().Set();
    const wxString voice = set->OriginalVoicePath();
    const wxString base = set->SampleBase();
    const Expected<WorkChanges> changes = find_work_changes(voice);
    if (!changes) {
        c.window.ShowStatus(wxString::Format(_("Not extracted again: %s"), message_of(changes)));
        return;
    }
    if (changes->Any()) {
        const wxString question = wxString::Format(
            _("Extracting %s again overwrites %s with the voice file's own.\n\nUndo takes the samples back. Extract "
              "again?"),
            voice.AfterLast('/'), work_changes_text(*changes, 30));
        if (c.editor.Dialogs().Message(c.window.Window(), question, _(kExtractAgainCaption),
                                       wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxYES)
            return;
    }
    c.editor.Document().ExtractAgain().discard();  // the outcome goes to the status line, and stays
    // The header image may be the voice file's again: its language shows anew.
    c.window.LoadSampleSet(base);
}

void save_as(CommandContext& c) {
    const VoiceSet* set = c.editor.Document().Set();
    // "<voice>-custom.vpm" beside the work folder: the voice file it came from is not overwritten by a slip.
    const wxFileName proposal(set->CustomVoicePath());
    const wxString target = c.editor.Dialogs().PickSaveFile(nullptr, _(kSaveTitle), _(kVoiceWildcard),
                                                            proposal.GetPath(), proposal.GetFullName());
    if (target.empty()) return;
    c.editor.ReportStateFailure(c.editor.Folders().SetFromFile(FolderKind::Voice, target));
    ExportObserver observer;
    EditorWindow& window = c.window;
    observer.started = [&window] { window.ShowStatus(_(kExporting)); };
    const Result result = export_voice(*set, target, observer);
    c.window.ShowStatus(result ? _(kExportDone) : _(kExportFailed));
    // The status line has room for the outcome only; the log says why.
    if (!result) wxLogError(_("Unable to save the voice file: %s"), message_of(result));
}

void change_lang_id(CommandContext& c) {
    DialogService& dialogs = c.editor.Dialogs();
    const language_list_t& catalogue = c.editor.Catalogue();
    if (const VoiceSet* set = c.editor.Document().Set()) {
        // The voice's own language is selected at first.
        const language_t* current = current_language(set->Language(), set->LangIdLanguage(), set->Header().LangId);
        show_status(c.window, change_language_of(dialogs, catalogue, current, [set](uint8_t langId) {
                        return change_language_id(*set, langId);
                    }));
        // Whatever happened, the views show the header image as it is now.
        c.window.LoadSampleSet(set->SampleBase());
        return;
    }
    const wxString voice = c.editor.PickFileToOpen(FolderKind::Voice, _(kSelectVoiceTitle), _(kVoiceWildcard));
    if (voice.empty()) return;
    show_status(c.window, change_language_of(dialogs, catalogue, language_of_voice_file(catalogue, voice),
                                             [&voice](uint8_t langId) { return change_language_id(voice, langId); }));
}
}  // namespace

void register_file_commands(CommandRegistry& registry) {
    registry.Add(
        Command(ID_OPEN, "file.open", wxTRANSLATE("&Open")).Accel("Ctrl+O").InMenu(MenuPlace::File, 10).Runs(open_voice));
    // Its entries (wxID_FILE1...) run it with their index as the target.
    registry.Add(Command(ID_OPEN_RECENT, "file.open-recent", wxTRANSLATE("Open &recent"))
                     .InMenu(MenuPlace::File, 20)
                     .OpensSubmenu()
                     .EnabledWhen([](const CommandContext& c) { return !c.editor.Recent().Entries().empty(); })
                     .Runs(open_recent));
    registry.Add(Command(ID_CLOSE, "file.close", wxTRANSLATE("&Close"))
                     .Accel("Ctrl+W")
                     .InMenu(MenuPlace::File, 30)
                     .EnabledWhen(voice_open)
                     .Runs([](CommandContext& c) { c.window.LoadSampleSet(""); }));
    registry.Add(Command(ID_SAVE_AS, "file.save-as", wxTRANSLATE("&Save as..."))
                     .Accel("Ctrl+Shift+S")
                     .InMenu(MenuPlace::File, 40)
                     .EnabledWhen(voice_open)
                     .Runs(save_as));
    registry.Add(Command(ID_EXTRACT_AGAIN, "file.extract-again", wxTRANSLATE("&Extract again from voice file..."))
                     .InMenu(MenuPlace::File, 50)
                     .EnabledWhen([](const CommandContext& c) {
                         const VoiceSet* set = c.editor.Document().Set();
                         return set && !set->OriginalVoicePath().empty();
                     })
                     .Runs(extract_again));
    registry.Add(Command(ID_EXIT, "file.exit", wxTRANSLATE("E&xit"))
                     .Accel("Ctrl+Q")
                     .InMenu(MenuPlace::File, 90, true)
                     .Runs([](CommandContext& c) { c.window.Window()->Close(true); }));
    registry.Add(Command(ID_CHANGE_LANGID, "edit.change-language-id", wxTRANSLATE("&Change language ID"))
                     .InMenu(MenuPlace::Edit, 90, true)
                     .Runs(change_lang_id));
}
