/*
 * Checks that a recorded take can become a sample: long enough, and with at least one channel
 * whose samples swing rather than sit at one value.
 */
#include "convert/take_bounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "convert/trim.h"
#include "base/translate.h"

Result check_take_has_sound(const AudioFrames& take, const wxString& subject) {
    if (take.seconds() < kMinTakeSeconds)
        return fail(Failure::Refused, subject,
                    from_utf8(trf("too short to make a sample (%s ms; at least %s ms)",
                                  wxString::Format("%.1f", take.seconds() * 1000).utf8_string(),
                                  wxString::Format("%.0f", kMinTakeSeconds * 1000).utf8_string())));
    const size_t channels = size_t(take.channels);
    std::vector<float> low(channels, 0.0f), high(channels, 0.0f);
    for (size_t c = 0; c < channels; ++c) low[c] = high[c] = take.samples[c];
    // Samples are interleaved, so sample i belongs to channel i % channels; afterwards low and
    // high hold each channel's minimum and maximum.
    for (size_t i = 0; i < take.samples.size(); ++i) {
        const size_t c = i % channels;
        low[c] = std::min(low[c], take.samples[i]);
        high[c] = std::max(high[c], take.samples[i]);
    }
    // Silence is the conversion's to refuse; a level that never moves is no sound either.
    const double silence = from_dbfs(kSilenceDbfs);
    bool level = false, moves = false;
    for (size_t c = 0; c < channels; ++c) {
        // `level`: some channel reaches past the silence level; `moves`: half of some channel's
        // peak-to-peak swing does. A channel held at 0.2 has level but a swing of 0.
        level = level || std::max(std::fabs(low[c]), std::fabs(high[c])) > silence;
        moves = moves || (double(high[c]) - low[c]) / 2 > silence;
    }
    // A take below the silence level on every channel passes here, for the conversion to refuse.
    if (level && !moves)
        return fail(Failure::Refused, subject, from_utf8(tr("holds no sound, only a constant level (a DC offset)")));
    return Result();
}
