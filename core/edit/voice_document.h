// The window's document: the voice set being edited (none when closed), the Undo
// history of its sample files, and which samples differ from its voice file. Every
// change of sample files goes through it as one Undo step, and whoever shows the set
// hears of it: the outcome for a status line, and that the samples changed.
#pragma once
#include <functional>
#include <optional>
#include <vector>
#include <wx/string.h>

#include "edit/sample_history.h"
#include "io/result.h"
#include "voice/voice_set.h"

struct AudioFrames;
struct ConvertOptions;
struct ReplaceReport;
struct language_t;

class VoiceDocument {
public:
    struct Observer {
        // The one-line outcome of a change, as the status line shows it.
        std::function<void(const wxString& text)> status;
        // The open set's sample files may have changed: after every change and every
        // Undo, once the samples were compared again.
        std::function<void()> samplesChanged;
    };

    explicit VoiceDocument(Observer observer = {}) : m_observer(std::move(observer)) {}

    // `set` becomes the open set, in place of any other, and its samples are compared
    // with its voice file. The Undo history stays: its steps are kept per set.
    void Open(VoiceSet set);
    void Close();
    // The open set; null when none is.
    const VoiceSet* Set() const { return m_set ? &*m_set : nullptr; }
    // The open set's language; null when none is open.
    const language_t* Language() const;
    const SampleHistory& History() const { return m_history; }

    // Sample n (1-based) is missing or differs from the voice file, as last compared.
    bool IsSampleChanged(long n) const;
    // changed[n - 1] for each sample n of the open set; empty when none is open.
    const std::vector<bool>& ChangedSamples() const { return m_changed; }
    // The open set's voice file is there and its samples may be taken back (can_revert).
    bool CanRevert() const;
    // A step of the open set to take back, and its label (empty when none).
    bool CanUndo() const;
    wxString UndoLabel() const;

    // Runs `change` on the open set as one Undo step named `label`, holding samples
    // `numbers` as they were; then compares the samples again and says they changed.
    // Returns what `change` returned, or why it could not run (no set is open, or a
    // sample cannot be kept for Undo).
    Result ChangeSamples(const std::vector<long>& numbers, const wxString& label,
                         const std::function<Result(const VoiceSet&)>& change);
    // Sample n from an audio file, or from a take in memory (the recording window's
    // Keep), in the voice's format; the status tells the outcome. `report` (may be
    // null) receives what was written.
    Result ReplaceSampleFromFile(long n, const wxString& audioPath);
    Result ReplaceSampleFromFrames(long n, const AudioFrames& take, const ConvertOptions& options,
                                   ReplaceReport* report = nullptr);
    // Refused, changing nothing, when sample n is as the voice file holds it.
    Result RevertSample(long n);
    // Writes the voice file's header image and samples over the work folder again, as
    // one Undo step (of the samples). The caller opens the set again afterwards: the
    // header image may have changed.
    Result ExtractAgain();
    // Takes back the latest step of the open set.
    Result UndoSampleChange();
    // Converts every sample whose format differs from the voice's, as one step.
    Result FixSampleFormats();

private:
    void CompareSamples();
    void SamplesChanged();
    void Tell(const wxString& text) const;

    Observer m_observer;
    std::optional<VoiceSet> m_set;
    SampleHistory m_history;     // for every set opened while the program runs
    std::vector<bool> m_changed;  // m_changed[n - 1]: sample n differs from the voice file
};
