// tembrix-vpm record: sample N from the microphone, through the same conversion
// as a replace from a file.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "audio/capture.h"
#include "cli/commands.h"
#include "convert/measure_text.h"
#include "convert/replace_sample.h"
#include "convert/take_analysis.h"
#include "edit/edit_texts.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm record FILE N --seconds S [--device NAME]";
constexpr double kMinSeconds = 1;
constexpr int kPollMs = 10;

void print_help() {
    std::printf("usage: %s\n"
                "Records S seconds (%g to %d) from the capture device (default: the system's default;\n"
                "'tembrix-vpm devices' lists the others), converts the take as 'replace' converts a\n"
                "file (trim, the voice's format and loudness) and writes it as sample N.\n"
                "FILE is any file of the work folder, or the .vpm voice file it was extracted from.\n"
                "Prints the take's peak, its loudness and its length after trimming, then the line\n"
                "'replace' prints. Nothing is written when the take is only silence or the device\n"
                "fails.\n",
                kUsage, kMinSeconds, Capture::kMaxSeconds);
}

bool parse_seconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Runs the take to its length; false with the device's complaint when it goes.
bool run_take(Capture& capture, wxString& reason) {
    for (;;) {
        const Expected<Capture::State> s = capture.Poll();
        if (!s) {
            reason = message_of(s);
            return false;
        }
        if (*s == Capture::State::Full) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    capture.Stop();
    return true;
}

}  // namespace

int cmd_record(const Args& args) {
    if (wants_help(args)) {
        print_help();
        return kExitOk;
    }
    std::vector<std::string> positional;
    double seconds = 0;
    bool haveSeconds = false;
    std::string device;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seconds" || a == "--device") {
            if (i + 1 >= args.size()) return usage_error("record", kUsage, from_utf8(a) + " needs a value");
            const std::string& v = args[++i];
            if (a == "--device") {
                device = v;
                continue;
            }
            if (!parse_seconds(v, seconds) || seconds < kMinSeconds || seconds > Capture::kMaxSeconds)
                return usage_error("record", kUsage,
                                   wxString::Format("--seconds takes a number from %g to %d, not '", kMinSeconds,
                                                    Capture::kMaxSeconds) +
                                       from_utf8(v) + "'");
            haveSeconds = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("record", kUsage, "unknown option '" + from_utf8(a) + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty()) return usage_error("record", kUsage, "missing FILE");
    if (positional.size() < 2) return usage_error("record", kUsage, "missing N");
    if (positional.size() > 2)
        return usage_error("record", kUsage, "unexpected argument '" + from_utf8(positional[2]) + "'");
    long n = 0;
    if (!parse_long(positional[1], n) || n < 1)
        return usage_error("record", kUsage, "N is a sample number from 1 up, not '" + from_utf8(positional[1]) + "'");
    if (!haveSeconds) return usage_error("record", kUsage, "give --seconds S");

    wxString sampleBase, reason;
    if (!resolve_sample_base(from_utf8(positional[0]), sampleBase, reason)) return fail(reason);
    // A wrong number is refused before anyone speaks.
    long count = 0;
    Result r = voice_sample_count(sampleBase, count);
    if (!r) return fail(message_of(r));
    if (n > count) return fail(wxString::Format("sample number %ld is outside 1..%ld", n, count));

    Capture capture;
    if (Result started = capture.Start(device, size_t(std::lround(seconds * Capture::kRate))); !started)
        return fail(message_of(started));
    std::fprintf(stderr, "tembrix-vpm: recording %g s for sample %03ld...\n", seconds, n);
    if (!run_take(capture, reason)) return fail(reason + "; nothing was written");

    AudioFrames take;
    take.samples = capture.Samples();
    take.rate = Capture::kRate;
    take.channels = 1;
    const TakeAnalysis analysis = analyse_take(take);
    ReplaceReport report;
    r = replace_sample_from_frames(sampleBase, n, take, ConvertOptions(), &report);
    if (!r) return fail(message_of(r));
    print_line("peak: " + level_text(analysis.peakDbfs, "dBFS"));
    print_line("loudness: " + level_text(analysis.loudnessLufs, "LUFS"));
    print_line("trimmed-length: " + seconds_text(double(analysis.kept.end - analysis.kept.first) / take.rate, 2));
    print_line(replace_status(report));
    return kExitOk;
}
