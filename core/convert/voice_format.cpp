/*
 * Finds the format a voice's samples are to have: first from the voice file Revert would restore
 * from, by reading each sample's "fmt " chunk where it lies inside that file, and else from the
 * samples in the work folder.
 */
#include "convert/voice_format.h"

#include <memory>

#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/revert_sample.h"
#include "voice/voice_set.h"

namespace {

// One sample of a voice file, read where it lies.
class EntrySource : public ByteSource {
public:
    // Shows one table entry as a byte source of its own, with offsets counted from the entry's
    // start; it holds a reference, so `voice` must outlive it.
    EntrySource(const ByteSource& voice, const SampleEntry& entry) : m_voice(voice), m_entry(entry) {}
    uint64_t size() const override { return m_entry.length; }
    bool read_at(uint64_t offset, void* dst, size_t n) const override {
        // Refuses any read past the entry's end; comparing against length - offset keeps offset +
        // n from overflowing.
        if (offset > m_entry.length || n > m_entry.length - offset) return false;
        return m_voice.read_at(m_entry.offset + offset, dst, n);
    }

private:
    const ByteSource& m_voice;
    SampleEntry m_entry;
};

bool voice_file_format(const VoiceSet& set, long prefer, WavFormat& out) {
    // The same voice file Revert would take samples from, and no other.
    if (!can_revert(set)) return false;
    Expected<std::unique_ptr<FileSource>> voice = FileSource::Open(set.OriginalVoicePath());
    if (!voice) return false;
    std::vector<SampleEntry> table;
    if (!check_voice_file(**voice, &table)) return false;
    // Only the number and format are set; the other facts stay at their defaults.
    std::vector<SampleFacts> samples(table.size());
    for (size_t k = 0; k < table.size(); ++k) {
        samples[k].number = long(k + 1);
        samples[k].hasFormat = bool(read_wav_format(EntrySource(**voice, table[k]), samples[k].format));
    }
    return shared_format(samples, prefer, out);
}

}  // namespace

bool voice_format(const VoiceSet& set, const std::vector<SampleFacts>& samples, long prefer, WavFormat& out) {
    // The voice file wins; the folder's samples count only when it gives no format.
    return voice_file_format(set, prefer, out) || shared_format(samples, prefer, out);
}
