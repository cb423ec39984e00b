// What the main window and every child window share while the editor runs: the
// document (the open voice and its Undo), the catalogue (read-only), the
// configuration store, the recent files and folders, the dialog seam, the player and
// the capture device chosen. Built by the application and handed to the main window;
// child windows take it, never the main window.
#pragma once
#include <memory>
#include <wx/string.h>

#include "config/recent_files.h"
#include "config/recent_folders.h"
#include "edit/voice_document.h"
#include "gui/settings_store.h"

class DialogService;
class EditorWindow;
class Sound;
class language_list_t;
class wxFileConfig;
class wxWindow;

class EditorContext {
public:
    // `catalogue`, `config` (may be null) and `dialogs` outlive the context; `config` is
    // saved to `configPath` (empty: never saved). The recent files and the folders last
    // used are those of the user's state folder ($XDG_STATE_HOME/Tembrix).
    EditorContext(language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
                  DialogService& dialogs);
    ~EditorContext();
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    // The window that shows the document, told of its changes (null: none yet).
    void SetWindow(EditorWindow* window) { m_window = window; }

    VoiceDocument& Document() { return m_document; }
    const VoiceDocument& Document() const { return m_document; }
    const language_list_t& Catalogue() const { return m_catalogue; }
    SettingsStore& Settings() { return m_settings; }
    DialogService& Dialogs() { return m_dialogs; }
    const RecentFiles& Recent() const { return m_recent; }
    RecentFiles& Recent() { return m_recent; }
    RecentFolders& Folders() { return m_folders; }
    // The device the recording window records from; empty is the system's default.
    wxString& CaptureDevice() { return m_captureDevice; }

    // Plays sample `number` (1-based) of the open set asynchronously; a new play cuts
    // off the last.
    void PlaySample(int number);
    void StopSound();
    // The sound the last Play started; null when none did.
    const Sound* CurrentSound() const { return m_sound.get(); }

    // Asks for a file to open, starting in the folder last used for `kind`, and
    // remembers the folder of the file chosen. Empty when cancelled.
    wxString PickFileToOpen(FolderKind kind, const wxString& title, const wxString& wildcard,
                            wxWindow* parent = nullptr);
    // A state folder that cannot be written is said once a run.
    void ReportStateFailure(const Result& result);

private:
    language_list_t& m_catalogue;
    DialogService& m_dialogs;
    EditorWindow* m_window = nullptr;
    VoiceDocument m_document;
    SettingsStore m_settings;
    RecentFiles m_recent;
    RecentFolders m_folders;
    std::unique_ptr<Sound> m_sound;  // the sound the last Play started
    wxString m_captureDevice;
    bool m_stateErrorShown = false;
};
