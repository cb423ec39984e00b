// The file commands: Open (import of a voice file or an extracted set), Close,
// Save as (export) and Change language ID.
#include "gui/main_frame.h"

#include <functional>
#include <wx/filename.h>
#include <wx/log.h>

#include "gui/choose_language.h"
#include "gui/dialog_service.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/export.h"
#include "voice/header.h"
#include "voice/identify.h"
#include "voice/import.h"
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

const char kImporting[] = wxTRANSLATE("Importing VPM file...");
const char kImportDone[] = wxTRANSLATE("Importing VPM file... Done");
const char kExporting[] = wxTRANSLATE("Exporting VPM file...");
const char kExportDone[] = wxTRANSLATE("Exporting VPM file... Done!");
const char kExportFailed[] = wxTRANSLATE("Exporting VPM file... Failed");
const char kLangIdFailed[] = wxTRANSLATE("Changing language ID... Failed");
const char kExtractAgainCaption[] = wxTRANSLATE("Extract again from voice file");

// The status text that ends an import.
wxString import_status(const Result& r) {
    if (r) return _(kImportDone);
    switch (r.error().kind()) {
        case Failure::CannotOpen: return _("Importing VPM file... Failed (cannot open file for reading)");
        case Failure::Malformed:
            return wxString::Format(_("Importing VPM file... Failed (%s)"), from_utf8(r.error().detail()));
        case Failure::CannotWrite: return _("Importing VPM file... Failed (cannot write file)");
        case Failure::CannotRead: return _("Importing VPM file... Failed (cannot read voice file)");
        case Failure::CannotCreate:
        case Failure::Refused:
        case Failure::NoDevice: break;
    }
    return _("Importing VPM file... Failed (cannot open file for writing)");
}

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

void show_status(wxFrame* frame, const wxString& text) {
    if (!text.empty()) frame->SetStatusText(text, 0);
}
}  // namespace

void Tembrix::OnOpen(wxCommandEvent&) {
    const wxString path = PickFileToOpen(FolderKind::Voice, _(kOpenTitle), _(kOpenWildcard));
    if (!path.empty()) OpenFile(path);
}

bool Tembrix::ImportVoice(const wxString& path) {
    // A work folder that holds changes is the user's work: opening the voice again
    // must not overwrite it. Only File > Extract again does, when asked to.
    if (const Expected<WorkChanges> changes = find_work_changes(path); changes && changes->Any())
        return OpenChangedWork(path, *changes);
    int frozen = 0;
    ImportObserver observer;
    observer.started = [this] { SetStatusText(_(kImporting), 0); };
    observer.beginWrite = [this, &frozen] { Freeze(); ++frozen; };
    observer.endWrite = [this, &frozen] {
        if (frozen > 0) { Thaw(); --frozen; }
    };
    wxString base;
    const Result result = import_voice(path, &base, observer);
    while (frozen > 0) { Thaw(); --frozen; }

    // The last status text stays, whatever the outcome; failures change nothing
    // else, so the views and the sample base path keep showing the previous set.
    SetStatusText(import_status(result), 0);
    if (!result) return false;
    return LoadSampleSet(base);
}

bool Tembrix::OpenChangedWork(const wxString& voicePath, const WorkChanges& changes) {
    const wxString name = voicePath.AfterLast('/');
    if (!changes.headerImageUsable) {
        SetStatusText(wxString::Format(_("Importing VPM file... Failed (its work folder holds changed %s but no "
                                         "usable header image; nothing was overwritten)"),
                                       work_changes_text(changes)),
                      0);
        return false;
    }
    const Expected<wxString> base = sample_base_named_by(voicePath);
    const bool opened = base && LoadSampleSet(*base);
    // One changed file "differs", more "differ" (there is at least one).
    const size_t changed = changes.samples.size() + changes.headerDiffers;
    SetStatusText(wxString::Format(wxPLURAL("Opened the work folder of %s as you left it: %s differs from the voice file",
                                            "Opened the work folder of %s as you left it: %s differ from the voice file",
                                            changed > 1 ? changed : 1),
                                   name, work_changes_text(changes)),
                  0);
    return opened;
}

void Tembrix::OnClose(wxCommandEvent&) { LoadSampleSet(""); }

void Tembrix::OnExtractAgain(wxCommandEvent&) {
    const VoiceSet* set = m_document.Set();
    if (!set || set->OriginalVoicePath().empty()) return;
    const wxString voice = set->OriginalVoicePath();
    const wxString base = set->SampleBase();
    const Expected<WorkChanges> changes = find_work_changes(voice);
    if (!changes) {
        SetStatusText(wxString::Format(_("Not extracted again: %s"), message_of(changes)), 0);
        return;
    }
    if (changes->Any()) {
        const wxString question = wxString::Format(
            _("Extracting %s again overwrites %s with the voice file's own.\n\nUndo takes the samples back. Extract "
              "again?"),
            voice.AfterLast('/'), work_changes_text(*changes, 30));
        if (m_dialogs.Message(this, question, _(kExtractAgainCaption), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) !=
            wxYES)
            return;
    }
    m_document.ExtractAgain().discard();  // the outcome goes to the status line, and stays
    // The header image may be the voice file's again: its language shows anew.
    LoadSampleSet(base);
}

void Tembrix::OnSaveAs(wxCommandEvent&) {
    // The menu item is disabled too; a command sent all the same does nothing.
    const VoiceSet* set = m_document.Set();
    if (!set) return;
    // "<voice>-custom.vpm" beside the work folder: the voice file it came from is not overwritten by a slip.
    const wxFileName proposal(set->CustomVoicePath());
    const wxString target =
        m_dialogs.PickSaveFile(nullptr, _(kSaveTitle), _(kVoiceWildcard), proposal.GetPath(), proposal.GetFullName());
    if (target.empty()) return;
    ReportStateFailure(m_folders.SetFromFile(FolderKind::Voice, target));
    ExportObserver observer;
    observer.started = [this] { SetStatusText(_(kExporting), 0); };
    const Result result = export_voice(*set, target, observer);
    SetStatusText(result ? _(kExportDone) : _(kExportFailed), 0);
    // The status line has room for the outcome only; the log says why.
    if (!result) wxLogError(_("Unable to save the voice file: %s"), message_of(result));
}

void Tembrix::OnChangeLangId(wxCommandEvent&) {
    if (const VoiceSet* set = m_document.Set()) {
        // The voice's own language is selected at first.
        const language_t* current = current_language(set->Language(), set->LangIdLanguage(), set->Header().LangId);
        show_status(this, change_language_of(m_dialogs, m_catalogue, current,
                                             [set](uint8_t langId) { return change_language_id(*set, langId); }));
        // Whatever happened, the views show the header image as it is now.
        LoadSampleSet(set->SampleBase());
        return;
    }
    const wxString voice = PickFileToOpen(FolderKind::Voice, _(kSelectVoiceTitle), _(kVoiceWildcard));
    if (voice.empty()) return;
    show_status(this, change_language_of(m_dialogs, m_catalogue, language_of_voice_file(m_catalogue, voice),
                                         [&voice](uint8_t langId) { return change_language_id(voice, langId); }));
}
