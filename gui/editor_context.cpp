/*
 * Holds the editor's shared state and links the document to the window. The document's status and
 * sample-change callbacks reach the window only once SetWindow has given one; until then they do
 * nothing. Playback keeps the last Sound alive until the next play or destruction. File picking
 * remembers the chosen folder for each kind.
 */
#include "gui/editor_context.h"

#include <wx/log.h>
#include <wx/translation.h>

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "config/state_files.h"
#include "gui/dialog_service.h"
#include "gui/editor_window.h"
#include "io/file_names.h"

EditorContext::EditorContext(language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
                             DialogService& dialogs)
    : m_catalogue(catalogue),
      m_dialogs(dialogs),
      m_document({[this](const wxString& text) {
                      if (m_window) m_window->ShowStatus(text);
                  },
                  [this] {
                      if (!m_window) return;
                      m_window->ShowSampleStates();
                      m_window->UpdateMenus();
                  }}),
      m_settings(catalogue, config, configPath),
      m_recent(recent_files_path(user_state_dir())),
      m_folders(recent_folders_path(user_state_dir())) {}

// The sound still playing is stopped before its object goes with the context.
EditorContext::~EditorContext() { StopSound(); }

void EditorContext::PlaySample(int number) {
    // A new click cuts off the sound of the previous one.
    StopSound();
    const VoiceSet* set = m_document.Set();
    if (!set) return;
    std::vector<float> frames;
    auto sound = std::make_unique<Sound>();
    // A sample that cannot be loaded or made into a sound leaves m_sound empty, since StopSound
    // already reset it.
    if (!load_playback(set->SamplePath(number), frames) || !sound->Create(frames)) return;
    // Without a device the button stays silent, as a missing sample does.
    sound->Play(Sound::ASYNC).discard();
    m_sound = std::move(sound);
}

void EditorContext::StopSound() {
    if (!m_sound) return;
    // Stop is called on the class, not the object: playback stops as a whole, then the object is
    // released.
    Sound::Stop();
    m_sound.reset();
}

wxString EditorContext::PickFileToOpen(FolderKind kind, const wxString& title, const wxString& wildcard,
                                       wxWindow* parent) {
    const wxString path = m_dialogs.PickOpenFile(parent, title, wildcard, m_folders.Get(kind));
    // A cancelled dialog remembers nothing; a folder that cannot be stored is reported only once a
    // run.
    if (!path.empty()) ReportStateFailure(m_folders.SetFromFile(kind, path));
    return path;
}

void EditorContext::ReportStateFailure(const Result& result) {
    if (result || m_stateErrorShown) return;
    // Said once a run: the next file opened would only say it again.
    m_stateErrorShown = true;
    wxLogError(_("Unable to remember the recent files and folders: %s"), message_of(result));
}
