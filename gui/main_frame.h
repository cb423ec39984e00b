// The main window: menus, the Play page of sample buttons, the Edit page of
// lists; it owns the document of the loaded voice and shows it.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "config/recent_files.h"
#include "config/recent_folders.h"
#include "edit/voice_document.h"
#include "gui/ids.h"
#include "io/result.h"

class CheckWindow;
struct AudioFrames;
class DialogService;
class RecordDialog;
class SpeakDialog;
struct SpeechStore;
class Sound;
class SampleList;
class UserSentenceList;
class VPMSentenceList;
class language_list_t;
class wxArrayString;
class wxButton;
class wxChoice;
class wxFileConfig;
class wxContextMenuEvent;
class wxBookCtrlEvent;
class wxKeyEvent;
class wxListEvent;
class wxMenuEvent;
class wxNotebook;
class wxInfoBar;
class wxTextCtrl;

// The Edit menu's Undo item: "&Undo <what>" with its accelerator; "&Undo" alone
// when there is nothing to undo.
wxString undo_label(const wxString& what);

class Tembrix : public wxFrame {
public:
    // `config` is the global configuration and `configPath` its config.ini; both
    // go to the user-sentence list. `catalogue` and `dialogs` outlive the frame.
    // The recent files and the folders last used are those of the user's state
    // folder ($XDG_STATE_HOME/Tembrix).
    Tembrix(const language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
            DialogService& dialogs, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
    ~Tembrix() override;

    // Loads the sample set of `base` into every view; true when its voice was identified
    // (a voice the catalogue does not know is not opened: every view shows none).
    bool LoadSampleSet(const wxString& base);
    // The bar above the pages that says why a voice the catalogue does not know was
    // not opened; shown while such a voice is the last one loaded.
    wxInfoBar* GetInfoBar() const { return m_infoBar; }
    // What the info bar says; empty while it is hidden.
    const wxString& GetInfoText() const { return m_infoText; }
    // Opens `path` (absolute) as File > Open does: a voice file is imported, a file of a
    // work folder, or the folder itself, loads its set. Failures show as Open shows them.
    // What opened joins the recent files: the voice file, or the work folder. True when
    // a voice is loaded afterwards.
    bool OpenFile(const wxString& path);
    // Opens the file the program was started with, as OpenFile does; when that opens
    // nothing and says nothing (a folder without a voice, a name that is no file of a
    // voice), the status line says why in place of the start-up text.
    void OpenStartFile(const wxString& path);
    // Asks for a file to open, starting in the folder last used for `kind`, and
    // remembers the folder of the file chosen. Empty when cancelled.
    wxString PickFileToOpen(FolderKind kind, const wxString& title, const wxString& wildcard,
                            wxWindow* parent = nullptr);
    // Sizes the window to the layout's own size, or to `workArea` where that is
    // smaller (the Play page then scrolls), and moves it inside the area.
    void FitInto(const wxRect& workArea);
    // The menu items' state: Close, Save as and the sample commands need a voice,
    // Revert its original voice file, Undo a step of this set.
    void UpdateMenus();

    // Files dropped on sample `target`'s Play button (0: on the window).
    void DropFiles(const wxArrayString& paths, long target);
    // Plays sample `number` (1-based) asynchronously; a new play cuts off the last.
    void PlaySample(int number);
    // The sample the Edit menu's commands act on: the selected row of the sample
    // list while the Edit page shows, else the last Play button used; 0 for none.
    long GetCurrentSample() const;
    CheckWindow* GetCheckWindow() const { return m_checkWindow; }

    // The voice shown, its Undo history, and the changes of its samples.
    VoiceDocument& GetDocument() { return m_document; }
    const VoiceDocument& GetDocument() const { return m_document; }
    wxButton* GetSampleButton(int index) const { return m_sampleButtons.at(size_t(index)); }
    const Sound* GetSound() const { return m_sound.get(); }
    wxNotebook* GetNotebook() const { return m_notebook; }
    SampleList* GetSampleList() const { return m_sampleList; }
    wxTextCtrl* GetSentenceText() const { return m_sentenceText; }
    UserSentenceList* GetUserSentences() const { return m_userSentences; }
    wxChoice* GetFilterChoice() const { return m_filterChoice; }
    VPMSentenceList* GetVPMSentences() const { return m_vpmSentences; }
    // What "Open recent" lists, most recent first.
    const wxFileHistory& GetRecentFiles() const { return m_recentMenu; }

    // The recording window (Edit > Record samples...): opens it, or raises the one open.
    RecordDialog* OpenRecordDialog();
    RecordDialog* GetRecordDialog() const;
    // The speaking window (Edit > Speak samples...): opens it, or raises the one open;
    // null without a voice of a known language.
    SpeakDialog* OpenSpeakDialog();
    SpeakDialog* GetSpeakDialog() const;
    // Where speech settings and corrected sample texts are kept.
    SpeechStore GetSpeechStore() const;
    // What the recording window's Speak says for a sample: its text with those settings.
    std::function<Result(long, AudioFrames&)> RecordingSpeaker();

private:
    void CreateMenus();
    wxWindow* CreatePlayPage(wxWindow* parent);
    wxWindow* CreateEditPage(wxWindow* parent, wxFileConfig* config, const wxString& configPath);
    void SetSampleButton(int index, const wxString& label, bool enable);
    // Shows `set` (none: empties every view); true when one is shown.
    bool ShowVoiceSet(std::optional<VoiceSet> set);
    // Says in the info bar why `set` (none: hides the bar) is not opened (unknown_voice.cpp).
    void ShowUnknownVoice(std::optional<VoiceSet> set);
    void OnOpenUnknownAs(wxCommandEvent& event);
    void RebuildFilterChoice();
    bool ImportVoice(const wxString& path);
    // Opens the work folder of `voicePath` as it is, since it holds `changes`.
    bool OpenChangedWork(const wxString& voicePath, const struct WorkChanges& changes);
    // The recent files and folders: shown in the menu, kept in the state folder.
    void ShowRecentFiles();
    // `entry` joins the recent files; the folder of `path` is the one last used for voices.
    void NoteOpened(const wxString& entry, const wxString& path);
    void ReportStateFailure(const Result& result);
    void StopSound();
    long SampleCount() const;
    // Every sample's button state and changed mark, and the check table, as the files are now.
    void ShowSampleStates();
    void ShowSampleMenu(long n);
    void RunSampleCommand(int id, long n);
    void ReplaceSampleFromDialog(long n);

    void OnOpen(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnExtractAgain(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnChangeLangId(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    // The user-sentence box and the sentence lists (sentence_commands.cpp).
    void AddTypedSentence();
    void OnSentenceEnter(wxCommandEvent& event);
    void OnDeleteSentence(wxCommandEvent& event);
    void OnUserSentenceRightClick(wxListEvent& event);
    void OnVPMSentenceRightClick(wxListEvent& event);
    void OnSampleActivated(wxListEvent& event);
    void OnSampleCommand(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnCheckVoice(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSampleRightClick(wxListEvent& event);
    // Shift+F10 and the Menu key: the context menu of the sample `focus` shows (a Play
    // button or the sample list's row); false when it shows none.
    bool ShowContextMenuOf(wxWindow* focus);
    void OnCharHook(wxKeyEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    // The sample the Edit menu acts on may have changed: its items' state (and so what
    // their accelerators do) follows.
    void OnSampleSelected(wxListEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnRecordSamples(wxCommandEvent& event);
    void CloseRecordDialog();
    void OnSpeakSamples(wxCommandEvent& event);
    void CloseSpeakDialog();

    const language_list_t& m_catalogue;
    DialogService& m_dialogs;

    VoiceDocument m_document;
    std::array<wxButton*, kSampleButtons> m_sampleButtons{};
    wxSize m_naturalSize;              // what the layout asks for, the Play page unscrolled
    long m_lastButton = 0;             // the last Play button used (1-based), 0 for none
    CheckWindow* m_checkWindow = nullptr;
    std::unique_ptr<Sound> m_sound;  // the sound the last sample button started
    wxNotebook* m_notebook = nullptr;
    SampleList* m_sampleList = nullptr;
    wxTextCtrl* m_sentenceText = nullptr;
    UserSentenceList* m_userSentences = nullptr;
    wxChoice* m_filterChoice = nullptr;
    VPMSentenceList* m_vpmSentences = nullptr;
    wxWeakRef<wxDialog> m_recordDialog;
    wxInfoBar* m_infoBar = nullptr;
    std::optional<VoiceSet> m_unknownSet;  // the voice the info bar speaks of
    wxString m_infoText;
    wxString m_configPath;
    wxWeakRef<wxDialog> m_speakDialog;

    RecentFiles m_recent;
    RecentFolders m_folders;
    wxFileHistory m_recentMenu;       // the menu of the recent files
    bool m_stateErrorShown = false;   // a state folder that cannot be written is said once a run

    wxDECLARE_EVENT_TABLE();
};
