/*
 * Runs a modeless window that walks the open voice's samples, records a take for the current one
 * and keeps it through the document. A take flows from ToggleRecording, through an optional
 * count-in, into BeginCapture; OnTimer then polls the capture and FinishTake turns it into m_take,
 * analyses it and draws it. Keep hands m_take to the document and moves on through the
 * RecordSession, while Discard and every move to another sample drop it. The single m_timer serves
 * both the count-in and the polling, with m_countingIn telling which. Every change of state ends
 * in UpdateControls, so the buttons always match what the window is doing.
 */
#include "gui/record_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include <cmath>
#include <set>

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "config/state_files.h"
#include "convert/measure_text.h"
#include "convert/replace_sample.h"
#include "convert/resample.h"
#include "convert/sample_survey.h"
#include "convert/wav_writer.h"
#include "edit/edit_texts.h"
#include "edit/voice_document.h"
#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "gui/level_meter.h"
#include "gui/waveform_view.h"
#include "lang/language.h"
#include "io/file_names.h"

namespace {

// Always entry 0 of the device choice; OnDevice stores it as an empty name. wxTRANSLATE only marks
// the text, and FillDevices translates it when it adds the entry.
const char kDefaultDevice[] = wxTRANSLATE("Default device");
// Given in DIPs; FromDIP scales it to the screen.
const wxSize kListSize(220, 300);

// The line of the recording options file that stands for "Reduce background noise".
const char kReduceNoiseLine[] = "reduce-noise";

// OnReduceNoise writes this line only while the box is ticked, so its presence alone means the box
// was on last time; a file without it reads as off.
bool reduce_noise_remembered() {
    for (const wxString& line : read_state_lines(recording_options_path(user_state_dir())))
        if (line == kReduceNoiseLine) return true;
    return false;
}

// 0 when the document has no language, so the loops over samples 1..count in this file then run no
// times.
long sample_count(const VoiceDocument& document) {
    return document.Language() ? document.Language()->SampleCount : 0;
}

// The samples that already differ from the voice file: they count as recorded.
std::set<long> changed_samples(const VoiceDocument& document) {
    // Sample numbers are 1-based here, as everywhere in the session and the list.
    std::set<long> changed;
    for (long n = 1; n <= sample_count(document); ++n)
        if (document.IsSampleChanged(n)) changed.insert(n);
    return changed;
}

// Copies the font and multiplies its size: a 10 pt base with factor 1.6 gives the 16 pt bold
// sample number.
wxFont scaled(const wxFont& base, double factor, bool bold) {
    wxFont f = base;
    f.SetFractionalPointSize(base.GetFractionalPointSize() * factor);
    if (bold) f.MakeBold();
    return f;
}

}  // namespace

// m_timer is built with ID_TIMER, so its ticks reach OnTimer. The char hook sees keys before the
// focused child does.
wxBEGIN_EVENT_TABLE(RecordDialog, wxDialog)
    EVT_BUTTON(ID_RECORD, RecordDialog::OnRecord)
    EVT_BUTTON(ID_PLAY_TAKE, RecordDialog::OnPlayTake)
    EVT_BUTTON(ID_PLAY_SAMPLE, RecordDialog::OnPlaySample)
    EVT_BUTTON(ID_KEEP, RecordDialog::OnKeep)
    EVT_BUTTON(ID_SPEAK, RecordDialog::OnSpeak)
    EVT_BUTTON(ID_DISCARD, RecordDialog::OnDiscard)
    EVT_BUTTON(ID_PREVIOUS, RecordDialog::OnPrevious)
    EVT_BUTTON(ID_NEXT, RecordDialog::OnNext)
    EVT_BUTTON(wxID_CLOSE, RecordDialog::OnCloseButton)
    EVT_LISTBOX(ID_SAMPLE_LIST, RecordDialog::OnSampleChosen)
    EVT_CHECKBOX(ID_ONLY_NOT_RECORDED, RecordDialog::OnOnlyNotRecorded)
    EVT_CHOICE(ID_DEVICE, RecordDialog::OnDevice)
    EVT_CHECKBOX(ID_REDUCE_NOISE, RecordDialog::OnReduceNoise)
    EVT_TIMER(ID_TIMER, RecordDialog::OnTimer)
    EVT_CHAR_HOOK(RecordDialog::OnCharHook)
    EVT_CLOSE(RecordDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

RecordDialog::RecordDialog(wxWindow* parent, EditorContext& context, long first)
    : wxDialog(parent, wxID_ANY, _("Record samples"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_context(context),
      m_document(context.Document()),
      m_dialogs(context.Dialogs()),
      m_session(sample_count(m_document), changed_samples(m_document)),
      m_timer(this, ID_TIMER) {
    // The controls must exist before FillDevices and ShowSample fill them; SetSizeHints makes the
    // sizer's minimum the window's minimum size.
    SetSizer(CreateControls());
    GetSizer()->SetSizeHints(this);
    FillDevices();
    // ShowSample reads the session's current sample, so it is set first.
    m_session.SetCurrent(first);
    ShowSample();
    SetStatus(_("Press Record or the space bar, and say the text."));
    m_record->SetFocus();
}

// The timer is stopped first, so no tick reaches a window being torn down. Playback is stopped
// only when this window started some.
RecordDialog::~RecordDialog() {
    m_timer.Stop();
    m_capture.Discard();
    if (m_sound) Sound::Stop();
}

wxSizer* RecordDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // Sample n sits at row n-1; ShowSample, OnKeep and OnSampleChosen all rely on that mapping.
    m_list = new wxListBox(this, ID_SAMPLE_LIST, wxDefaultPosition, FromDIP(kListSize));
    wxArrayString rows;
    for (long n = 1; n <= m_session.Count(); ++n) rows.Add(ListRow(n));
    m_list->Append(rows);
    top->Add(m_list, 0, wxEXPAND | wxALL, 6);

    auto* main = new wxBoxSizer(wxVERTICAL);
    // The three-digit placeholder gives the label its size before ShowSample sets the real number.
    m_number = new wxStaticText(this, wxID_ANY, "000");
    m_number->SetFont(scaled(GetFont(), 1.6, true));
    main->Add(m_number, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    // The label does not resize with its text; it is kept two text lines high, plus 4 px, so long
    // sample texts do not shift the layout.
    m_text = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    m_text->SetFont(scaled(GetFont(), 2.2, false));
    m_text->SetMinSize(wxSize(-1, m_text->GetCharHeight() * 2 + 4));
    main->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_progress = new wxStaticText(this, wxID_ANY, "");
    main->Add(m_progress, 0, wxALL, 6);

    auto* level = new wxBoxSizer(wxHORIZONTAL);
    m_record = new wxButton(this, ID_RECORD, _("Record"));
    level->Add(m_record, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_speak = new wxButton(this, ID_SPEAK, _("Speak"));
    m_speak->SetToolTip(_("The sample spoken from its text becomes the take"));
    // SetSpeaker shows it once a speaker is given.
    m_speak->Hide();
    level->Add(m_speak, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_meter = new LevelMeter(this, wxID_ANY);
    level->Add(m_meter, 1, wxALIGN_CENTER_VERTICAL);
    main->Add(level, 0, wxEXPAND | wxALL, 6);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    m_countIn = new wxCheckBox(this, ID_COUNT_IN, _("Count-in of 1 s"));
    options->Add(m_countIn, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    options->Add(new wxStaticText(this, wxID_ANY, _("Device:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_device = new wxChoice(this, ID_DEVICE);
    options->Add(m_device, 1, wxALIGN_CENTER_VERTICAL);
    main->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* noise = new wxBoxSizer(wxHORIZONTAL);
    m_reduceNoise = new wxCheckBox(this, ID_REDUCE_NOISE, _("Reduce background noise"));
    // Starts as it was left last time.
    m_reduceNoise->SetValue(reduce_noise_remembered());
    noise->Add(m_reduceNoise, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    m_roomNoise = new wxStaticText(this, wxID_ANY, "");
    noise->Add(m_roomNoise, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(noise, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);

    m_waveform = new WaveformView(this, wxID_ANY);
    main->Add(m_waveform, 1, wxEXPAND | wxALL, 6);

    auto* take = new wxBoxSizer(wxHORIZONTAL);
    take->Add(new wxButton(this, ID_PLAY_TAKE, _("Play take")), 0, wxRIGHT, 4);
    take->Add(new wxButton(this, ID_PLAY_SAMPLE, _("Play current sample")), 0, wxRIGHT, 16);
    take->Add(new wxButton(this, ID_KEEP, _("Keep")), 0, wxRIGHT, 4);
    take->Add(new wxButton(this, ID_DISCARD, _("Discard")), 0);
    main->Add(take, 0, wxLEFT | wxRIGHT, 6);

    auto* walk = new wxBoxSizer(wxHORIZONTAL);
    walk->Add(new wxButton(this, ID_PREVIOUS, _("Previous")), 0, wxRIGHT, 4);
    walk->Add(new wxButton(this, ID_NEXT, _("Next")), 0, wxRIGHT, 12);
    m_onlyNotRecorded = new wxCheckBox(this, ID_ONLY_NOT_RECORDED, _("Only samples not yet recorded"));
    walk->Add(m_onlyNotRecorded, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(walk, 0, wxALL, 6);

    m_status = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    main->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    main->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALIGN_RIGHT | wxALL, 6);

    top->Add(main, 1, wxEXPAND);
    return top;
}

void RecordDialog::FillDevices() {
    // The default entry goes in first, so it is always at index 0.
    m_device->Append(wxGetTranslation(kDefaultDevice));
    // Without an audio system there is the default device only; recording says why.
    if (const Expected<std::vector<std::string>> names = Capture::ListDevices(true))
        for (const std::string& name : *names) m_device->Append(wxString::FromUTF8(name));
    // With no device stored, the default is chosen. A stored name missing from the list
    // (FindString is case sensitive here) also falls back to index 0.
    const wxString& device = m_context.CaptureDevice();
    const int chosen = device.empty() ? 0 : m_device->FindString(device, true);
    m_device->SetSelection(chosen == wxNOT_FOUND ? 0 : chosen);
}

wxString RecordDialog::ListRow(long n) const {
    const language_t* language = m_document.Language();
    // %03ld pads the number, so sample 7 reads "007 - " followed by its text; SampleText takes the
    // 0-based index.
    wxString row = wxString::Format("%03ld - ", n) + (language ? language->SampleText(n - 1) : wxString());
    // "(recorded)" only for what the microphone gave; a sample replaced or converted
    // otherwise is "(changed)", and neither is asked for again.
    if (m_session.IsKept(n))
        // TRANSLATORS: after a sample's text in the recording window's list
        row += "  " + _("(recorded)");
    else if (m_session.IsRecorded(n))
        // TRANSLATORS: after a sample's text in the recording window's list
        row += "  " + _("(changed)");
    return row;
}

wxString RecordDialog::SamplePath(long n) const {
    const VoiceSet* set = m_document.Set();
    return set ? set->SamplePath(n) : wxString();
}

// Returns the text as given, not the label, which Wrap has broken into lines.
wxString RecordDialog::GetStatus() const { return m_statusText; }
wxString RecordDialog::GetProgress() const { return m_progress->GetLabel(); }
wxString RecordDialog::GetSampleText() const { return m_text->GetLabel(); }
wxString RecordDialog::GetRecordLabel() const { return m_record->GetLabel(); }
wxString RecordDialog::GetRoomNoise() const { return m_roomNoise->GetLabel(); }
bool RecordDialog::GetReduceNoise() const { return m_reduceNoise->GetValue(); }

void RecordDialog::OnReduceNoise(wxCommandEvent&) {
    // When the box is unticked the file is written with no lines, which reduce_noise_remembered
    // reads as off.
    std::vector<wxString> lines;
    if (m_reduceNoise->GetValue()) lines.push_back(kReduceNoiseLine);
    // Not being able to remember it changes nothing for this take.
    write_state_lines(recording_options_path(user_state_dir()), lines).discard();
}

void RecordDialog::SetStatus(const wxString& text, bool error) {
    // Errors show in red; other text goes back to the window's own colour.
    m_status->SetForegroundColour(error ? wxColour(190, 0, 0) : GetForegroundColour());
    m_statusText = text;
    m_status->SetLabelText(text);  // an "&" in a reason is text
    // A long reason (the sound system's own words) wraps to the window's width
    // rather than being cut off; the window grows to show every line.
    const int width = m_status->GetSize().x > 0 ? m_status->GetSize().x : GetClientSize().x - 12;
    if (width > 0) m_status->Wrap(width);
    m_status->InvalidateBestSize();
    // The minimum height is the wrapped text's height, so the sizer keeps room for every line.
    m_status->SetMinSize(wxSize(-1, m_status->GetBestSize().y));
    // Nothing is laid out before the sizer is set.
    if (GetSizer()) {
        // need is the sizer's minimum height plus the frame around the client area. The window
        // only ever grows here, never shrinks.
        const int need = GetSizer()->GetMinSize().y + (GetSize().y - GetClientSize().y);
        if (need > GetSize().y) SetSize(wxSize(GetSize().x, need));
        Layout();
    }
}

void RecordDialog::ShowSample() {
    const long n = m_session.Current();
    const language_t* language = m_document.Language();
    m_number->SetLabel(wxString::Format("%03ld", n));
    // n is 0 when the session has no samples; then the text is empty and no row is selected.
    m_text->SetLabelText(language && n >= 1 ? language->SampleText(n - 1) : wxString());
    m_progress->SetLabel(m_session.ProgressText());
    if (n >= 1) {
        m_list->SetSelection(int(n - 1));
        m_list->EnsureVisible(int(n - 1));
    }
    UpdateControls();
    Layout();
}

void RecordDialog::UpdateControls() {
    // busy covers both the count-in and a running capture.
    const bool busy = m_countingIn || m_capture.IsRecording();
    const bool take = HasTake();
    // TRANSLATORS: the Record button while a take runs
    m_record->SetLabel(busy ? _("Stop") : _("Record"));
    // Record stays enabled while busy, because it is then the Stop button.
    m_record->Enable(m_session.Count() > 0);
    m_speak->Enable(!busy && m_session.Count() > 0);
    FindWindow(ID_PLAY_TAKE)->Enable(!busy && take);
    const wxString current = SamplePath(m_session.Current());
    FindWindow(ID_PLAY_SAMPLE)->Enable(!busy && !current.empty() && wxFileExists(current));
    FindWindow(ID_KEEP)->Enable(!busy && take);
    FindWindow(ID_DISCARD)->Enable(!busy && take);
    // Previous() and Next() give 0 when there is no such sample, which GoToSample would reject
    // anyway.
    FindWindow(ID_PREVIOUS)->Enable(!busy && m_session.Previous() != 0);
    FindWindow(ID_NEXT)->Enable(!busy && m_session.Next() != 0);
    m_list->Enable(!busy);
    m_device->Enable(!busy);
    m_countIn->Enable(!busy);
    m_reduceNoise->Enable(!busy);
    // A control disabled while it has the focus leaves the window without one, and
    // then no key reaches it: the space bar would stop working after Keep.
    wxWindow* focus = FindFocus();
    // Refocuses Record only when nothing has the focus, or the focus is a disabled control inside
    // this window.
    if (!focus || (focus != this && wxGetTopLevelParent(focus) == this && !focus->IsEnabled())) m_record->SetFocus();
}

void RecordDialog::ToggleRecording() {
    // A press during the count-in cancels it before anything is captured.
    if (m_countingIn) {
        m_countingIn = false;
        m_timer.Stop();
        SetStatus(_("Count-in stopped; nothing was recorded."));
        UpdateControls();
        return;
    }
    // A press during a capture ends the take, with no reason added to the status.
    if (m_capture.IsRecording()) {
        FinishTake(wxString());
        return;
    }
    if (m_session.Count() == 0) return;
    // Nothing of ours may play into the microphone.
    Sound::Stop();
    m_sound.reset();
    // Clears the previous take and its waveform before the new one starts.
    DropTake();
    m_meter->Reset();
    if (m_countIn->GetValue()) {
        m_countingIn = true;
        // The deadline is now plus 1000 ms. OnTimer checks it every 30 ms, so capture begins at
        // most about one tick after the second has passed.
        m_countInEnd = wxGetUTCTimeMillis() + kCountInMs;
        SetStatus(_("Get ready..."));
        m_timer.Start(kPollMs);
        UpdateControls();
        return;
    }
    BeginCapture();
}

void RecordDialog::BeginCapture() {
    // The device is the context's choice; OnDevice stores it as empty when Default device is
    // selected.
    if (Result r = m_capture.Start(std::string(m_context.CaptureDevice().utf8_str())); !r) {
        SetStatus(wxString::Format(_("Cannot record: %s. Nothing was written."), message_of(r)), true);
        UpdateControls();
        return;
    }
    SetStatus(_("Recording... (Stop or the space bar ends the take)"));
    // The same timer now polls the capture instead of the count-in.
    m_timer.Start(kPollMs);
    UpdateControls();
}

void RecordDialog::OnTimer(wxTimerEvent&) {
    if (m_countingIn) {
        // Ticks before the deadline do nothing. The first tick after it clears the flag before
        // BeginCapture, so UpdateControls sees the capture and not the count-in.
        if (wxGetUTCTimeMillis() < m_countInEnd) return;
        m_countingIn = false;
        BeginCapture();
        return;
    }
    // A tick that arrives after the capture has ended only stops the timer.
    if (!m_capture.IsRecording()) {
        m_timer.Stop();
        return;
    }
    // Each tick feeds the meter before polling, so the last levels show even on the tick that ends
    // the take.
    const Capture::Levels levels = m_capture.TakeLevels();
    m_meter->SetLevels(levels.peak, levels.rms, levels.clipped);
    const Expected<Capture::State> state = m_capture.Poll();
    // On a failure the capture is discarded and no take is made, so nothing can be kept.
    if (!state) {
        m_timer.Stop();
        m_capture.Discard();
        m_meter->Reset();
        SetStatus(wxString::Format(_("Recording failed: %s. Nothing was written."), message_of(state)), true);
        UpdateControls();
    } else if (*state == Capture::State::Full) {
        FinishTake(wxString::Format(_("The take reached %d s, the longest a take can be, and was stopped."),
                                    Capture::kMaxSeconds));
    } else {
        SetStatus(wxString::Format(_("Recording... %s (Stop or the space bar ends the take)"),
                                   seconds_text(m_capture.Seconds(), 1)));
    }
}

void RecordDialog::FinishTake(const wxString& why) {
    // The timer stops first, so no tick polls a capture that is halted.
    m_timer.Stop();
    // The take ends now; the device is closed once the take is on screen, since
    // closing waits for SDL's audio thread.
    m_capture.Halt();
    // Stop runs later from the event loop. The check keeps it from stopping a new take that a
    // quick second press may have started in between.
    CallAfter([this] {
        if (!m_capture.IsRecording()) m_capture.Stop();  // not a take started since
    });
    const Capture::Levels levels = m_capture.TakeLevels();
    m_meter->Idle(levels.clipped);
    // The take is mono at the capture's rate. HasTake stays false when no frames came in.
    m_take.samples = m_capture.Samples();
    m_take.rate = Capture::kRate;
    m_take.channels = 1;
    if (!HasTake()) {
        SetStatus(_("Nothing was recorded."));
        UpdateControls();
        return;
    }
    // Shaded as Keep will trim it: with the silence the voice's samples keep.
    const VoiceSet* set = m_document.Set();
    // The silence margins are the median of those the set's samples keep, for the current sample;
    // with no set, default margins are used.
    const SilenceMargins margins =
        set ? median_margins(survey_samples(*set), m_session.Current()) : SilenceMargins();
    m_analysis = analyse_take(m_take, margins);
    // The room as the take heard it where nobody spoke: what noise reduction is for.
    m_roomNoise->SetLabel(std::isfinite(m_analysis.noiseDbfs)
                              ? wxString::Format(_("Room noise %.0f dBFS"), m_analysis.noiseDbfs)
                              : _("Room noise: digital silence"));
    // Frames outside kept.first..kept.end are the part Keep trims away, and they are drawn shaded.
    m_waveform->SetTake(m_take.samples, m_analysis.kept.first, m_analysis.kept.end);
    wxString text;
    if (m_analysis.sound.empty()) {
        text = wxString::Format(_("Take: %s of only silence. Record again."), seconds_text(m_take.seconds(), 1));
    } else {
        // TRANSLATORS: the take's length, what trimming keeps of it, its peak level, its loudness
        text = wxString::Format(_("Take: %s, %s kept after trimming, peak %s, %s."), seconds_text(m_take.seconds(), 1),
                                seconds_text(double(m_analysis.kept.end - m_analysis.kept.first) / m_take.rate, 2),
                                level_text(m_analysis.peakDbfs, "dBFS"), level_text(m_analysis.loudnessLufs, "LUFS"));
        if (levels.clipped) text += " " + _("It clipped: record again, further from the microphone.");
    }
    // A clipped take makes the status red, like an error.
    SetStatus(why.empty() ? text : why + " " + text, levels.clipped);
    UpdateControls();
    // Painted now: the take is on screen when Stop returns.
    m_waveform->Update();
}

void RecordDialog::DropTake() {
    // An empty AudioFrames has no frames, so HasTake becomes false.
    m_take = AudioFrames();
    m_analysis = TakeAnalysis();
    m_waveform->Clear();
}

void RecordDialog::OnRecord(wxCommandEvent&) { ToggleRecording(); }

void RecordDialog::OnPlayTake(wxCommandEvent&) {
    if (!HasTake()) return;
    // The take's own frames, at the sound layer's rate.
    std::vector<float> frames;
    auto sound = std::make_unique<Sound>();
    // Each step runs only if the one before it succeeded. m_sound is replaced only after Play
    // succeeds, so a failure leaves the previous sound as it was.
    Result r = playback_frames(m_take, frames);
    if (r) r = sound->Create(frames);
    if (r) r = sound->Play(Sound::ASYNC);
    if (!r) {
        SetStatus(wxString::Format(_("The take cannot be played: %s"), message_of(r)), true);
        return;
    }
    m_sound = std::move(sound);
}

bool RecordDialog::PlayCurrentSampleFile() {
    const wxString path = SamplePath(m_session.Current());
    auto sound = std::make_unique<Sound>();
    std::vector<float> frames;
    // With no set open the path is empty, and the failure shows in the status.
    Result r = load_playback(path, frames);
    if (r) r = sound->Create(frames);
    if (!r) {
        SetStatus(wxString::Format(_("Sample %03ld cannot be played: %s"), m_session.Current(), message_of(r)),
                  true);
        return false;
    }
    if (r = sound->Play(Sound::ASYNC); !r) {
        SetStatus(wxString::Format(_("Cannot play: %s"), message_of(r)), true);
        return false;
    }
    m_sound = std::move(sound);
    return true;
}

void RecordDialog::OnPlaySample(wxCommandEvent&) { PlayCurrentSampleFile(); }

void RecordDialog::OnKeep(wxCommandEvent&) {
    // Keep does nothing without a finished take, or while a take or count-in is running.
    if (!HasTake() || IsRecording() || m_countingIn) return;
    const long n = m_session.Current();
    ReplaceReport report;
    ConvertOptions options;
    // Noise reduction is read from the box when Keep is pressed, not when the take was recorded.
    options.denoise = m_reduceNoise->GetValue();
    // The replace goes through the document, which fills report for the status line; on failure
    // nothing in the session changes.
    const Result r = m_document.ReplaceSampleFromFrames(n, m_take, options, &report);
    if (!r) {
        // The take stays: it can be played, kept again or discarded.
        // TRANSLATORS: a sample's name ("Sample 003"), then why
        SetStatus(wxString::Format(_("%s not replaced: %s"), sample_name(n), message_of(r)), true);
        return;
    }
    wxString status = replace_status(report);
    // The sample is marked kept before its row is rebuilt, so the row shows "(recorded)".
    m_session.MarkKept(n);
    m_list->SetString(int(n - 1), ListRow(n));
    DropTake();
    // AfterKeep gives 0 when no sample is left to record; then the current sample stays where it
    // is.
    if (const long next = m_session.AfterKeep()) {
        m_session.SetCurrent(next);
        status += ".";
    } else {
        status = wxString::Format(_("%s. Every sample is recorded."), status);
    }
    // ShowSample lays the window out first, so SetStatus then wraps the status at the final width.
    ShowSample();
    SetStatus(status);
}

void RecordDialog::OnDiscard(wxCommandEvent&) {
    if (!HasTake()) return;
    DropTake();
    SetStatus(_("Take discarded."));
    UpdateControls();
}

void RecordDialog::GoToSample(long n) {
    // Refuses to move during a take or count-in, and refuses numbers out of range, including the 0
    // that Previous or Next give at the end.
    if (IsRecording() || m_countingIn || n < 1 || n > m_session.Count()) return;
    // Stops playback of the old sample or take before the move.
    if (m_sound) Sound::Stop();
    DropTake();
    m_session.SetCurrent(n);
    ShowSample();
    SetStatus(wxString());
}

void RecordDialog::OnPrevious(wxCommandEvent&) { GoToSample(m_session.Previous()); }
void RecordDialog::OnNext(wxCommandEvent&) { GoToSample(m_session.Next()); }

void RecordDialog::OnSampleChosen(wxCommandEvent& event) {
    const int row = event.GetSelection();
    // Row r is sample r+1. Choosing the row already shown does nothing, so it does not drop the
    // take.
    if (row >= 0 && row + 1 != m_session.Current()) GoToSample(row + 1);
}

void RecordDialog::OnOnlyNotRecorded(wxCommandEvent& event) {
    // Changes which samples Previous and Next visit; UpdateControls then enables or disables them
    // to match.
    m_session.SetOnlyNotRecorded(event.IsChecked());
    UpdateControls();
}

void RecordDialog::OnDevice(wxCommandEvent&) {
    const int k = m_device->GetSelection();
    // Index 0 (the default entry) and -1 (no selection) both store an empty name.
    m_context.CaptureDevice() = k <= 0 ? wxString() : m_device->GetString(unsigned(k));
}

void RecordDialog::OnCloseButton(wxCommandEvent&) { Close(); }

void RecordDialog::OnCharHook(wxKeyEvent& event) {
    // The space bar is consumed here, so a focused button is not clicked by it as well.
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        ToggleRecording();
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        Close();  // asks, as the Close button does
        return;
    }
    event.Skip();
}

bool RecordDialog::MayDropTake() {
    // Returns true without asking when there is no finished take to lose.
    if (!HasTake() || IsRecording() || m_countingIn) return true;
    const wxString question =
        wxString::Format(_("The take of sample %03ld was not kept. Close and discard it?"), m_session.Current());
    // No is the default answer, so Enter keeps the take.
    return m_dialogs.Message(this, question, _("Record samples"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES;
}

void RecordDialog::OnCloseWindow(wxCloseEvent& event) {
    // Closing by the user (not with the voice) asks before a finished take goes.
    if (event.CanVeto() && !MayDropTake()) {
        event.Veto();
        return;
    }
    // A take running or not kept is dropped; only Keep ever writes.
    m_timer.Stop();
    m_countingIn = false;
    m_capture.Discard();
    DropTake();
    // Destroy only schedules deletion; Tembrix::GetRecordDialog treats a window in that state as
    // already gone.
    Destroy();
}

void RecordDialog::SetSpeaker(Speaker speaker) {
    m_speaker = std::move(speaker);
    // An empty speaker hides the button, and any other speaker shows it.
    m_speak->Show(bool(m_speaker));
    Layout();
}

void RecordDialog::OnSpeak(wxCommandEvent&) { SpeakTake(); }

void RecordDialog::SpeakTake() {
    // Does nothing without a speaker, or while a take or count-in runs.
    if (!m_speaker || IsRecording() || m_countingIn) return;
    const long n = m_session.Current();
    AudioFrames speech, take;
    // The speaker fills speech, which resample then converts to Capture::kRate. A failure at
    // either step leaves the current take untouched.
    Result r = m_speaker(n, speech);
    // A take is at the capture's rate, as Play take and the waveform expect.
    if (r) r = resample(speech, Capture::kRate, take);
    if (!r) {
        // TRANSLATORS: a sample's name ("Sample 003"), then why
        SetStatus(wxString::Format(_("%s cannot be spoken: %s"), sample_name(n), message_of(r)), true);
        return;
    }
    // Playback is stopped before the take it may be playing is replaced.
    if (m_sound) Sound::Stop();
    m_take = std::move(take);
    // Shaded as Keep will trim it, as a recorded take is.
    const VoiceSet* set = m_document.Set();
    // Uses the same margins as a recorded take, so the shading shows what Keep would trim.
    m_analysis = analyse_take(m_take, set ? median_margins(survey_samples(*set), n) : SilenceMargins());
    m_waveform->SetTake(m_take.samples, m_analysis.kept.first, m_analysis.kept.end);
    SetStatus(wxString::Format(_("Spoken take: %s. Keep it, or record the sample."), seconds_text(m_take.seconds(), 2)));
    UpdateControls();
}
