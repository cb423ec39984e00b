// The recording window (Edit > Record samples...): shows one sample's number and
// text, records a take from the microphone, shows it with the part trimming drops
// shaded, and keeps it as that sample through the document's replace, so that the
// main window's Undo takes it back. Modeless; one at a time.
#pragma once
#include <functional>
#include <memory>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "audio/capture.h"
#include "convert/audio_frames.h"
#include "convert/take_analysis.h"
#include "record/record_session.h"

class DialogService;
class EditorContext;
class LevelMeter;
class Sound;
class VoiceDocument;
class WaveformView;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;

class RecordDialog : public wxDialog {
public:
    enum {
        ID_RECORD = 2100,
        ID_PLAY_TAKE,
        ID_PLAY_SAMPLE,
        ID_KEEP,
        ID_DISCARD,
        ID_PREVIOUS,
        ID_NEXT,
        ID_SAMPLE_LIST,
        ID_ONLY_NOT_RECORDED,
        ID_COUNT_IN,
        ID_REDUCE_NOISE,
        ID_DEVICE,
        ID_TIMER,
        ID_SPEAK,
    };
    // How long the count-in waits before the take starts.
    static constexpr int kCountInMs = 1000;
    // How often the window looks at the take while it runs.
    static constexpr int kPollMs = 30;

    // Opens on sample `first` of the set open in the context's document; the context
    // outlives the window. Its dialogs ask before a take not kept is dropped; its capture
    // device is the one recorded from.
    RecordDialog(wxWindow* parent, EditorContext& context, long first);
    ~RecordDialog() override;

    // Starts or ends a take (the Record / Stop button and the space bar).
    void ToggleRecording();
    // Shows sample n; a take not kept is dropped.
    void GoToSample(long n);
    // Speak (the button): the current sample spoken from its text becomes the take.
    // Without a speaker set the button is not offered.
    using Speaker = std::function<Result(long n, AudioFrames& out)>;
    void SetSpeaker(Speaker speaker);
    void SpeakTake();

    bool IsCountingIn() const { return m_countingIn; }
    bool IsRecording() const { return m_capture.IsRecording(); }
    // How long the running take is so far.
    double GetTakeSeconds() const { return m_capture.Seconds(); }
    bool HasTake() const { return m_take.frames() > 0; }
    const AudioFrames& GetTake() const { return m_take; }
    const RecordSession& GetSession() const { return m_session; }
    LevelMeter* GetLevelMeter() const { return m_meter; }
    WaveformView* GetWaveform() const { return m_waveform; }
    wxString GetStatus() const;
    wxString GetProgress() const;
    wxString GetSampleText() const;
    wxString GetRecordLabel() const;
    // "Room noise -52 dBFS": the level of the last take's quietest parts; empty before a take.
    wxString GetRoomNoise() const;
    bool GetReduceNoise() const;

private:
    wxSizer* CreateControls();
    void FillDevices();
    void BeginCapture();
    void FinishTake(const wxString& why);
    void DropTake();
    void ShowSample();
    void UpdateControls();
    void SetStatus(const wxString& text, bool error = false);
    wxString ListRow(long n) const;
    // The file of sample n of the set open; empty when none is.
    wxString SamplePath(long n) const;
    bool PlayCurrentSampleFile();

    void OnRecord(wxCommandEvent& event);
    void OnPlayTake(wxCommandEvent& event);
    void OnPlaySample(wxCommandEvent& event);
    void OnKeep(wxCommandEvent& event);
    void OnSpeak(wxCommandEvent& event);
    void OnDiscard(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnSampleChosen(wxCommandEvent& event);
    void OnOnlyNotRecorded(wxCommandEvent& event);
    void OnDevice(wxCommandEvent& event);
    void OnReduceNoise(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    // False when the user wants to keep the finished take that closing would drop.
    bool MayDropTake();

    EditorContext& m_context;
    VoiceDocument& m_document;
    DialogService& m_dialogs;
    RecordSession m_session;
    Capture m_capture;
    AudioFrames m_take;
    TakeAnalysis m_analysis;
    std::unique_ptr<Sound> m_sound;  // what Play take / Play current sample started
    wxTimer m_timer;
    bool m_countingIn = false;
    wxLongLong m_countInEnd;

    wxStaticText* m_number = nullptr;
    wxStaticText* m_text = nullptr;
    wxStaticText* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    wxString m_statusText;  // the status as said, before it is wrapped
    wxButton* m_record = nullptr;
    wxButton* m_speak = nullptr;  // shown once a speaker is set
    Speaker m_speaker;
    LevelMeter* m_meter = nullptr;
    WaveformView* m_waveform = nullptr;
    wxCheckBox* m_countIn = nullptr;
    wxCheckBox* m_reduceNoise = nullptr;
    wxStaticText* m_roomNoise = nullptr;
    wxCheckBox* m_onlyNotRecorded = nullptr;
    wxChoice* m_device = nullptr;
    wxListBox* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
