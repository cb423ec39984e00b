// tembrix-vpm play: plays one sample, or one sentence of the voice file, to its end.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "audio/sentence_player.h"
#include "audio/sound.h"
#include "cli/commands.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm play FILE --sample N | --sentence N";

void print_help() {
    std::printf(
        "usage: %s\n"
        "Plays a sample or a sentence to its end, then returns.\n"
        "FILE is a .vpm voice file (the samples are read from inside it; nothing is written)\n"
        "or any file of a work folder (the sample files are played by number).\n"
        "  --sample N     sample number N (1-based)\n"
        "  --sentence N   sentence N (1 to %d) of the voice file's header: its samples one\n"
        "                 after another, at most %d s; values that name no sample are skipped\n",
        kUsage, kSentenceSlots, kMaxSentenceSeconds);
}

// Where the samples come from: a voice file's sample table, or the files of a work folder.
class SampleSource {
public:
    bool Open(const Target& target, wxString& reason) {
        m_target = target;
        if (!target.isVoiceFile) return true;
        m_voice = open_source(target.path, "", reason);
        if (!m_voice) return false;
        wxString why;
        // Checked whole, but only the entries that are played are kept: one at a time.
        if (!check_voice_file(*m_voice, m_header, nullptr, &why)) {
            reason = "'" + target.path + "': " + why;
            return false;
        }
        return true;
    }

    // Sample number n, decoded; false with a one-line reason when it cannot be played.
    bool Load(long n, Sound& sound, wxString& reason) const {
        if (!m_target.isVoiceFile) {
            const wxString path = sample_file_path(m_target.sampleBase, n);
            if (Result r = sound.Create(std::string(path.utf8_str())); !r)
                return refuse(wxString::Format("sample %ld ('%s')", n, path), r, reason);
            return true;
        }
        if (n < 1 || uint64_t(n) > m_header.SampleCount) {
            reason = wxString::Format("'%s' has no sample %ld (it holds %u)", m_target.path, n,
                                      unsigned(m_header.SampleCount));
            return false;
        }
        // The entry was checked against the file's size; the sound reads only what it plays.
        SampleEntry e;
        if (!read_sample_entry(*m_voice, m_header, uint32_t(n - 1), e)) {
            reason = wxString::Format("cannot read sample %ld of '%s'", n, m_target.path);
            return false;
        }
        if (Result r = sound.Create(std::string(m_target.path.utf8_str()), e.offset, e.length); !r)
            return refuse(wxString::Format("sample %ld of '%s'", n, m_target.path), r, reason);
        return true;
    }

    // The sample numbers of sentence `slot` (0-based), as the header resolves them:
    // values of SampleCount or more name no sample.
    bool Sentence(int slot, std::vector<long>& numbers, wxString& reason) const {
        std::vector<uint8_t> image;
        uint32_t sampleCount = 0;
        if (m_target.isVoiceFile) {
            image.resize(size_t(m_header.HeaderSize) + kSampleEntrySize);
            if (!m_voice->read_at(0, image.data(), image.size())) {
                reason = "cannot read '" + m_target.path + "'";
                return false;
            }
            sampleCount = m_header.SampleCount;
        } else {
            const wxString path = header_image_path(m_target.sampleBase);
            auto src = open_source(path, "header image", reason);
            if (!src) return false;
            VoiceHeader header;
            wxString why;
            if (!check_header_image(*src, header, &why)) {
                reason = "'" + path + "': " + why;
                return false;
            }
            image.resize(size_t(std::min<uint64_t>(src->size(), kSentenceImageReach)));
            if (!src->read_at(0, image.data(), image.size())) {
                reason = "cannot read header image '" + path + "'";
                return false;
            }
            sampleCount = header.SampleCount;
        }
        SentenceTable table;
        table.SetImage(std::move(image), nullptr);
        numbers.clear();
        for (uint16_t v : table.SlotValues(slot))
            if (v < sampleCount) numbers.push_back(long(v) + 1);
        return true;
    }

private:
    static bool refuse(const wxString& what, const Result& why, wxString& reason) {
        reason = what + " cannot be played: " + message_of(why);
        return false;
    }

    Target m_target;
    std::unique_ptr<FileSource> m_voice;
    VoiceHeader m_header;
};

int play(const Sound& sound) {
    const Result played = sound.Play(Sound::SYNC);
    Sound::Shutdown();
    if (played) return kExitOk;
    return fail(message_of(played));
}

}  // namespace

int cmd_play(const Args& args) {
    if (wants_help(args)) {
        print_help();
        return kExitOk;
    }
    std::string file;
    bool haveFile = false;
    const char* what = nullptr;  // "--sample" or "--sentence"
    long n = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sample" || a == "--sentence") {
            if (what) return usage_error("play", kUsage, "give one of --sample and --sentence, once");
            if (i + 1 >= args.size()) return usage_error("play", kUsage, from_utf8(a) + " needs a number");
            if (!parse_long(args[i + 1], n) || n < 1)
                return usage_error("play", kUsage,
                                   from_utf8(a) + " takes a number from 1 up, not '" + from_utf8(args[i + 1]) + "'");
            what = a == "--sample" ? "--sample" : "--sentence";
            ++i;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("play", kUsage, "unknown option '" + from_utf8(a) + "'");
        } else if (haveFile) {
            return usage_error("play", kUsage, "more than one FILE");
        } else {
            file = a;
            haveFile = true;
        }
    }
    if (!haveFile) return usage_error("play", kUsage, "FILE is missing");
    if (!what) return usage_error("play", kUsage, "give --sample N or --sentence N");
    const bool sentence = std::string(what) == "--sentence";
    if (sentence && n > kSentenceSlots)
        return usage_error("play", kUsage, wxString::Format("there are %d sentences, not %ld", kSentenceSlots, n));

    Target target;
    wxString reason;
    if (!resolve_target(from_utf8(file), target, reason)) return fail(reason);
    SampleSource samples;
    if (!samples.Open(target, reason)) return fail(reason);

    if (!sentence) {
        Sound sound;
        if (!samples.Load(n, sound, reason)) return fail(reason);
        return play(sound);
    }
    std::vector<long> numbers;
    if (!samples.Sentence(int(n - 1), numbers, reason)) return fail(reason);
    // Every sample is decoded before the first is heard: a sentence plays whole (up to
    // the sentence cap) or not at all.
    Sound joined;
    if (!join_sentence(numbers.size(), [&](size_t i, Sound& sound) { return samples.Load(numbers[i], sound, reason); },
                       joined))
        return fail(wxString::Format("sentence %ld: ", n) + reason);
    if (!joined.IsOk()) return kExitOk;  // an empty sentence: nothing to hear
    return play(joined);
}
