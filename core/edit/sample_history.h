// The window's Undo for sample files. Each step holds the sample files one action
// overwrote or created, as they were before it, and puts them back through the
// safe replace (or removes a file the action created).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <wx/string.h>

#include "io/result.h"
#include "voice/voice_set.h"

// What the history may hold in all; the oldest steps go first. A sample is at
// most 60 s, a few megabytes: this keeps hundreds of steps.
constexpr size_t kHistoryBudgetBytes = size_t(256) << 20;

class SampleHistory {
public:
    explicit SampleHistory(size_t budgetBytes = kHistoryBudgetBytes) : m_budget(budgetBytes) {}

    // Reads sample files `numbers` of `set`, runs `change`, and keeps as one step,
    // named `label`, those files that differ afterwards (none: no step).
    // A file that is there but cannot be read refuses the change before it runs, since
    // Undo could not put it back. Returns what `change` returned.
    Result Record(const VoiceSet& set, const std::vector<long>& numbers, const wxString& label,
                  const std::function<Result()>& change);

    // Steps are kept per sample set (see VoiceSet::IsSameSetAs), so that Undo never
    // touches a set not shown.
    bool CanUndo(const VoiceSet& set) const;
    // The label of the step Undo would take back; empty when none.
    wxString UndoLabel(const VoiceSet& set) const;
    // Puts back the files of the latest step of `set`; `numbers` (may be null)
    // receives its sample numbers and `label` its label. A file that cannot be put back
    // stays in the step (Undo can be tried again) and the result says why. A file that
    // no longer holds what the step's change wrote (another program or window changed
    // it since) is kept as it is and leaves the step; the result says so.
    Result Undo(const VoiceSet& set, std::vector<long>* numbers = nullptr, wxString* label = nullptr);

    size_t StepCount() const { return m_steps.size(); }
    size_t HeldBytes() const { return m_bytes; }

private:
    // What the change left, to know it again: whether the file was there, and its
    // size and a hash of its bytes (holding the bytes would double the budget).
    struct Written {
        bool existed = false;
        uint64_t size = 0;
        uint64_t hash = 0;
        bool operator==(const Written& o) const { return existed == o.existed && size == o.size && hash == o.hash; }
    };
    struct Before {
        long number = 0;
        bool existed = false;
        std::vector<uint8_t> bytes;
        Written after;
    };
    struct Step {
        VoiceSet set;
        wxString label;
        std::vector<Before> files;
        size_t bytes = 0;
    };
    void Push(Step step);
    int Latest(const VoiceSet& set) const;

    size_t m_budget;
    std::vector<Step> m_steps;  // oldest first
    size_t m_bytes = 0;
};
