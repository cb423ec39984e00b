// tembrix-vpm play: plays one sample, or one sentence of the voice file, to its end.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <wx/translation.h>

#include "audio/sentence_player.h"
#include "audio/sound.h"
#include "cli/commands.h"
#include "convert/playback_frames.h"
#include "convert/read_audio.h"
#include "io/file_names.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

// The help states the sentence cap.
static_assert(kMaxSentencePlaySeconds == kMaxSentenceSeconds, "play's help states the sentence cap");
// The core decodes into what the sound layer plays, up to what it plays.
static_assert(kPlaybackRate == Sound::kRate, "the core decodes at the sound layer's rate");
static_assert(int(kMaxInputSeconds) == Sound::kMaxSeconds, "the decoder's cap is the sound layer's");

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

    // Sample number n, decoded; the failure says why it cannot be played.
    Result Load(long n, Sound& sound) const {
        if (m_set) {
            const wxString path = m_set->SamplePath(n);
            std::vector<float> frames;
            Result r = load_playback(path, frames);
            if (r) r = sound.Create(frames);
            if (!r)
                return refuse(wxString::Format(_("sample %ld ('%s') cannot be played: %s"), n, path, message_of(r)), r);
            return Result();
        }
        if (n < 1 || uint64_t(n) > m_header.SampleCount)
            return fail(Failure::Refused, wxString(),
                        wxString::Format(_("'%s' has no sample %ld (it holds %u)"), m_path, n,
                                         unsigned(m_header.SampleCount)));
        // The entry was checked against the file's size; the sound reads only what it plays.
        SampleEntry e;
        if (!read_sample_entry(*m_voice, m_header, uint32_t(n - 1), e))
            return fail(Failure::CannotRead, wxString(), wxString::Format(_("cannot read sample %ld of '%s'"), n, m_path));
        std::vector<float> frames;
        Result r = load_playback(m_path, e.offset, e.length, frames);
        if (r) r = sound.Create(frames);
        if (!r)
            return refuse(wxString::Format(_("sample %ld of '%s' cannot be played: %s"), n, m_path, message_of(r)), r);
        return Result();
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
    // `message` says why (it holds message_of(why)); the failure keeps why's kind.
    static Result refuse(const wxString& message, const Result& why) {
        return Error(why.error().kind(), std::string(), message.utf8_string());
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
    if (Result r = samples.Open(file_name_text(args.text("FILE"))); !r) return fail(r.error());
    if (!sentence) {
        Sound sound;
        if (Result r = samples.Load(n, sound); !r) return fail(r.error());
        return play(sound);
    }
    const std::vector<long> numbers = samples.Sentence(int(n - 1));
    // Every sample is decoded before the first is heard: a sentence plays whole (up to
    // the sentence cap) or not at all.
    Sound joined;
    Result loaded;
    const auto load = [&](size_t i, Sound& sound) { return (loaded = samples.Load(numbers[i], sound)).ok(); };
    if (!join_sentence(numbers.size(), load, joined)) return fail(wxString::Format(_("sentence %ld: %s"), n, message_of(loaded)));
    if (!joined.IsOk()) return kExitOk;  // an empty sentence: nothing to hear
    return play(joined);
}
