/*
 * Keeps a 1-based cursor over the samples and the set of samples kept in this session. Previous,
 * Next and AfterKeep scan outward from the cursor and skip what Wanted rejects.
 */
#include "record/record_session.h"

#include <algorithm>

#include "base/translate.h"

RecordSession::RecordSession(long sampleCount, std::set<long> recordedBefore)
    : m_count(std::max(sampleCount, 0L)), m_current(m_count > 0 ? 1 : 0), m_before(std::move(recordedBefore)) {}

void RecordSession::SetCurrent(long n) {
    if (n >= 1 && n <= m_count) m_current = n;
}

void RecordSession::MarkKept(long n) {
    if (n >= 1 && n <= m_count) m_kept.insert(n);
}

long RecordSession::Previous() const {
    for (long n = m_current - 1; n >= 1; --n)
        if (Wanted(n)) return n;
    return 0;
}

long RecordSession::Next() const {
    for (long n = m_current + 1; n <= m_count; ++n)
        if (Wanted(n)) return n;
    return 0;
}

long RecordSession::AfterKeep() const {
    if (const long n = Next()) return n;
    if (!m_onlyNotRecorded) return 0;
    // The samples skipped earlier are the rest of the walk.
    for (long n = 1; n <= m_count; ++n)
        if (Wanted(n) && n != m_current) return n;
    return 0;
}

wxString RecordSession::ProgressText() const {
    return wxString::FromUTF8(trf("Sample %d of %d, %d recorded in this session", m_current, m_count, m_kept.size()));
}
