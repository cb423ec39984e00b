// Opening a file by every route (File > Open, Open recent, a drop, the command line),
// and the recent files and folders that the opening keeps.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/window.h>

#include "gui/commands/commands.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "voice/import.h"
#include "voice/voice_set.h"
#include "voice/work_changes.h"

namespace {
const char kImporting[] = wxTRANSLATE("Importing VPM file...");
const char kImportDone[] = wxTRANSLATE("Importing VPM file... Done");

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

// Opens the work folder of `voicePath` as it is, since it holds `changes`.
bool open_changed_work(EditorWindow& window, const wxString& voicePath, const WorkChanges& changes) {
    const wxString name = voicePath.AfterLast('/');
    if (!changes.headerImageUsable) {
        window.ShowStatus(wxString::Format(_("Importing VPM file... Failed (its work folder holds changed %s but no "
                                             "usable header image; nothing was overwritten)"),
                                           work_changes_text(changes)));
        return false;
    }
    const Expected<wxString> base = sample_base_named_by(voicePath);
    const bool opened = base && window.LoadSampleSet(*base);
    // One changed file "differs", more "differ" (there is at least one).
    const size_t changed = changes.samples.size() + changes.headerDiffers;
    window.ShowStatus(wxString::Format(wxPLURAL("Opened the work folder of %s as you left it: %s differs from the voice file",
                                                "Opened the work folder of %s as you left it: %s differ from the voice file",
                                                changed > 1 ? changed : 1),
                                       name, work_changes_text(changes)));
    return opened;
}

bool import_voice(EditorWindow& window, const wxString& path) {
    // A work folder that holds changes is the user's work: opening the voice again
    // must not overwrite it. Only File > Extract again does, when asked to.
    if (const Expected<WorkChanges> changes = find_work_changes(path); changes && changes->Any())
        return open_changed_work(window, path, *changes);
    wxWindow* frame = window.Window();
    int frozen = 0;
    ImportObserver observer;
    observer.started = [&window] { window.ShowStatus(_(kImporting)); };
    observer.beginWrite = [frame, &frozen] { frame->Freeze(); ++frozen; };
    observer.endWrite = [frame, &frozen] {
        if (frozen > 0) { frame->Thaw(); --frozen; }
    };
    wxString base;
    const Result result = import_voice(path, &base, observer);
    while (frozen > 0) { frame->Thaw(); --frozen; }

    // The last status text stays, whatever the outcome; failures change nothing
    // else, so the views and the sample base path keep showing the previous set.
    window.ShowStatus(import_status(result));
    if (!result) return false;
    return window.LoadSampleSet(base);
}

// `entry` joins the recent files; the folder of `path` is the one last used for voices.
void note_opened(EditorContext& context, EditorWindow& window, const wxString& entry, const wxString& path) {
    context.ReportStateFailure(context.Recent().Add(entry));
    context.ReportStateFailure(context.Folders().SetFromFile(FolderKind::Voice, path));
    window.ShowRecentFiles(entry);
}
}  // namespace

bool open_file(EditorContext& context, EditorWindow& window, const wxString& path) {
    const wxString before = window.StatusText();
    const bool folder = wxDirExists(path);
    wxString entry;
    bool opened = false;
    if (!folder && VoiceSet::NamesVoiceFile(path)) {
        entry = path;
        opened = import_voice(window, path);
        // The work folder is the same voice: listed once, as its voice file.
        if (opened) context.ReportStateFailure(context.Recent().Remove(VoiceSet::WorkFolderOf(path)));
    } else if (const Expected<wxString> base = sample_base_named_by(path)) {
        // A work folder (as the recent files keep it) or one of its files: the set it names.
        // Listed as its work folder: one entry for the set, whichever of its files was picked.
        entry = wxFileName(*base).GetPath();
        window.Window()->Freeze();
        opened = window.LoadSampleSet(*base);
        window.Window()->Thaw();
        // A work folder whose voice file is beside it is listed as that voice file,
        // which opens the work as it is: one entry per voice.
        const VoiceSet* set = context.Document().Set();
        if (opened && !set->OriginalVoicePath().empty()) {
            context.ReportStateFailure(context.Recent().Remove(entry));
            entry = set->OriginalVoicePath();
        }
    }
    // The next dialog starts in the folder of the file picked, or in the folder picked.
    if (opened) {
        note_opened(context, window, entry, folder ? entry : path);
        return true;
    }
    // A path that names no set, or a set that cannot be read, opens nothing: the voice
    // shown stays, and the status line says why unless the opening said so already (an
    // import always tells its outcome).
    if (entry == path || window.StatusText() != before) return false;
    const Expected<VoiceSet> set = VoiceSet::Open(path, context.Catalogue());
    const wxString why =
        set ? wxString::Format(_("%s: no language Tembrix knows matches this voice"), path) : message_of(set.error());
    window.ShowStatus(wxString::Format(_("Nothing opened: %s"), why));
    return false;
}
