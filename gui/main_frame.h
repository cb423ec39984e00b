// The main window: menus, the Play page of sample buttons, the Edit page of
// lists, and the state of the loaded voice.
#pragma once
#include <array>
#include <memory>
#include <wx/frame.h>

#include "gui/ids.h"

class DialogService;
class Sound;
class SampleList;
class UserSentenceList;
class VPMSentenceList;
class language_list_t;
struct language_t;
class wxButton;
class wxChoice;
class wxFileConfig;
class wxListEvent;
class wxNotebook;
class wxTextCtrl;

class Tembrix : public wxFrame {
public:
    // `config` is the global configuration and `configPath` its config.ini; both
    // go to the user-sentence list. `catalogue` and `dialogs` outlive the frame.
    Tembrix(const language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
            DialogService& dialogs, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
    ~Tembrix() override;

    // Loads the sample set of `base` into every view; true when its voice was identified.
    bool LoadSampleSet(const wxString& base);
    // Loads the sample set an extracted file (sample file or header image) belongs to.
    void OpenExtractedFile(const wxString& path);
    // Close and Save as are enabled exactly while a voice is loaded.
    void UpdateMenus();

    const language_t* GetLanguage() const { return m_language; }
    const language_t* GetLangIdLanguage() const { return m_langIdLanguage; }
    const wxString& GetSampleBase() const { return m_sampleBase; }
    wxButton* GetSampleButton(int index) const { return m_sampleButtons.at(size_t(index)); }
    const Sound* GetSound() const { return m_sound.get(); }
    wxNotebook* GetNotebook() const { return m_notebook; }
    SampleList* GetSampleList() const { return m_sampleList; }
    wxTextCtrl* GetSentenceText() const { return m_sentenceText; }
    UserSentenceList* GetUserSentences() const { return m_userSentences; }
    wxChoice* GetFilterChoice() const { return m_filterChoice; }
    VPMSentenceList* GetVPMSentences() const { return m_vpmSentences; }

private:
    void CreateMenus();
    wxWindow* CreatePlayPage(wxWindow* parent);
    wxWindow* CreateEditPage(wxWindow* parent, wxFileConfig* config, const wxString& configPath);
    void SetSampleButton(int index, const wxString& label, bool enable);
    void RebuildFilterChoice();
    void ImportVoice(const wxString& path);
    void PlaySample(int number);
    void StopSound();

    void OnOpen(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnChangeLangId(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnSampleActivated(wxListEvent& event);

    const language_list_t& m_catalogue;
    DialogService& m_dialogs;

    const language_t* m_language = nullptr;
    const language_t* m_langIdLanguage = nullptr;
    wxString m_sampleBase;
    std::array<wxButton*, kSampleButtons> m_sampleButtons{};
    std::unique_ptr<Sound> m_sound;  // the sound the last sample button started
    wxNotebook* m_notebook = nullptr;
    SampleList* m_sampleList = nullptr;
    wxTextCtrl* m_sentenceText = nullptr;
    UserSentenceList* m_userSentences = nullptr;
    wxChoice* m_filterChoice = nullptr;
    VPMSentenceList* m_vpmSentences = nullptr;

    wxDECLARE_EVENT_TABLE();
};
