// Where a recording session stands: the sample on show, the samples kept in this
// session, and which sample Previous, Next and a kept take lead to.
#pragma once
#include <set>
#include <wx/string.h>

class RecordSession {
public:
    // Samples 1..sampleCount. `recordedBefore` lists samples that count as recorded
    // already (changed from the voice file before this session); they are not
    // counted as recorded in this session.
    explicit RecordSession(long sampleCount, std::set<long> recordedBefore = {});

    long Count() const { return m_count; }
    long Current() const { return m_current; }
    // Shows sample n (ignored outside 1..Count()).
    void SetCurrent(long n);

    // When set, Previous, Next and the move after a kept take pass over recorded samples.
    void SetOnlyNotRecorded(bool only) { m_onlyNotRecorded = only; }

    bool IsRecorded(long n) const { return m_kept.count(n) || m_before.count(n); }
    // Kept from the microphone in this session (not merely changed before it).
    bool IsKept(long n) const { return m_kept.count(n) > 0; }
    void MarkKept(long n);

    // The sample Previous / Next go to; 0 when there is none.
    long Previous() const;
    long Next() const;
    // Where a kept take moves on to: Next(), or with only samples not yet recorded
    // the first of them from the start; 0 when every sample is recorded.
    long AfterKeep() const;

    // "Sample 37 of 110, 12 recorded in this session"
    wxString ProgressText() const;

private:
    bool Wanted(long n) const { return !m_onlyNotRecorded || !IsRecorded(n); }

    long m_count;
    long m_current = 1;
    bool m_onlyNotRecorded = false;
    std::set<long> m_before;
    std::set<long> m_kept;
};
