// The main window: the layout (the Play page of sample buttons, the Edit page of
// lists, the info bar) and the views of the voice. What it shows and what its commands
// act on is the editor context's; the commands themselves are the registry's.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include "gui/command_registry.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "gui/ids.h"

class SampleList;
class UserSentenceList;
class VPMSentenceList;
class wxButton;
class wxChoice;
class wxContextMenuEvent;
class wxBookCtrlEvent;
class wxKeyEvent;
class wxListEvent;
class wxMenuEvent;
class wxNotebook;
class wxInfoBar;
class wxTextCtrl;

class Tembrix : public wxFrame, public EditorWindow {
public:
    // The window shows the document of `context`, which it keeps while it lives.
    explicit Tembrix(std::unique_ptr<EditorContext> context, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    ~Tembrix() override;

    EditorContext& Context() { return *m_context; }
    const CommandRegistry& Commands() const { return m_commands; }

    // EditorWindow. LoadSampleSet: a voice the catalogue does not know is not opened
    // (every view shows none); the info bar says why.
    wxWindow* Window() override { return this; }
    void ShowStatus(const wxString& text) override { SetStatusText(text, 0); }
    wxString StatusText() const override;
    bool LoadSampleSet(const wxString& base) override;
    // The selected row of the sample list while the Edit page shows, else the last
    // Play button used; 0 for none.
    long GetCurrentSample() const override;
    std::vector<long> SelectedSamples() const override;
    void ShowRecentFiles(const wxString& opened = wxString()) override;
    // The menu items' state, from each command's own.
    void UpdateMenus() override;
    void ShowSampleStates() override;
    wxTextCtrl& SentenceText() override { return *m_sentenceText; }
    UserSentenceList& UserSentences() override { return *m_userSentences; }
    VPMSentenceList& VpmSentences() override { return *m_vpmSentences; }
    ChildWindows& Children() override { return m_children; }

    // The bar above the pages that says why a voice the catalogue does not know was
    // not opened; shown while such a voice is the last one loaded.
    wxInfoBar* GetInfoBar() const { return m_infoBar; }
    // What the info bar says; empty while it is hidden.
    const wxString& GetInfoText() const { return m_infoText; }
    // Sizes the window to the layout's own size, or to `workArea` where that is
    // smaller (the Play page then scrolls), and moves it inside the area.
    void FitInto(const wxRect& workArea);

    // The voice shown, its Undo history, and the changes of its samples.
    VoiceDocument& GetDocument() { return m_context->Document(); }
    const VoiceDocument& GetDocument() const { return m_context->Document(); }
    const Sound* GetSound() const { return m_context->CurrentSound(); }
    wxButton* GetSampleButton(int index) const { return m_sampleButtons.at(size_t(index)); }
    wxNotebook* GetNotebook() const { return m_notebook; }
    SampleList* GetSampleList() const { return m_sampleList; }
    wxTextCtrl* GetSentenceText() const { return m_sentenceText; }
    UserSentenceList* GetUserSentences() const { return m_userSentences; }
    wxChoice* GetFilterChoice() const { return m_filterChoice; }
    VPMSentenceList* GetVPMSentences() const { return m_vpmSentences; }
    // What "Open recent" lists, most recent first.
    const wxFileHistory& GetRecentFiles() const { return m_recentMenu; }
    CheckWindow* GetCheckWindow() const { return m_children.check; }
    // The recording and speaking windows open; null when none is.
    RecordDialog* GetRecordDialog() const { return m_children.record.Get(); }
    SpeakDialog* GetSpeakDialog() const { return m_children.speak.Get(); }

private:
    wxWindow* CreatePlayPage(wxWindow* parent);
    wxWindow* CreateEditPage(wxWindow* parent);
    void SetSampleButton(int index, const wxString& label, bool enable);
    // Shows `set` (none: empties every view); true when one is shown.
    bool ShowVoiceSet(std::optional<VoiceSet> set);
    // Says in the info bar why `set` (none: hides the bar) is not opened (unknown_voice.cpp).
    void ShowUnknownVoice(std::optional<VoiceSet> set);
    void OnOpenUnknownAs(wxCommandEvent& event);
    void RebuildFilterChoice();
    long SampleCount() const;

    // Runs command `id` on `target`, chosen from `from`.
    void RunCommand(int id, long target, ContextMenu from = kNoContextMenu);
    // Shows context menu `which` for `target` and runs the command chosen.
    void ShowContextMenu(ContextMenu which, long target);
    // Shift+F10 and the Menu key: the context menu of the sample `focus` shows (a Play
    // button or the sample list's row); false when it shows none.
    bool ShowContextMenuOf(wxWindow* focus);

    void OnCommand(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnSentenceEnter(wxCommandEvent& event);
    void OnUserSentenceRightClick(wxListEvent& event);
    void OnVPMSentenceRightClick(wxListEvent& event);
    void OnSampleActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSampleRightClick(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);

    std::unique_ptr<EditorContext> m_context;
    CommandRegistry m_commands;
    ChildWindows m_children;
    std::array<wxButton*, kSampleButtons> m_sampleButtons{};
    wxSize m_naturalSize;              // what the layout asks for, the Play page unscrolled
    long m_lastButton = 0;             // the last Play button used (1-based), 0 for none
    wxNotebook* m_notebook = nullptr;
    SampleList* m_sampleList = nullptr;
    wxTextCtrl* m_sentenceText = nullptr;
    UserSentenceList* m_userSentences = nullptr;
    wxChoice* m_filterChoice = nullptr;
    VPMSentenceList* m_vpmSentences = nullptr;
    wxInfoBar* m_infoBar = nullptr;
    std::optional<VoiceSet> m_unknownSet;  // the voice the info bar speaks of
    wxString m_infoText;
    wxFileHistory m_recentMenu;       // the menu of the recent files

    wxDECLARE_EVENT_TABLE();
};
