// The configuration store: the editor's configuration (the user sentences, the speech
// settings, the corrected sample texts) and the one place config.ini is saved from.
// The catalogue is changed only here, when the user corrects a sample's text.
#pragma once
#include <memory>
#include <wx/string.h>

#include "io/result.h"
#include "speech/speak_samples.h"

class ConfigStore;
class language_list_t;
class wxFileConfig;
struct language_t;

class SettingsStore {
public:
    // `config` (may be null: nothing is kept) outlives the store; it is saved into
    // `path` with the merging save (empty: config.ini could not be read at start-up,
    // and nothing is saved into it).
    SettingsStore(language_list_t& catalogue, wxFileConfig* config, const wxString& path);
    // What is left unsaved is saved.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    wxFileConfig* Config() const { return m_config; }
    // config.ini; empty when nothing is saved.
    wxString Path() const;
    // Saves the configuration now, keeping what other editors saved meanwhile; a
    // failure is reported, and the changes stay for the next save.
    void Save();

    // The engine the user chose for `language`, from config.ini and this editor's changes.
    SpeechEngine SpeechSettings(const language_t& language) const;
    // Keeps `engine` for `language` when it differs from what is kept.
    void SetSpeechSettings(const language_t& language, const SpeechEngine& engine);
    // Sample n's text of `language` becomes `text`: shown and spoken from now on, and
    // kept in config.ini (for this run only without a configuration).
    void SetSampleText(const language_t& language, long n, const wxString& text);

private:
    language_list_t& m_catalogue;
    wxFileConfig* m_config;
    std::unique_ptr<ConfigStore> m_store;  // saves m_config into config.ini
};
