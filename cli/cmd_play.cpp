// tembrix-vpm play: plays one sample, or one sentence of the voice file, to its end.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "audio/sentence_player.h"
#include "audio/sound.h"
#include "cli/commands.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

// The help states the sentence cap.
static_assert(kMaxSentencePlaySeconds == kMaxSentenceSeconds, "play's help states the sentence cap");

namespace {

// Where the samples come from: a voice file's sample table, or the files of a work folder.
class SampleSource {
public:
    Result Open(const wxString& file) {
        m_path = file;
        if (!names_voice_file(file)) {
            Expected<VoiceSet> set = open_voice_set(file);
            if (!set) return set.error();
            m_sentences = set->Sentences();
            m_set = std::move(*set);
            m_sampleCount = uint32_t(m_set->SampleCount());
            return Result();
        }
        Expected<std::unique_ptr<FileSource>> voice = FileSource::Open(file);
        if (!voice) return voice.error();
        m_voice = std::move(*voice);
        // Checked whole, but only the entries that are played are kept: one at a time.
        Expected<HeaderImage> image = read_header_image(*m_voice, true, file);
        if (!image) return image.error();
        m_header = image->header;
        m_sampleCount = m_header.SampleCount;
        m_sentences.SetImage(std::move(image->bytes), nullptr);
        return Result();
    }

    // Sample number n, decoded; false with a one-line reason when it cannot be played.
    bool Load(long n, Sound& sound, wxString& reason) const {
        if (m_set) {
            const wxString path = m_set->SamplePath(n);
            if (Result r = sound.Create(std::string(path.utf8_str())); !r)
                return refuse(wxString::Format("sample %ld ('%s')", n, path), r, reason);
            return true;
        }
        if (n < 1 || uint64_t(n) > m_header.SampleCount) {
            reason = wxString::Format("'%s' has no sample %ld (it holds %u)", m_path, n,
                                      unsigned(m_header.SampleCount));
            return false;
        }
        // The entry was checked against the file's size; the sound reads only what it plays.
        SampleEntry e;
        if (!read_sample_entry(*m_voice, m_header, uint32_t(n - 1), e)) {
            reason = wxString::Format("cannot read sample %ld of '%s'", n, m_path);
            return false;
        }
        if (Result r = sound.Create(std::string(m_path.utf8_str()), e.offset, e.length); !r)
            return refuse(wxString::Format("sample %ld of '%s'", n, m_path), r, reason);
        return true;
    }

    // The sample numbers of sentence `slot` (0-based), as the header resolves them:
    // values of SampleCount or more name no sample.
    std::vector<long> Sentence(int slot) const {
        std::vector<long> numbers;
        for (uint16_t v : m_sentences.SlotValues(slot))
            if (v < m_sampleCount) numbers.push_back(long(v) + 1);
        return numbers;
    }

private:
    static bool refuse(const wxString& what, const Result& why, wxString& reason) {
        reason = what + " cannot be played: " + message_of(why);
        return false;
    }

    wxString m_path;
    std::optional<VoiceSet> m_set;           // FILE names a work folder's set
    std::unique_ptr<FileSource> m_voice;     // FILE is a voice file
    VoiceHeader m_header;
    SentenceTable m_sentences;
    uint32_t m_sampleCount = 0;
};

int play(const Sound& sound) {
    const Result played = sound.Play(Sound::SYNC);
    Sound::Shutdown();
    if (played) return kExitOk;
    return fail(message_of(played));
}

}  // namespace

int cmd_play(const Args& args) {
    const bool sentence = args.has("--sentence");
    const long n = sentence ? args.whole("--sentence") : args.whole("--sample");
    SampleSource samples;
    if (Result r = samples.Open(from_utf8(args.text("FILE"))); !r) return fail(r.error());
    wxString reason;

    if (!sentence) {
        Sound sound;
        if (!samples.Load(n, sound, reason)) return fail(reason);
        return play(sound);
    }
    const std::vector<long> numbers = samples.Sentence(int(n - 1));
    // Every sample is decoded before the first is heard: a sentence plays whole (up to
    // the sentence cap) or not at all.
    Sound joined;
    if (!join_sentence(numbers.size(), [&](size_t i, Sound& sound) { return samples.Load(numbers[i], sound, reason); },
                       joined))
        return fail(wxString::Format("sentence %ld: ", n) + reason);
    if (!joined.IsOk()) return kExitOk;  // an empty sentence: nothing to hear
    return play(joined);
}
