// The "User sentences" list of the Edit page: the user's own sentences of the
// loaded voice's language, kept in the global configuration. A thin view over
// UserSentences; config.ini is saved after every change and when the list goes,
// keeping what another running editor saved into it. A failed save is reported.
#pragma once
#include <optional>
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

#include <memory>

#include "sentences/user_sentences.h"

#include "voice/voice_set.h"

class ConfigStore;
class VoiceSet;
class wxFileConfig;

class UserSentenceList : public wxListCtrl {
public:
    // `config` (may be null) is the global configuration, saved to `configPath`.
    UserSentenceList(wxWindow* parent, wxWindowID id, wxFileConfig* config, const wxString& configPath);
    ~UserSentenceList() override;

    // Shows the sentences of `set`'s language; null empties the list.
    void SetVoice(const VoiceSet* set);
    // Checks, normalises and stores `text`; false (nothing stored) when refused
    // or when no voice is loaded.
    // `why` (may be null) receives why a text was refused.
    bool AddSentence(const wxString& text, wxString* why = nullptr);
    void PlaySentence(long row);
    // Deletes the selected rows; the rest are renumbered from 1.
    void DeleteSelected();
    // The global configuration it saves (may be null) and its config.ini (empty when
    // nothing is saved); SaveConfig saves it now, keeping what others saved meanwhile.
    wxFileConfig* GetConfig() const { return m_config; }
    wxString GetConfigPath() const;
    void SaveConfig() { Save(); }

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void ShowCount(long count);
    void Save();
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnItemActivated(wxListEvent& event);

    wxFileConfig* m_config;
    std::unique_ptr<ConfigStore> m_store;  // saves m_config into config.ini
    std::optional<VoiceSet> m_set;  // the set shown, whose samples play
    UserSentences m_sentences;

    wxDECLARE_EVENT_TABLE();
};
