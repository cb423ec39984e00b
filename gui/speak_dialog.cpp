/*
 * The Speak samples window: engine controls for eSpeak NG or a command, the language's samples
 * with an editable text for the current one, and Preview and Speak. Edited texts and engine
 * settings go to the settings store through KeepText and KeepSettings before every preview, speak
 * and close; KeepText also runs whenever another sample becomes current. Preview speaks one sample
 * into memory and plays it without touching the voice. Speak runs speak_samples on a worker thread
 * inside one document change, while this thread drives a progress dialog. m_shown is the current
 * sample's 1-based number, and m_sound is the preview that may still be playing.
 */
#include "gui/speak_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "edit/edit_texts.h"
#include "edit/voice_document.h"
#include "gui/editor_context.h"
#include "lang/language.h"
#include "speech/speech_languages.h"
#include "voice/voice_set.h"

namespace {

// The window handles its events at least this often while samples are spoken.
constexpr auto kProgressStep = std::chrono::milliseconds(50);

}  // namespace

wxBEGIN_EVENT_TABLE(SpeakDialog, wxDialog)
    EVT_RADIOBUTTON(SpeakDialog::ID_USE_ESPEAK, SpeakDialog::OnEngine)
    EVT_RADIOBUTTON(SpeakDialog::ID_USE_COMMAND, SpeakDialog::OnEngine)
    EVT_LISTBOX(SpeakDialog::ID_SAMPLE, SpeakDialog::OnSample)
    EVT_BUTTON(SpeakDialog::ID_PREVIEW, SpeakDialog::OnPreview)
    EVT_BUTTON(SpeakDialog::ID_SPEAK, SpeakDialog::OnSpeak)
    EVT_BUTTON(wxID_CLOSE, SpeakDialog::OnCloseButton)
    EVT_CLOSE(SpeakDialog::OnClose)
wxEND_EVENT_TABLE()

SpeakDialog::SpeakDialog(wxWindow* parent, EditorContext& context, const language_t& language, long first,
                         std::vector<long> selected)
    : wxDialog(parent, wxID_ANY, _("Speak samples"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_context(context),
      m_document(context.Document()),
      m_language(language) {
    // The saved engine fills the controls below; a config file that is missing or unreadable gives
    // the defaults.
    const SpeechEngine engine = m_context.Settings().SpeechSettings(m_language);
    auto* main = new wxBoxSizer(wxVERTICAL);

    // Two columns: each engine's radio button, then its control, which takes the extra width.
    auto* engines = new wxFlexGridSizer(2, 6, 6);
    engines->AddGrowableCol(1);
    m_useEspeak = new wxRadioButton(this, ID_USE_ESPEAK, _("eSpeak NG voice:"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    engines->Add(m_useEspeak, 0, wxALIGN_CENTER_VERTICAL);
    m_voice = new wxChoice(this, ID_VOICE);
    engines->Add(m_voice, 1, wxEXPAND);
    m_useCommand = new wxRadioButton(this, ID_USE_COMMAND, _("Command:"));
    engines->Add(m_useCommand, 0, wxALIGN_CENTER_VERTICAL);
    m_command = new wxTextCtrl(this, ID_COMMAND, engine.command);
    // TRANSLATORS: {out}, {text} and {lang} are what the command is given: keep them as they are
    m_command->SetHint(_("program arguments... with {out}, {text}, {lang}"));
    engines->Add(m_command, 1, wxEXPAND);
    main->Add(engines, 0, wxEXPAND | wxALL, 8);

    auto* voice = new wxBoxSizer(wxHORIZONTAL);
    voice->Add(new wxStaticText(this, wxID_ANY, _("Rate (words per minute):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // The spin range keeps the rate that GetEngine reads within kMinSpeechRate..kMaxSpeechRate;
    // the same holds for the pitch below.
    m_rate = new wxSpinCtrl(this, ID_RATE, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, kMinSpeechRate,
                            kMaxSpeechRate, engine.espeak.rate);
    voice->Add(m_rate, 0, wxRIGHT, 12);
    voice->Add(new wxStaticText(this, wxID_ANY, _("Pitch:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pitch = new wxSpinCtrl(this, ID_PITCH, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, kMinSpeechPitch,
                             kMaxSpeechPitch, engine.espeak.pitch);
    voice->Add(m_pitch, 0);
    main->Add(voice, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    // TRANSLATORS: sizes the choice for a three-digit count; "The selected ones (%zu)" replaces it
    const wxString whichChoices[] = {_("The selected ones (000)"), _("The ones not changed yet"),
                                     // TRANSLATORS: all the samples
                                     _("All")};
    // Chosen and ShowSelectedCount address these entries by kSelected, kUnchanged and kAll.
    m_which = new wxRadioBox(this, ID_WHICH, _("Samples to speak"), wxDefaultPosition, wxDefaultSize, 3, whichChoices, 1);
    main->Add(m_which, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    // Every sample with its text; a click makes one current, shift and control select more.
    m_samples = new wxListBox(this, ID_SAMPLE, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    // Row i holds sample i + 1. Without a set the list is empty and no sample is made current.
    const long count = m_document.Set() ? m_document.Set()->SampleCount() : 0;
    for (long n = 1; n <= count; ++n) m_samples->Append(Row(n));
    m_samples->SetMinSize(wxSize(-1, m_samples->GetCharHeight() * 10));
    main->Add(m_samples, 1, wxEXPAND | wxALL, 8);
    auto* sample = new wxBoxSizer(wxHORIZONTAL);
    sample->Add(new wxStaticText(this, wxID_ANY, _("Text to speak:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_text = new wxTextCtrl(this, ID_TEXT, "");
    m_text->SetMinSize(wxSize(m_text->GetCharWidth() * 40, -1));
    sample->Add(m_text, 1);
    main->Add(sample, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_PREVIEW, _("Preview")), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_SPEAK, _("Speak")), 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0);
    main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_status = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    main->Add(m_status, 0, wxEXPAND | wxALL, 8);

    // The voices of the language; all of them when eSpeak NG has none of its own.
    const wxString own = speech_language(m_language.key).espeakVoice;
    // m_voices runs parallel to m_voice: choice entry i stands for identifier m_voices[i], which
    // GetEngine looks up by the selection index.
    if (Expected<std::vector<EspeakVoice>> voices = espeak_voices_like(own)) {
        for (const EspeakVoice& v : *voices) {
            m_voice->Append(v.name + " (" + v.language + ")");
            m_voices.push_back(v.identifier);
        }
    } else {
        // The choice stays empty and the reason shows in red; a saved voice is still added below.
        SetStatus(message_of(voices), true);
    }
    int chosen = wxNOT_FOUND;
    // Matches the whole identifier or its last path part, ignoring case: identifier "a/b" is
    // picked by a saved "a/b" or "b". When several match, the last one wins.
    for (size_t i = 0; i < m_voices.size() && !engine.espeak.voice.empty(); ++i) {
        const wxString& id = m_voices[i];
        if (id.IsSameAs(engine.espeak.voice, false) || id.AfterLast('/').IsSameAs(engine.espeak.voice, false))
            chosen = int(i);
    }
    if (chosen == wxNOT_FOUND && !engine.espeak.voice.empty()) {
        // A voice of its own ("de+f3"): kept as the user gave it.
        chosen = m_voice->Append(engine.espeak.voice);
        m_voices.push_back(engine.espeak.voice);
    }
    if (chosen != wxNOT_FOUND) m_voice->SetSelection(chosen);
    (engine.UsesCommand() ? m_useCommand : m_useEspeak)->SetValue(true);
    // The warning appears only when eSpeak NG has no voice for the language and nothing else would
    // be spoken with.
    if (own.empty() && !engine.UsesCommand() && chosen == wxNOT_FOUND)
        SetStatus(wxString::Format(_("eSpeak NG has no voice for %s: pick one, or give a command."), m_language.Name));

    // The window is fitted while the radio box still shows the "(000)" placeholder, so there is
    // room for a three-digit count.
    SetSizerAndFit(main);
    // Unchanged is the default; SelectSamples switches to the selected ones when any number in
    // `selected` is in range.
    m_which->SetSelection(kUnchanged);
    SelectSamples(selected);
    // A `first` of 0 makes sample 1 current; a number past the end makes the last sample current.
    if (count > 0) SetSample(std::clamp(first, 1L, count));
    UpdateControls();
}

SpeakDialog::~SpeakDialog() {
    // Sound::Stop takes no sound, so it is called only when this window has started a preview.
    if (m_sound) Sound::Stop();
}

SpeechEngine SpeakDialog::GetEngine() const {
    SpeechEngine engine;
    const int voice = m_voice->GetSelection();
    // With no voice selected, the engine gets an empty voice.
    engine.espeak.voice = voice == wxNOT_FOUND ? wxString() : m_voices[size_t(voice)];
    engine.espeak.rate = m_rate->GetValue();
    engine.espeak.pitch = m_pitch->GetValue();
    // The command is filled in only while its button is on, stripped of surrounding blanks;
    // otherwise it stays default-constructed.
    if (m_useCommand->GetValue()) engine.command = m_command->GetValue().Strip(wxString::both);
    return engine;
}

void SpeakDialog::SetSample(long n) {
    // Out-of-range numbers are ignored. The text of the sample being left is kept before m_shown
    // changes, so an edit is stored under its own sample.
    if (n < 1 || n > long(m_samples->GetCount())) return;
    KeepText();
    m_shown = n;
    m_samples->EnsureVisible(int(n - 1));
    ShowSample();
}

std::vector<long> SpeakDialog::GetSelected() const {
    wxArrayInt rows;
    m_samples->GetSelections(rows);
    std::vector<long> numbers;
    for (int row : rows) numbers.push_back(row + 1);
    // Sorted, so the Listed case speaks the samples in ascending order whatever order the
    // selection came in.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void SpeakDialog::SelectSamples(const std::vector<long>& numbers) {
    m_samples->DeselectAll();
    for (long n : numbers)
        if (n >= 1 && n <= long(m_samples->GetCount())) m_samples->SetSelection(int(n - 1));
    ShowSelectedCount();
    if (!GetSelected().empty()) m_which->SetSelection(kSelected);
}

void SpeakDialog::ShowSelectedCount() {
    const size_t count = GetSelected().size();
    // The count replaces the "(000)" placeholder that sized the box.
    m_which->SetString(kSelected, wxString::Format(_("The selected ones (%zu)"), count));
    m_which->Enable(kSelected, count > 0);
    // A disabled entry cannot stay chosen, so the choice falls back to the unchanged ones.
    if (count == 0 && m_which->GetSelection() == kSelected) m_which->SetSelection(kUnchanged);
}

// Sample 7 shows as "007  " followed by the text at index 6.
wxString SpeakDialog::Row(long n) const { return wxString::Format("%03ld  ", n) + m_language.SampleText(n - 1); }

wxString SpeakDialog::GetStatus() const { return m_status->GetLabel(); }

void SpeakDialog::ShowSample() { m_text->ChangeValue(m_language.SampleText(m_shown - 1)); }

void SpeakDialog::KeepText() {
    if (m_shown < 1) return;
    const wxString text = m_text->GetValue();
    // An unchanged text writes nothing. SetSampleText saves config.ini when there is a
    // configuration, so this check avoids a save on every switch of sample.
    if (text == m_language.SampleText(m_shown - 1)) return;
    m_context.Settings().SetSampleText(m_language, m_shown, text);
    // The row is rebuilt through Row, which reads the language's text after the change.
    m_samples->SetString(int(m_shown - 1), Row(m_shown));
}

void SpeakDialog::KeepSettings() { m_context.Settings().SetSpeechSettings(m_language, GetEngine()); }

void SpeakDialog::UpdateControls() {
    const bool command = m_useCommand->GetValue();
    m_voice->Enable(!command);
    m_rate->Enable(!command);
    m_pitch->Enable(!command);
    m_command->Enable(command);
}

void SpeakDialog::SetStatus(const wxString& text, bool error) {
    m_status->SetLabel(text);
    // An error shows in red; any other message shows in the window's own colour.
    m_status->SetForegroundColour(error ? *wxRED : GetForegroundColour());
    // The text wraps at the label's width, but at no less than 200 pixels; Layout then makes room
    // for the new height.
    m_status->Wrap(std::max(200, m_status->GetSize().GetWidth()));
    Layout();
}

std::vector<long> SpeakDialog::Chosen() const {
    const VoiceSet* set = m_document.Set();
    if (!set) return {};
    switch (m_which->GetSelection()) {
        case kSelected: return samples_to_speak(*set, SpeakWhich::Listed, GetSelected());
        case kAll: return samples_to_speak(*set, SpeakWhich::All, {});
        // Covers kUnchanged and any other selection.
        default: return samples_to_speak(*set, SpeakWhich::Unchanged, {});
    }
}

void SpeakDialog::Preview() {
    const VoiceSet* set = m_document.Set();
    if (!set) return;
    KeepText();
    KeepSettings();
    const long n = GetSample();
    SampleSpeaker speaker(*set, GetEngine());
    Converted converted;
    Result r = speaker.Preview(n, m_text->GetValue(), converted);
    auto sound = std::make_unique<Sound>();
    std::vector<float> frames;
    // Each step runs only if every earlier one succeeded, so r holds the first failure.
    if (r) r = load_playback(converted.wav.data(), converted.wav.size(), frames);
    if (r) r = sound->Create(frames);
    if (r) r = sound->Play(Sound::ASYNC);
    if (!r) {
        // TRANSLATORS: a sample's name ("Sample 003"), then why
        SetStatus(wxString::Format(_("%s cannot be spoken: %s"), sample_name(n), message_of(r)), true);
        return;
    }
    // The previous preview is replaced only on success. Assigning m_sound destroys any earlier
    // Sound, and the wav bytes are kept in m_preview.
    m_preview = std::move(converted.wav);
    m_sound = std::move(sound);
    SetStatus(wxString::Format(_("%s spoken for a preview (%.2f s); nothing was written."), sample_name(n),
                               converted.seconds));
}

void SpeakDialog::Speak() {
    const VoiceSet* set = m_document.Set();
    if (!set) return;
    KeepText();
    KeepSettings();
    // Samples without a text are left out and counted; the rest are spoken.
    std::vector<long> numbers, textless;
    // Chosen samples 3, 5 and 9, with 5 lacking a text, give numbers 3, 9 and textless 5.
    for (long n : Chosen()) (speech_text(*set, n).empty() ? textless : numbers).push_back(n);
    if (numbers.empty()) {
        // The message shows as an error only when some samples were left out for lack of a text.
        SetStatus(textless.empty() ? _("No sample to speak.")
                                   : wxString::Format(wxPLURAL("%zu sample has no text to speak: give them one first.",
                                                               "%zu samples have no text to speak: give them one first.",
                                                               textless.size()),
                                                      textless.size()),
                  !textless.empty());
        return;
    }
    // Stops a playing preview so it does not sound over the run.
    if (m_sound) Sound::Stop();

    const SpeechEngine engine = GetEngine();
    std::vector<ReplaceReport> written;
    bool cancelled = false;
    // TRANSLATORS: the step Edit > Undo takes back
    const wxString label =
        wxString::Format(wxPLURAL("Speak %zu sample", "Speak %zu samples", numbers.size()), numbers.size());
    // The Undo label, the numbers and the writing callback go to ChangeSamples, and r reports the
    // outcome.
    const Result r = m_document.ChangeSamples(numbers, label, [&](const VoiceSet& voice) {
        wxProgressDialog progress(_("Speaking samples"),
                                  wxString::Format(wxPLURAL("Speaking %zu sample", "Speaking %zu samples",
                                                            numbers.size()),
                                                   numbers.size()),
                                  int(numbers.size()), this,
                                  wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        // The samples are spoken beside the window, which keeps handling its events
        // and the Cancel button; a sample under way is finished, never cut in half.
        std::atomic<bool> cancel{false};
        // lock guards done, finished and result, which the worker shares. changed wakes the loop
        // below after each sample and at the end.
        std::mutex lock;
        std::condition_variable changed;
        size_t done = 0;
        bool finished = false;
        Result result;
        // Everything is captured by reference. The join below, before the callback returns, keeps
        // those locals alive for the worker's whole run.
        std::thread worker([&] {
            Result outcome = speak_samples(voice, engine, numbers, written, &cancel, [&](const ReplaceReport&) {
                std::lock_guard<std::mutex> hold(lock);
                ++done;
                changed.notify_one();
            });
            std::lock_guard<std::mutex> hold(lock);
            result = std::move(outcome);
            finished = true;
            changed.notify_one();
        });
        for (size_t shown = 0;;) {
            {
                std::unique_lock<std::mutex> hold(lock);
                // Waking on a new count, at the end, or after kProgressStep at most lets Update
                // run and Cancel be seen even while one sample takes long.
                changed.wait_for(hold, kProgressStep, [&] { return finished || done != shown; });
                if (finished) break;
                shown = done;
            }
            // This shows the sample under way: after 2 of 5 are done, it is numbers[2]. The min
            // keeps the index in range once every sample is done but finished is not yet set.
            const long next = numbers[std::min(shown, numbers.size() - 1)];
            // Update returns false once Cancel is pressed. cancel is set only once, and the worker
            // sees it through the pointer given to speak_samples.
            if (!progress.Update(int(shown), sample_name(next) + ": " + speech_text(voice, next)) && !cancel) {
                cancel = true;
                cancelled = true;
            }
        }
        // The worker is always joined before returning, after a cancel too.
        worker.join();
        return result;
    });

    // The count comes from written, the samples actually written, so a cancelled or stopped run
    // reports fewer than numbers holds.
    wxString summary =
        wxString::Format(wxPLURAL("%zu sample spoken", "%zu samples spoken", written.size()), written.size());
    if (cancelled) summary += " " + _("(cancelled)");
    if (!textless.empty())
        summary += "; " + wxString::Format(wxPLURAL("%zu sample left out without a text",
                                                    "%zu samples left out without a text", textless.size()),
                                           textless.size());
    if (!r) summary += "; " + wxString::Format(_("stopped: %s"), message_of(r));
    // The summary shows in red only when the change failed.
    SetStatus(summary + ".", !r);
}

void SpeakDialog::OnEngine(wxCommandEvent&) { UpdateControls(); }

void SpeakDialog::OnSample(wxCommandEvent& event) {
    // The row clicked becomes current; the text of the one left behind is kept first.
    if (event.GetSelection() >= 0 && m_samples->IsSelected(event.GetSelection())) SetSample(event.GetSelection() + 1);
    ShowSelectedCount();
}

void SpeakDialog::OnPreview(wxCommandEvent&) { Preview(); }
void SpeakDialog::OnSpeak(wxCommandEvent&) { Speak(); }

void SpeakDialog::OnCloseButton(wxCommandEvent&) { Close(true); }

// Runs for the Close button and for the title bar alike. Texts and settings are kept first;
// Destroy then schedules the deletion, and Tembrix::GetSpeakDialog treats a window scheduled for
// deletion as already gone.
void SpeakDialog::OnClose(wxCloseEvent&) {
    KeepText();
    KeepSettings();
    if (m_sound) Sound::Stop();
    Destroy();
}
