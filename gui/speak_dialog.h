// The speaking window (Edit > Speak samples...): the engine (an eSpeak NG voice of the
// voice's language, or the user's own command), rate and pitch; which samples; the text
// of the current sample, which the user may correct; Preview speaks and plays one
// without writing it, Speak writes them all as one Undo step, with a progress dialog
// that can be cancelled. The engine and corrected texts are kept in config.ini.
// Modeless; one at a time.
#pragma once
#include <functional>
#include <memory>
#include <cstdint>
#include <vector>
#include <wx/dialog.h>

#include "speech/speak_samples.h"

class EditorContext;
class Sound;
class VoiceDocument;
class wxChoice;
class wxRadioBox;
class wxRadioButton;
class wxSpinCtrl;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
struct language_t;

class SpeakDialog : public wxDialog {
public:
    enum {
        ID_USE_ESPEAK = 2200,
        ID_USE_COMMAND,
        ID_VOICE,
        ID_RATE,
        ID_PITCH,
        ID_COMMAND,
        ID_WHICH,
        ID_SAMPLE,
        ID_TEXT,
        ID_PREVIEW,
        ID_SPEAK,
    };
    // The choices of ID_WHICH, in order.
    enum Which { kSelected, kUnchanged, kAll };

    // Opens on sample `first` of the set open in the context's document, with `selected`
    // selected in its list of samples (what "the selected ones" speaks). `language` is
    // the catalogue's record of the voice's language; a text the user corrects goes
    // through the context's configuration store. The context outlives the window.
    SpeakDialog(wxWindow* parent, EditorContext& context, const language_t& language, long first,
                std::vector<long> selected);
    ~SpeakDialog() override;

    // The engine as the controls set it.
    SpeechEngine GetEngine() const;
    // The current sample: its text is the one shown, Preview speaks it.
    long GetSample() const { return m_shown; }
    void SetSample(long n);
    // The samples selected in the window's list, ascending; and selecting them (which
    // makes them the ones to speak).
    std::vector<long> GetSelected() const;
    void SelectSamples(const std::vector<long>& numbers);
    wxString GetStatus() const;
    // The spoken sample Preview played last (its WAV file); empty before.
    const std::vector<uint8_t>& GetPreview() const { return m_preview; }

    // Preview and Speak, as the buttons run them.
    void Preview();
    void Speak();

private:
    void ShowSample();
    // A corrected text of the sample shown goes into the catalogue and config.ini.
    void KeepText();
    void KeepSettings();
    void UpdateControls();
    void SetStatus(const wxString& text, bool error = false);
    std::vector<long> Chosen() const;

    void OnEngine(wxCommandEvent& event);
    void OnSample(wxCommandEvent& event);
    void ShowSelectedCount();
    wxString Row(long n) const;
    void OnPreview(wxCommandEvent& event);
    void OnSpeak(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCloseButton(wxCommandEvent& event);

    EditorContext& m_context;
    VoiceDocument& m_document;
    const language_t& m_language;
    long m_shown = 0;  // the sample whose text the text box holds
    std::vector<uint8_t> m_preview;
    std::vector<wxString> m_voices;  // what each entry of m_voice names, for eSpeak NG
    std::unique_ptr<Sound> m_sound;

    wxRadioButton* m_useEspeak = nullptr;
    wxRadioButton* m_useCommand = nullptr;
    wxChoice* m_voice = nullptr;
    wxSpinCtrl* m_rate = nullptr;
    wxSpinCtrl* m_pitch = nullptr;
    wxTextCtrl* m_command = nullptr;
    wxRadioBox* m_which = nullptr;
    wxListBox* m_samples = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_status = nullptr;

    wxDECLARE_EVENT_TABLE();
};
