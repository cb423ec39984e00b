/*
 * Holds the loaded voice set, which of its samples differ from the voice file, and the Undo
 * history, and sends every edit of sample files through one path. ChangeSamples runs an edit
 * inside SampleHistory::Record, so the edit's files are kept for Undo, then compares the samples
 * again and notifies the observer. Each public edit then reports one status line through Tell.
 * m_changed holds one flag per sample, indexed by number minus one, and is rebuilt on Open, after
 * every change and before a revert. Close clears the set and the flags but leaves the history,
 * whose steps are kept per set.
 */
#include "edit/voice_document.h"

#include <cerrno>
#include <numeric>

#include "base/translate.h"
#include "convert/check_voice.h"
#include "convert/replace_sample.h"
#include "edit/edit_texts.h"
#include "i18n/number_text.h"
#include "voice/import.h"
#include "voice/revert_sample.h"

namespace {
// The error every edit returns while no set is loaded; it names no file.
Error nothing_open() { return fail(Failure::Refused, wxString(), from_utf8(tr("no voice is loaded"))); }

// The failure status of a replace, e.g. "Sample 042 not replaced: …", with the full message, file
// included.
wxString not_replaced(long n, const Result& r) {
    return from_utf8(trf("Sample %s not replaced: %s", three_digits(n), message_of(r).utf8_string()));
}
}  // namespace

void VoiceDocument::Open(VoiceSet set) {
    m_set = std::move(set);
    CompareSamples();
}

void VoiceDocument::Close() {
    m_set.reset();
    m_changed.clear();
}

const language_t* VoiceDocument::Language() const { return m_set ? m_set->Language() : nullptr; }

bool VoiceDocument::IsSampleChanged(long n) const {
    // Numbers are 1-based: with 600 samples, both 0 and 601 read as unchanged rather than indexing
    // out of range.
    return n >= 1 && size_t(n) <= m_changed.size() && m_changed[size_t(n - 1)];
}

bool VoiceDocument::CanRevert() const { return m_set && can_revert(*m_set); }

bool VoiceDocument::CanUndo() const { return m_set && m_history.CanUndo(*m_set); }

wxString VoiceDocument::UndoLabel() const { return m_set ? m_history.UndoLabel(*m_set) : wxString(); }

void VoiceDocument::CompareSamples() {
    // Starts with every flag false; a number from changed_samples outside 1 to the count is
    // ignored.
    std::vector<bool> changed(size_t(m_set ? m_set->SampleCount() : 0), false);
    if (m_set)
        for (long n : changed_samples(*m_set))
            if (n >= 1 && size_t(n) <= changed.size()) changed[size_t(n - 1)] = true;
    m_changed = std::move(changed);
}

void VoiceDocument::SamplesChanged() {
    CompareSamples();
    if (m_observer.samplesChanged) m_observer.samplesChanged();
}

void VoiceDocument::Tell(const wxString& text) const {
    if (m_observer.status) m_observer.status(text);
}

Result VoiceDocument::ChangeSamples(const std::vector<long>& numbers, const wxString& label,
                                    const std::function<Result(const VoiceSet&)>& change) {
    if (!m_set) return nothing_open();
    const VoiceSet& set = *m_set;
    // Record reads the files before and after the edit. SamplesChanged runs even when the edit
    // fails, because a change of many samples may stop part-way after writing some of them.
    const Result result = m_history.Record(set, numbers, label, [&] { return change(set); });
    SamplesChanged();
    return result;
}

Result VoiceDocument::ReplaceSampleFromFile(long n, const wxString& audioPath) {
    ReplaceReport report;
    // TRANSLATORS: the change that Undo takes back, shown as "Undo Replace sample 042" in the Edit menu.
    const wxString label = from_utf8(trf("Replace sample %s", three_digits(n)));
    const Result r = ChangeSamples({n}, label, [&](const VoiceSet& set) {
        return replace_sample(set, n, audioPath, ConvertOptions(), &report);
    });
    Tell(r ? replace_status(report) : not_replaced(n, r));
    return r;
}

Result VoiceDocument::ReplaceSampleFromFrames(long n, const AudioFrames& take, const ConvertOptions& options,
                                              ReplaceReport* report) {
    ReplaceReport written;
    // TRANSLATORS: the change that Undo takes back; "Record" is the verb: sample 042 recorded anew.
    const wxString label = from_utf8(trf("Record sample %s", three_digits(n)));
    const Result r = ChangeSamples({n}, label, [&](const VoiceSet& set) {
        return replace_sample_from_frames(set, n, take, options, &written);
    });
    Tell(r ? replace_status(written) : not_replaced(n, r));
    // The caller's report is written only on success; after a failure it stays as it was.
    if (r && report) *report = written;
    return r;
}

Result VoiceDocument::RevertSample(long n) {
    // The files may have changed outside since the last comparison.
    CompareSamples();
    // A sample that already matches the voice file is refused with a reason before any change
    // runs. No set, or a number out of range, falls through to ChangeSamples and revert_sample,
    // which report their own failure.
    if (m_set && n >= 1 && n <= m_set->SampleCount() && !IsSampleChanged(n)) {
        const wxString why = from_utf8(tr("it is as the voice file holds it"));
        Tell(from_utf8(trf("Sample %s not reverted: %s", three_digits(n), why.utf8_string())));
        return fail(Failure::Refused, wxString(), why);
    }
    // TRANSLATORS: the change that Undo takes back; "Revert" is the verb.
    const Result r = ChangeSamples({n}, from_utf8(trf("Revert sample %s", three_digits(n))),
                                   [n](const VoiceSet& set) { return revert_sample(set, n); });
    Tell(from_utf8(r ? trf("Sample %s reverted to the original", three_digits(n))
                     : trf("Sample %s not reverted: %s", three_digits(n), message_of(r).utf8_string())));
    return r;
}

Result VoiceDocument::ExtractAgain() {
    if (!m_set) return nothing_open();
    const wxString voice = m_set->OriginalVoicePath();
    // Numbers 1 to the count (600 samples give 1…600), since the import may rewrite any sample
    // file.
    std::vector<long> all(size_t(m_set->SampleCount()));
    std::iota(all.begin(), all.end(), 1L);
    // With no original voice path, nothing is touched; the error names the work folder with ".vpm"
    // appended, and ENOENT.
    const Result r = voice.empty() ? Result(fail(Failure::CannotOpen, m_set->WorkFolder() + ".vpm",
                                                 from_utf8(tr("cannot open the voice file the work folder was "
                                                              "imported from")),
                                                 ENOENT))
                                   // TRANSLATORS: the change that Undo takes back: the samples extracted
                                   // anew from the voice file.
                                   : ChangeSamples(all, from_utf8(tr("Extract again from voice file")),
                                                   [&voice](const VoiceSet&) { return import_voice(voice); });
    Tell(from_utf8(r ? trf("Extracted again from %s", voice.AfterLast('/').utf8_string())
                     : trf("Not extracted again: %s", message_of(r).utf8_string())));
    return r;
}

Result VoiceDocument::UndoSampleChange() {
    if (!m_set) return nothing_open();
    std::vector<long> numbers;
    wxString label;
    // Undo sets the label only when a step of this set exists. An empty label therefore means
    // there was nothing to undo, and no status line is shown. Samples are compared again even
    // after a failure, since part of the step may have been put back.
    const Result r = m_history.Undo(*m_set, &numbers, &label);
    SamplesChanged();
    if (r)
        // TRANSLATORS: the status line after Undo, with the change it took back: "Undone: Replace sample 042".
        Tell(from_utf8(trf("Undone: %s", label.utf8_string())));
    else if (!label.empty())
        Tell(from_utf8(trf("Undo failed: %s", message_of(r).utf8_string())));
    return r;
}

Result VoiceDocument::FixSampleFormats() {
    if (!m_set) return nothing_open();
    // Only the samples the conversion may touch are kept for Undo: one that cannot be
    // kept (a FIFO in the folder) must not stop the conversion of the others.
    std::vector<ReplaceReport> done;
    std::vector<Error> failed;
    const FormatFix plan = plan_format_fix(*m_set);
    const Result r =
        // TRANSLATORS: the change that Undo takes back.
        ChangeSamples(plan.numbers, from_utf8(tr("Convert samples to the voice's format")), [&](const VoiceSet& set) {
            return fix_sample_formats(set, plan, ConvertOptions(), &done, &failed);
        });
    wxString status = from_utf8(trf_n("%d sample converted to the voice's format",
                                      "%d samples converted to the voice's format", done.size(), done.size()));
    // When Record refuses before the fix runs, `failed` stays empty; the overall error is added so
    // the status line reads "0 samples converted; …" with the reason.
    if (failed.empty() && !r) failed.push_back(r.error());
    for (const Error& e : failed) status << "; " << message_of(e);
    Tell(status);
    return r;
}
