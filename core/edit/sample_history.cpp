#include "edit/sample_history.h"

#include <cerrno>
#include <unistd.h>

#include "base/translate.h"
#include "io/file_io.h"
#include "io/safe_replace.h"

namespace {
// The file as it is now: its bytes, or that it is not there.
Result read_state(const wxString& path, bool& existed, std::vector<uint8_t>& bytes) {
    existed = false;
    bytes.clear();
    File f;
    // A regular file only: a FIFO in its place would hold the window.
    // TRANSLATORS: after the path of a sample file; a system error may follow.
    if (Result r = open_for_reading(path, f, nullptr, from_utf8(tr("cannot keep the sample for Undo"))); !r)
        return r.error().sysError() == ENOENT ? Result() : r;
    existed = true;
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, f.fp());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kHistoryBudgetBytes)
            // TRANSLATORS: after the path of a sample file: "/…/voice_042.wav: too large to keep for Undo".
            return fail(Failure::Refused, path, from_utf8(tr("too large to keep for Undo")));
        if (got < sizeof chunk) break;
    }
    if (std::ferror(f.fp()))
        return fail_errno(Failure::CannotRead, path, from_utf8(tr("cannot keep the sample for Undo")));
    return {};
}

// FNV-1a over the file's bytes: enough to tell a file another program rewrote.
uint64_t hash_of(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

Result put_back(const wxString& path, bool existed, const std::vector<uint8_t>& bytes) {
    if (existed) return safe_replace_contents(path, bytes.data(), bytes.size(), work_folder_file());
    if (::unlink(path.fn_str()) != 0 && errno != ENOENT)
        // TRANSLATORS: after the path of a sample file; a system error follows.
        return fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot remove the new sample")));
    return {};
}
}  // namespace

Result SampleHistory::Record(const VoiceSet& set, const std::vector<long>& numbers, const wxString& label,
                             const std::function<Result()>& change) {
    Step step;
    step.set = set;
    step.label = label;
    for (long n : numbers) {
        Before before;
        before.number = n;
        if (Result r = read_state(set.SamplePath(n), before.existed, before.bytes); !r) return r;
        step.files.push_back(std::move(before));
    }

    const Result result = change();

    // Whatever the outcome, what did change can be taken back: a change of many
    // samples may fail part-way.
    std::vector<Before> changed;
    for (Before& before : step.files) {
        bool existed = false;
        std::vector<uint8_t> now;
        const bool readable = bool(read_state(set.SamplePath(before.number), existed, now));
        if (readable && existed == before.existed && now == before.bytes) continue;
        // An unreadable result never matches a file read later: Undo then keeps it.
        before.after = readable ? Written{existed, now.size(), hash_of(now)} : Written{true, UINT64_MAX, 0};
        step.bytes += before.bytes.size();
        changed.push_back(std::move(before));
    }
    step.files = std::move(changed);
    if (!step.files.empty()) Push(std::move(step));
    return result;
}

void SampleHistory::Push(Step step) {
    m_bytes += step.bytes;
    m_steps.push_back(std::move(step));
    // The newest step stays whatever its size.
    while (m_bytes > m_budget && m_steps.size() > 1) {
        m_bytes -= m_steps.front().bytes;
        m_steps.erase(m_steps.begin());
    }
}

int SampleHistory::Latest(const VoiceSet& set) const {
    for (size_t i = m_steps.size(); i-- > 0;)
        if (m_steps[i].set.IsSameSetAs(set)) return int(i);
    return -1;
}

bool SampleHistory::CanUndo(const VoiceSet& set) const { return Latest(set) >= 0; }

wxString SampleHistory::UndoLabel(const VoiceSet& set) const {
    const int i = Latest(set);
    return i >= 0 ? m_steps[size_t(i)].label : wxString();
}

Result SampleHistory::Undo(const VoiceSet& set, std::vector<long>* numbers, wxString* label) {
    const int i = Latest(set);
    if (i < 0) return fail(Failure::Refused, set.SampleBase(), from_utf8(tr("nothing to undo")));
    Step& step = m_steps[size_t(i)];
    if (numbers) numbers->clear();
    if (label) *label = step.label;

    Result first;
    std::vector<Before> left;
    for (Before& before : step.files) {
        if (numbers) numbers->push_back(before.number);
        const wxString path = set.SamplePath(before.number);
        bool existed = false;
        std::vector<uint8_t> now;
        Result r = read_state(path, existed, now);
        const bool changedSince = r && !(Written{existed, now.size(), hash_of(now)} == before.after);
        if (changedSince) {
            // Someone else's work: it is not this step's to take back.
            // TRANSLATORS: after the path of a sample file that another program changed after this window wrote it.
            r = fail(Failure::Refused, path,
                     from_utf8(tr("changed elsewhere since this window wrote it; kept as it is")));
        } else if (r) {
            r = put_back(path, before.existed, before.bytes);
        }
        if (r || changedSince) {
            step.bytes -= before.bytes.size();
            m_bytes -= before.bytes.size();
        }
        if (!r && first) first = r;
        if (!r && !changedSince) left.push_back(std::move(before));
    }
    step.files = std::move(left);
    if (step.files.empty()) m_steps.erase(m_steps.begin() + i);
    return first;
}
