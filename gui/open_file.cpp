// Opening a file by every route (File > Open, Open recent, the command line), and the
// recent files and folders that the opening keeps.
#include "gui/main_frame.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "gui/dialog_service.h"
#include "voice/voice_set.h"

namespace {
// TRANSLATORS: the caption of a message about an entry of File > Open recent.
const char kRecentCaption[] = wxTRANSLATE("Open recent");
}

bool Tembrix::OpenFile(const wxString& path) {
    const bool folder = wxDirExists(path);
    wxString entry;
    bool opened = false;
    if (!folder && VoiceSet::NamesVoiceFile(path)) {
        entry = path;
        opened = ImportVoice(path);
        // The work folder is the same voice: listed once, as its voice file.
        if (opened) ReportStateFailure(m_recent.Remove(VoiceSet::WorkFolderOf(path)));
    } else {
        // A work folder (as the recent files keep it) or one of its files: the set it
        // names. A path that names none opens nothing, and the loaded set stays.
        const Expected<wxString> base = sample_base_named_by(path);
        if (!base) return false;
        // Listed as its work folder: one entry for the set, whichever of its files was picked.
        entry = wxFileName(*base).GetPath();
        Freeze();
        opened = LoadSampleSet(*base);
        Thaw();
        // A work folder whose voice file is beside it is listed as that voice file,
        // which opens the work as it is: one entry per voice.
        if (opened && !m_document.Set()->OriginalVoicePath().empty()) {
            ReportStateFailure(m_recent.Remove(entry));
            entry = m_document.Set()->OriginalVoicePath();
        }
    }
    // The next dialog starts in the folder of the file picked, or in the folder picked.
    if (opened) NoteOpened(entry, folder ? entry : path);
    return opened;
}

void Tembrix::OpenStartFile(const wxString& path) {
    const wxString before = GetStatusBar()->GetStatusText(0);
    if (OpenFile(path) || GetStatusBar()->GetStatusText(0) != before) return;
    const Expected<VoiceSet> set = VoiceSet::Open(path, m_catalogue);
    const wxString why =
        set ? wxString::Format(_("%s: no language Tembrix knows matches this voice"), path) : message_of(set.error());
    SetStatusText(wxString::Format(_("Nothing opened: %s"), why), 0);
}

wxString Tembrix::PickFileToOpen(FolderKind kind, const wxString& title, const wxString& wildcard,
                                 wxWindow* parent) {
    const wxString path = m_dialogs.PickOpenFile(parent, title, wildcard, m_folders.Get(kind));
    if (!path.empty()) ReportStateFailure(m_folders.SetFromFile(kind, path));
    return path;
}

void Tembrix::OnOpenRecent(wxCommandEvent& event) {
    const int index = event.GetId() - wxID_FILE1;
    if (index < 0 || size_t(index) >= m_recentMenu.GetCount()) return;
    const wxString path = m_recentMenu.GetHistoryFile(size_t(index));
    if (wxFileExists(path) || wxDirExists(path)) {
        OpenFile(path);
        return;
    }
    ReportStateFailure(m_recent.Remove(path));
    ShowRecentFiles();
    m_dialogs.Message(this, wxString::Format(_("\"%s\" no longer exists. It has been removed from the recent files."), path),
                      _(kRecentCaption), wxOK | wxICON_WARNING);
}

void Tembrix::NoteOpened(const wxString& entry, const wxString& path) {
    ReportStateFailure(m_recent.Add(entry));
    ReportStateFailure(m_folders.SetFromFile(FolderKind::Voice, path));
    // The toolkit's own addition also tells the desktop's list of recent files.
    m_recentMenu.AddFileToHistory(entry);
    ShowRecentFiles();
}

void Tembrix::ShowRecentFiles() {
    while (m_recentMenu.GetCount() > 0) m_recentMenu.RemoveFileFromHistory(0);
    const std::vector<wxString>& entries = m_recent.Entries();
    // Oldest first, as each addition goes on top; the base class's addition, as the
    // toolkit's would register every entry with the desktop again.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        m_recentMenu.wxFileHistoryBase::AddFileToHistory(*it);
    GetMenuBar()->Enable(ID_OPEN_RECENT, !entries.empty());
}

void Tembrix::ReportStateFailure(const Result& result) {
    if (result || m_stateErrorShown) return;
    // Said once a run: the next file opened would only say it again.
    m_stateErrorShown = true;
    wxLogError(_("Unable to remember the recent files and folders: %s"), message_of(result));
}
