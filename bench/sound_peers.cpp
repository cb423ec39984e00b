// Tembrix's sound beside sox's and ffmpeg's on the same inputs, as a table:
//   ima     IMA ADPCM SNR (dB) of speech, a 440 Hz sine, a sweep and white noise,
//           each encoder's file decoded by libsndfile
//   preview images of a 22050 Hz sample played at 48000 Hz: the level at 22050 - f
//           against the level at f (dB), and the level at 9 kHz against 1 kHz (droop)
//   ceiling the decoded sample peak and true peak of a loud take written as PCM8,
//           PCM16 and IMA ADPCM (Tembrix: levelled with its limiter; sox: "gain -n -1")
//   trim    what the trim keeps before and after a word recorded in white noise
//   denoise speech in white and fan noise at -45 dBFS RMS: how much lower the noise
//           between the words is, the loudness change, and the spectral flatness of
//           what is left of the noise against the input noise's own spectrum (input's
//           -> output's; lower when tones warble in it)
// sox and ffmpeg run where they are installed (sox is, with the tests); a peer that
// is missing prints "-". Speech comes from eSpeak NG when the bench was built with it,
// else from the synthetic word of the tests. Run: bench_sound_peers [section...]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "support/playback_sound.h"
#include "convert/convert_take.h"
#include "convert/denoise.h"
#include "convert/encoded_peaks.h"
#include "convert/ima_adpcm.h"
#include "convert/loudness.h"
#include "convert/trim.h"
#include "convert/wav_writer.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/takes.h"

#ifdef TEMBRIX_BENCH_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace {

// Every generated signal and written reference file uses this rate unless a caller passes another.
// The preview section measures images at kRate - f against it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Signal = std::vector<float>;

// main points this at a TempDir that lives for the whole run, and path() dereferences it, so every
// helper that writes a file needs main to have set it first.
fixtures::TempDir* g_dir = nullptr;

// Asks the shell whether the tool is on PATH. A missing tool turns its cells into "-" rather than
// stopping the section.
bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}
// All output of the command is discarded and only exit status 0 counts as success, so a tool that
// fails after writing part of a file is treated like a missing one for that cell.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
std::string path(const std::string& name) { return *g_dir / name; }

void write_pcm16(const std::string& file, const Signal& x, int rate = kRate) {
    if (!audio_files::write(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, x)) std::abort();
}
void write_float(const std::string& file, const Signal& x, int rate = kRate) {
    if (!audio_files::write(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 1, x)) std::abort();
}
// Decodes through audio_files and keeps only the first channel. On a read failure it returns false
// before touching out; rate is filled only when asked for.
bool read_mono(const std::string& file, Signal& out, int* rate = nullptr) {
    audio_files::Decoded d;
    if (!audio_files::read(file, d)) return false;
    out = audio_files::first_channel(d.samples, d.channels);
    if (rate) *rate = d.rate;
    return true;
}
// Rounded to 16 bits as the file holds it: every encoder starts from the same samples.
Signal as_pcm16(Signal x) {
    // Example: 0.5 gives nearbyint(16384) / 32768, which is exactly 0.5; 1.0 gives 32768, clamped
    // to 32767, so full scale comes back as 32767/32768.
    for (float& v : x) v = float(std::clamp(std::nearbyint(double(v) * 32768), -32768.0, 32767.0) / 32768);
    return x;
}

// -999 stands in for zero or negative power, so silence prints as a number instead of -inf.
double db(double power) { return power > 0 ? 10 * std::log10(power) : -999; }
// Only the overlap of the two lengths is compared, so padding an encoder adds at the end is
// ignored. The error is floored at 1e-30, so an exact copy gives a large finite SNR instead of a
// division by zero.
double snr(const Signal& ref, const Signal& got) {
    const size_t n = std::min(ref.size(), got.size());
    double s = 0, e = 0;
    for (size_t i = 0; i < n; ++i) {
        s += double(ref[i]) * ref[i];
        e += (double(ref[i]) - got[i]) * (double(ref[i]) - got[i]);
    }
    return db(s / std::max(e, 1e-30));
}
// Power of `x` at `hz` (Goertzel over all of it), in dB.
double tone_db(const Signal& x, double hz, int rate) {
    // w is the tone's phase step per sample and c = 2cos(w) drives the Goertzel recurrence s = x +
    // c*s1 - s2.
    const double w = 2 * kPi * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    // A Hann window keeps the strong tone's skirt off a weak image.
    for (size_t i = 0; i < x.size(); ++i) {
        const double win = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(x.size()));
        const double s = x[i] * win + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // s1² + s2² - c*s1*s2 is the squared magnitude at hz, and dividing by N² keeps it from growing
    // with length. Only differences of two tone_db values are ever printed, so the Hann window's
    // constant loss cancels.
    return db((s1 * s1 + s2 * s2 - c * s1 * s2) / (double(x.size()) * double(x.size())));
}
// Copies the samples into a mono AudioFrames at the given rate, the form the convert, loudness and
// trim functions take.
AudioFrames frames(const Signal& x, int rate = kRate) {
    AudioFrames a;
    a.samples = x;
    a.rate = rate;
    a.channels = 1;
    return a;
}
// A failed peer or a non-finite value prints an eight-character dash, so the row stays aligned in
// the default width.
std::string cell(double v, bool ok = true, const char* fmt = "%8.2f") {
    if (!ok || !std::isfinite(v)) return "       -";
    char b[32];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

// ---- inputs ----

Signal speech() {
#ifdef TEMBRIX_BENCH_ESPEAK
    // Being static, the synthesis runs once per process and later calls reuse it; a captureless
    // lambda can only append to it because it is static.
    static Signal said;
    if (said.empty()) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        espeak_SetSynthCallback([](short* wav, int n, espeak_EVENT*) {
            for (int i = 0; i < n; ++i) said.push_back(float(wav[i]) / 32768.0f);
            return 0;
        });
        espeak_SetVoiceByName("en");
        const char text[] = "In three hundred metres, turn left. Then keep right at the roundabout.";
        espeak_Synth(text, sizeof text, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, nullptr);
        espeak_Synchronize();
        // espeak_Initialize returns the rate it synthesises at. Any rate other than kRate drops
        // the speech, and the synthetic words below are used instead, since every section assumes
        // kRate.
        if (rate != kRate) said.clear();
    }
    if (!said.empty()) {
        // At -16 LUFS or so, as a recording levelled for a voice.
        float peak = 0;
        for (float v : said) peak = std::max(peak, std::fabs(v));
        Signal x = said;
        // Scales a copy so its peak is 0.7 of full scale; the cached said stays as synthesised.
        for (float& v : x) v *= 0.7f / peak;
        return x;
    }
#endif
    // Two synthetic words from the tests' takes, at -14 and then -18, are joined one after the
    // other so the fallback also has a pause between words.
    Signal x = takes::take(kRate, takes::word(kRate, -14), takes::Room::Silence, 0, 0.2, 0.2);
    const Signal w2 = takes::take(kRate, takes::word(kRate, -18, 25), takes::Room::Silence, 0, 0.1, 0.3);
    x.insert(x.end(), w2.begin(), w2.end());
    return x;
}
// amp is linear, so 0.5 peaks at about -6 dBFS. The length is seconds * kRate samples, e.g. 2 s
// gives 44100.
Signal sine(double hz, double seconds, double amp) {
    Signal x(size_t(seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i) x[i] = float(amp * std::sin(2 * kPi * hz * double(i) / kRate));
    return x;
}
Signal sweep(double seconds) {
    Signal x(size_t(seconds * kRate));
    // The phase is the integral of f0·e^(kt). With k = ln(f1/f0)/seconds, the instantaneous
    // frequency rises exponentially from 50 Hz and reaches 10 kHz exactly at the last second.
    const double f0 = 50, f1 = 10000, k = std::log(f1 / f0) / seconds;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = double(i) / kRate;
        x[i] = float(0.5 * std::sin(2 * kPi * f0 * (std::exp(k * t) - 1) / k));
    }
    return x;
}
Signal noise(double seconds, double dbfs, unsigned seed = 9) {
    return takes::room(kRate, seconds, takes::Room::White, dbfs, seed);
}
// ---- ima ----

void ima_section() {
    std::printf("\nIMA ADPCM SNR (dB), 22050 Hz mono, decoded by libsndfile\n");
    std::printf("%-10s %8s %8s %8s %8s %8s\n", "signal", "sox", "ffmpeg", "ff-tr8", "Tembrix", "T-sox");
    const bool sox = have("sox"), ff = have("ffmpeg");
    const std::pair<const char*, Signal> signals[] = {
        {"speech", speech()}, {"sine 440", sine(440, 2, 0.5)}, {"sweep", sweep(3)}, {"noise", noise(2, -12)}};
    for (const auto& [name, raw] : signals) {
        // Every encoder gets the same 16-bit-rounded samples written to ref.wav, and SNR is taken
        // against those, so PCM16 rounding never counts as coding error.
        const Signal x = as_pcm16(raw);
        write_pcm16(path("ref.wav"), x);
        Signal got;
        // NAN marks a peer that is missing or failed, and cell prints it as a dash.
        double soxSnr = NAN, ffSnr = NAN, ffTrSnr = NAN;
        if (sox && run("sox " + path("ref.wav") + " -e ima-adpcm " + path("sox.wav")) &&
            read_mono(path("sox.wav"), got))
            soxSnr = snr(x, got);
        // ffmpeg uses 512-byte blocks like our encoder below. The ff-tr8 row is the same command
        // with trellis 8 added.
        if (ff && run("ffmpeg -y -i " + path("ref.wav") + " -c:a adpcm_ima_wav -block_size 512 " + path("ff.wav")) &&
            read_mono(path("ff.wav"), got))
            ffSnr = snr(x, got);
        if (ff &&
            run("ffmpeg -y -i " + path("ref.wav") + " -c:a adpcm_ima_wav -block_size 512 -trellis 8 " +
                path("fft.wav")) &&
            read_mono(path("fft.wav"), got))
            ffTrSnr = snr(x, got);
        // Our encoder gets the same 512-byte block and mono layout, with samples per block derived
        // from that block size. Its file goes through the same libsndfile decode as the peers'
        // files.
        std::vector<uint8_t> wav;
        WavFormat f;
        f.codec = WavCodec::ImaAdpcm;
        f.tag = 0x11;
        f.rate = kRate;
        f.channels = 1;
        f.bits = 4;
        f.blockAlign = 512;
        f.samplesPerBlock = ima_samples_per_block(512, 1);
        double ours = NAN;
        if (encode_wav(frames(x), f, false, wav)) {
            fixtures::write_file(path("ours.wav"), wav);
            if (read_mono(path("ours.wav"), got)) ours = snr(x, got);
        }
        // T-sox is our SNR minus sox's. When sox is missing that difference is NaN and prints as a
        // dash.
        std::printf("%-10s %s %s %s %s %s\n", name, cell(soxSnr).c_str(), cell(ffSnr).c_str(), cell(ffTrSnr).c_str(),
                    cell(ours).c_str(), cell(ours - soxSnr).c_str());
    }
}

// ---- preview ----

// The 48 kHz sound the preview plays for a 22050 Hz sample of `x`.
bool tembrix_preview(const Signal& x, Signal& out) {
    // Writes the sample as 16-bit WAV and loads it through playback_sound::load, so what is
    // measured is that loader's 16-bit output, turned back into floats.
    write_pcm16(path("p.wav"), x);
    Sound s;
    if (!playback_sound::load(path("p.wav"), s)) return false;
    out.clear();
    for (int16_t v : s.Samples()) out.push_back(float(v) / 32768.0f);
    return true;
}
// SDL's own converter, as the preview used before.
bool sdl_preview(const Signal& x, Signal& out) {
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i) pcm[i] = int16_t(std::lround(x[i] * 32767));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kRate, AUDIO_S16SYS, 1, 48000) <= 0) return false;
    // SDL converts in place, and the output can be longer than the input, so the buffer is sized
    // to len_mult times the input bytes.
    std::vector<Uint8> buf(pcm.size() * 2 * size_t(cvt.len_mult));
    std::memcpy(buf.data(), pcm.data(), pcm.size() * 2);
    cvt.buf = buf.data();
    cvt.len = int(pcm.size() * 2);
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    // len_cvt is the converted length in bytes; halving it gives the number of 16-bit samples.
    out.resize(size_t(cvt.len_cvt) / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(reinterpret_cast<int16_t*>(buf.data())[i]) / 32768.0f;
    return true;
}
bool tool_preview(const std::string& command, Signal& out) {
    int rate = 0;
    // Succeeds only if the tool exits with 0, its o.wav decodes, and that file is at 48000 Hz; a
    // tool that kept 22050 Hz gets a dash.
    return run(command) && read_mono(path("o.wav"), out, &rate) && rate == 48000;
}

void preview_section() {
    std::printf("\nPreview at 48000 Hz of a 22050 Hz sample: image at 22050-f against f (dB); droop at 9 kHz (dB)\n");
    std::printf("%-12s %9s %9s %9s %9s\n", "tone", "SDL", "sox", "ffmpeg", "Tembrix");
    const bool sox = have("sox"), ff = have("ffmpeg");
    using Path = std::function<bool(const Signal&, Signal&)>;
    // The paths are in column order: SDL, sox, ffmpeg, Tembrix. The two lambdas still write i.wav
    // but return false when their tool is missing.
    const Path paths[] = {sdl_preview,
                          [&](const Signal& x, Signal& o) {
                              write_pcm16(path("i.wav"), x);
                              return sox && tool_preview("sox " + path("i.wav") + " -r 48000 " + path("o.wav"), o);
                          },
                          [&](const Signal& x, Signal& o) {
                              write_pcm16(path("i.wav"), x);
                              return ff &&
                                     tool_preview("ffmpeg -y -i " + path("i.wav") + " -ar 48000 " + path("o.wav"), o);
                          },
                          tembrix_preview};
    // For a tone at f the image is measured at kRate - f; for example 8000 Hz gives an image at
    // 14050 Hz. Each cell is the image level minus the tone level, so a lower number means a
    // weaker image.
    for (double hz : {1000.0, 8000.0, 10000.0}) {
        std::printf("%-12s", (std::to_string(int(hz)) + " Hz").c_str());
        const Signal x = sine(hz, 1.0, 0.5);
        for (const Path& p : paths) {
            Signal o;
            const bool ok = p(x, o);
            std::printf(" %s",
                        cell(ok ? tone_db(o, kRate - hz, 48000) - tone_db(o, hz, 48000) : NAN, ok, "%9.1f").c_str());
        }
        std::printf("\n");
    }
    std::printf("%-12s", "droop 9 kHz");
    for (const Path& p : paths) {
        Signal a, b;
        // Both tones have the same amplitude and pass through the same path, so a droop of 0 means
        // 9 kHz comes out as loud as 1 kHz.
        const bool ok = p(sine(1000, 1.0, 0.5), a) && p(sine(9000, 1.0, 0.5), b);
        std::printf(" %s", cell(ok ? tone_db(b, 9000, 48000) - tone_db(a, 1000, 48000) : NAN, ok, "%9.2f").c_str());
    }
    std::printf("\n");
}

// ---- ceiling ----

void ceiling_section() {
    std::printf(
        "\nCeiling: a loud take (speech, 12 dB above full scale before levelling) written as each format,\n"
        "decoded: sample peak dBFS / true peak dBTP\n");
    std::printf("%-10s %17s %17s\n", "format", "sox gain -n -1", "Tembrix");
    Signal x = speech();
    // Times 4 is about +12 dB, which takes peaks well past full scale. It is written as float so
    // the file keeps those overs.
    for (float& v : x) v *= 4.0f;
    write_float(path("loud.wav"), x);
    const bool sox = have("sox");
    struct Kind {
        const char* name;
        const char* soxArgs;
        WavFormat format;
    };
    // The IMA entry carries the same values the ima section sets field by field, including
    // 512-byte blocks.
    WavFormat pcm16{WavCodec::Pcm, 1, kRate, 1, 16, 2, 0}, pcm8{WavCodec::Pcm, 1, kRate, 1, 8, 1, 0},
        ima{WavCodec::ImaAdpcm, 0x11, kRate, 1, 4, 512, ima_samples_per_block(512, 1)};
    const Kind kinds[] = {
        {"PCM8", "-b 8 -e unsigned-integer", pcm8}, {"PCM16", "-b 16", pcm16}, {"IMA ADPCM", "-e ima-adpcm", ima}};
    for (const Kind& k : kinds) {
        // Decodes a file and returns its sample peak and true peak. When the file can't be read it
        // sets ok to false and returns a default Peaks.
        auto peaks_of = [](const std::string& file, bool& ok) {
            Signal y;
            ok = read_mono(file, y);
            Peaks p;
            if (!ok) return p;
            const AudioFrames a = frames(y);
            p.sampleDbfs = peak_dbfs(a);
            p.trueDbtp = true_peak_dbtp(a);
            return p;
        };
        // sox writes each format with its arguments and applies gain -n -1 in the same command.
        bool soxOk = sox && run("sox " + path("loud.wav") + " " + k.soxArgs + " " + path("s.wav") + " gain -n -1");
        // When sox is missing or fails, soxOk stays false, so its cells print dashes whatever the
        // default Peaks holds.
        const Peaks s = soxOk ? peaks_of(path("s.wav"), soxOk) : Peaks();
        Converted c;
        // Levelled to -12 LUFS: loud enough that the limiter works hard.
        bool oursOk = convert_take(frames(x), k.format, -12.0, ConvertOptions(), c).ok();
        Peaks o;
        if (oursOk) {
            fixtures::write_file(path("t.wav"), c.wav);
            o = peaks_of(path("t.wav"), oursOk);
        }
        char a[40], b[40];
        // Each value is formatted %6.2f, and the pair is joined with " /" to fill one 17-wide
        // column.
        std::snprintf(a, sizeof a, "%s /%s", cell(s.sampleDbfs, soxOk, "%6.2f").c_str(),
                      cell(s.trueDbtp, soxOk, "%6.2f").c_str());
        std::snprintf(b, sizeof b, "%s /%s", cell(o.sampleDbfs, oursOk, "%6.2f").c_str(),
                      cell(o.trueDbtp, oursOk, "%6.2f").c_str());
        std::printf("%-10s %17s %17s\n", k.name, a, b);
    }
}

// ---- trim ----

void trim_section() {
    std::printf("\nTrim of a 0.57 s word with 1 s of white noise each side: seconds kept before / after the word\n");
    std::printf("%-12s %15s %15s\n", "noise", "sox silence", "Tembrix");
    const bool sox = have("sox");
    // All three noise floors are below the -45 dBFS threshold given to sox, with the loudest 5 dB
    // under it.
    for (double noiseDb : {-60.0, -57.0, -50.0}) {
        const Signal word = takes::word(kRate, -12);
        const Signal x = takes::take(kRate, word, takes::Room::White, noiseDb);
        write_float(path("take.wav"), x);
        // sox's own recipe: cut from each end up to the first 10 ms above -45 dBFS.
        Signal y;
        const bool soxOk = sox &&
                           run("sox " + path("take.wav") + " " + path("st.wav") +
                               " silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse") &&
                           read_mono(path("st.wav"), y);
        const double wordS = double(word.size()) / kRate;
        // sox's output shows nothing of where the word lies, so only one total is reported: the
        // output length minus the word's length.
        const double soxKept = double(y.size()) / kRate - wordS;
        const AudioFrames a = frames(x);
        const SoundSpan kept = trim_span(a, find_sound(a));
        // The word is taken to start 1 s into the take and end wordS later. Example: kept.first =
        // 19845 gives a lead of 1 - 0.9 = 0.1 s.
        const double lead = 1.0 - double(kept.first) / kRate, tail = double(kept.end) / kRate - 1.0 - wordS;
        char s[40], t[40];
        std::snprintf(s, sizeof s, "%s total", cell(soxKept, soxOk, "%6.3f").c_str());
        std::snprintf(t, sizeof t, "%6.3f /%6.3f", lead, tail);
        std::printf("%-12s %15s %15s\n", (cell(noiseDb, true, "%.0f") + " dBFS").c_str(), s, t);
    }
}

// ---- denoise ----

void denoise_section() {
    std::printf(
        "\nNoise reduction, speech with noise at -45 dBFS RMS: noise between words lowered by (dB), loudness change "
        "(LU),\n"
        "spectral flatness of the noise left (input -> output)\n");
    std::printf("%-8s %-8s %10s %10s %18s\n", "noise", "tool", "gaps dB", "loud LU", "flatness");
    // Two sentences with half a second between them, as a phrase with a pause.
    Signal clean = speech();
    const Signal again = clean;
    clean.resize(clean.size() + size_t(kRate / 2), 0.0f);
    clean.insert(clean.end(), again.begin(), again.end());
    // A frame of 20 ms is 441 samples at 22050 Hz. quiet marks the gap frames of the clean speech,
    // and every output is measured on that same mask.
    const size_t n = clean.size(), frame = size_t(0.020 * kRate);
    const std::vector<bool> quiet = takes::gaps(clean, frame);
    auto gap_db = [&](const Signal& x) { return takes::gap_dbfs(x, quiet, frame); };
    // This is the reference for the loudness column; each output's loudness is reported minus it.
    const double cleanLufs = integrated_loudness(frames(clean));
    const bool sox = have("sox"), ff = have("ffmpeg");
    for (int kind = 0; kind < 2; ++kind) {
        // Room noise at -45 dBFS, one second longer than the speech, seed 4: white for kind 0, fan
        // for kind 1.
        const Signal room =
            takes::room(kRate, double(n) / kRate + 1, kind == 0 ? takes::Room::White : takes::Room::Fan, -45, 4);
        // One second of the room alone before the speech, as a take begins.
        Signal x(room.begin(), room.end());
        // Speech is added from sample kRate on, so x[0, kRate) is room noise alone.
        for (size_t i = 0; i < n; ++i) x[size_t(kRate) + i] += clean[i];
        write_float(path("noisy.wav"), x);
        // That noise-only second goes to lead.wav, and sox builds its noise profile from it.
        const Signal lead(x.begin(), x.begin() + kRate);
        write_float(path("lead.wav"), lead);
        // With the first second dropped, this lines up sample for sample with clean and with the
        // quiet mask.
        const Signal noisySpeech(x.begin() + kRate, x.end());
        struct Out {
            const char* tool;
            bool ok;
            Signal y;
        };
        std::vector<Out> outs;
        {
            AudioFrames a = frames(x);
            // reduce_noise works in place on the whole take, lead included, and returns no status,
            // so its row is always marked ok.
            reduce_noise(a);
            outs.push_back({"Tembrix", true, a.samples});
        }
        {
            Signal y;
            const bool ok =
                sox && run("sox " + path("lead.wav") + " -n noiseprof " + path("prof")) &&
                run("sox " + path("noisy.wav") + " " + path("sn.wav") + " noisered " + path("prof") + " 0.21") &&
                read_mono(path("sn.wav"), y);
            outs.push_back({"sox", ok, y});
        }
        {
            Signal y;
            const bool ok = ff &&
                            run("ffmpeg -y -i " + path("noisy.wav") + " -af afftdn=nr=30:nf=-45 " + path("fn.wav")) &&
                            read_mono(path("fn.wav"), y);
            outs.push_back({"ffmpeg", ok, y});
        }
        // The unprocessed noisy speech gives the input references: the gap level that each
        // output's gap level is subtracted from, and the left side of the flatness column.
        const double inGap = gap_db(noisySpeech), inFlat = takes::flatness(noisySpeech, noisySpeech, quiet, frame);
        for (const Out& o : outs) {
            double lowered = NAN, lu = NAN, flat = NAN;
            // sox's noisered leaves out its last window: what is there is measured.
            if (o.ok && o.y.size() > size_t(kRate)) {
                // The first second is dropped to align with clean, and the end is capped at the
                // input's length, so an output longer than the input is cut to it.
                const Signal y(o.y.begin() + kRate, o.y.begin() + long(std::min(o.y.size(), x.size())));
                lowered = inGap - gap_db(y);
                lu = integrated_loudness(frames(y)) - cleanLufs;
                flat = takes::flatness(y, noisySpeech, quiet, frame);
            }
            char f[40];
            std::snprintf(f, sizeof f, "%.3f -> %s", inFlat, cell(flat, o.ok, "%.3f").c_str());
            std::printf("%-8s %-8s %s %s %18s\n", kind == 0 ? "white" : "fan", o.tool,
                        cell(lowered, o.ok, "%10.1f").c_str(), cell(lu, o.ok, "%10.2f").c_str(), f);
        }
    }
}

}  // namespace

// The TempDir lives until every section has run. With no arguments every section runs; otherwise
// only the named ones run. Either way the map's key order decides the order: ceiling, denoise,
// ima, preview, trim.
int main(int argc, char** argv) {
    fixtures::TempDir dir;
    g_dir = &dir;
    const std::map<std::string, void (*)()> sections = {{"ima", ima_section},
                                                        {"preview", preview_section},
                                                        {"ceiling", ceiling_section},
                                                        {"trim", trim_section},
                                                        {"denoise", denoise_section}};
    for (const auto& [name, section] : sections)
        if (argc < 2 || std::find(argv + 1, argv + argc, name) != argv + argc) section();
    return 0;
}
