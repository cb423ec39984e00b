// The "User sentences" list of the Edit page: the user's own sentences of the
// loaded voice's language, kept in the global configuration. A thin view over
// UserSentences; the configuration store saves config.ini after every change.
#pragma once
#include <optional>
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

#include <memory>

#include "sentences/user_sentences.h"

#include "voice/voice_set.h"

class SettingsStore;
class VoiceSet;
class wxFileConfig;

class UserSentenceList : public wxListCtrl {
public:
    // The sentences are those of `store`'s configuration (none without one); the store
    // outlives the list.
    UserSentenceList(wxWindow* parent, wxWindowID id, SettingsStore& store);

    // Shows the sentences of `set`'s language; null empties the list.
    void SetVoice(const VoiceSet* set);
    // Checks, normalises and stores `text`; false (nothing stored) when refused
    // or when no voice is loaded.
    // `why` (may be null) receives why a text was refused.
    bool AddSentence(const wxString& text, wxString* why = nullptr);
    void PlaySentence(long row);
    // Deletes the selected rows; the rest are renumbered from 1.
    void DeleteSelected();

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void ShowCount(long count);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnItemActivated(wxListEvent& event);

    SettingsStore& m_store;
    wxFileConfig* m_config;
    std::optional<VoiceSet> m_set;  // the set shown, whose samples play
    UserSentences m_sentences;

    wxDECLARE_EVENT_TABLE();
};
