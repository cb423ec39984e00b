// tembrix-vpm record: sample N from the microphone, through the same conversion
// as a replace from a file.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <wx/translation.h>

#include "audio/capture.h"
#include "cli/commands.h"
#include "io/file_names.h"
#include "convert/measure_text.h"
#include "convert/replace_sample.h"
#include "convert/take_analysis.h"
#include "edit/edit_texts.h"

namespace {

constexpr int kPollMs = 10;
// The help and the --seconds range state the capture's limit.
static_assert(kMaxRecordSeconds == Capture::kMaxSeconds, "record's --seconds range is the capture's");

// Runs the take to its length; fails with the device's complaint when it goes.
Result run_take(Capture& capture) {
    for (;;) {
        const Expected<Capture::State> s = capture.Poll();
        if (!s) return s.error();
        if (*s == Capture::State::Full) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    capture.Stop();
    return Result();
}

}  // namespace

int cmd_record(const Args& args) {
    const long n = args.whole("N");
    const double seconds = args.number("--seconds");
    const std::string& device = args.text("--device");
    Expected<VoiceSet> set = open_voice_set(file_name_text(args.text("FILE")));
    if (!set) return fail(set.error());
    // A wrong number is refused before anyone speaks.
    if (n > set->SampleCount())
        return fail(wxString::Format(_("sample number %ld is outside 1..%ld"), n, set->SampleCount()));

    Capture capture;
    if (Result started = capture.Start(device, size_t(std::lround(seconds * Capture::kRate))); !started)
        return fail(message_of(started));
    // TRANSLATORS: %g is the take's length in seconds, %03ld the sample's number.
    const wxString recording = wxString::Format(_("recording %g s for sample %03ld..."), seconds, n);
    std::fprintf(stderr, "tembrix-vpm: %s\n", recording.utf8_str().data());
    if (Result r = run_take(capture); !r) return fail(wxString::Format(_("%s; nothing was written"), message_of(r)));

    AudioFrames take;
    take.samples = capture.Samples();
    take.rate = Capture::kRate;
    take.channels = 1;
    const TakeAnalysis analysis = analyse_take(take);
    ConvertOptions options;
    options.denoise = args.has("--denoise");
    ReplaceReport report;
    const Result r = replace_sample_from_frames(*set, n, take, options, &report);
    if (!r) return fail(r.error());
    // Named lines as info prints them: the names stay English for scripts.
    print_line("peak: " + level_text(analysis.peakDbfs, "dBFS"));
    print_line("loudness: " + level_text(analysis.loudnessLufs, "LUFS"));
    // What was written: trimmed with the silence the voice's samples keep.
    print_line("trimmed-length: " + seconds_text(report.seconds, 2));
    print_line(replace_status(report));
    return kExitOk;
}
