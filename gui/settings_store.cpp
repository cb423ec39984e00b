#include "gui/settings_store.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "config/config_store.h"
#include "config/configuration.h"
#include "lang/language.h"
#include "speech/speech_settings.h"

SettingsStore::SettingsStore(language_list_t& catalogue, wxFileConfig* config, const wxString& path)
    : m_catalogue(catalogue), m_config(config) {
    if (m_config && !path.empty()) m_store = std::make_unique<ConfigStore>(*m_config, path);
}

SettingsStore::~SettingsStore() {
    Save();
    // config.ini is written by this store alone: the configuration must not write a
    // file of its own when it goes.
    if (m_config) m_config->DisableAutoSave();
}

wxString SettingsStore::Path() const { return m_store ? m_store->Path() : wxString(); }

void SettingsStore::Save() {
    // The store replaces config.ini only with a complete file; a failure leaves the
    // old one as it was, and the changes stay here for the next save.
    if (!m_store) return;
    const Result r = m_store->Save();
    if (!r) wxLogError(_("Unable to save the user sentences: %s"), message_of(r));
}

SpeechEngine SettingsStore::SpeechSettings(const language_t& language) const {
    std::string saved;
    // A file that is not there yet, or not readable, gives the defaults.
    if (m_store) read_config_text(m_store->Path(), saved).discard();
    return read_speech_settings(language, saved, m_config);
}

void SettingsStore::SetSpeechSettings(const language_t& language, const SpeechEngine& engine) {
    if (!m_config) return;
    const SpeechEngine stored = SpeechSettings(language);
    if (engine.espeak.voice == stored.espeak.voice && engine.espeak.rate == stored.espeak.rate &&
        engine.espeak.pitch == stored.espeak.pitch && engine.command == stored.command)
        return;
    write_speech_settings(*m_config, language, engine);
    Save();
}

void SettingsStore::SetSampleText(const language_t& language, long n, const wxString& text) {
    language_t* record = m_catalogue.find(language.key);
    if (!record || n < 1 || n > record->SampleCount) return;
    if (m_config) {
        set_sample_text(*m_config, *record, n, text);
        Save();
    } else {
        record->sample_texts.set(size_t(n - 1), text);  // for this run only
    }
}
