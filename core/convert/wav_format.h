// The format of a WAV file as its "fmt " chunk states it, and how to name it.
#pragma once
#include <cstdint>
#include <wx/string.h>
#include "io/result.h"

class ByteSource;

enum class WavCodec { Pcm, Float, ImaAdpcm, MsAdpcm, ALaw, MuLaw, Other };

struct WavFormat {
    WavCodec codec = WavCodec::Other;
    uint16_t tag = 0;         // the format tag (the sub-format's for WAVE_FORMAT_EXTENSIBLE)
    int rate = 0;             // frames per second
    int channels = 0;
    int bits = 0;             // bits per sample as stated (4 for ADPCM)
    int blockAlign = 0;       // bytes per block (ADPCM) or per frame (PCM)
    int samplesPerBlock = 0;  // ADPCM only: frames per block

    // Formats that decode the same way; what the check compares.
    bool operator==(const WavFormat& o) const {
        return codec == o.codec && tag == o.tag && rate == o.rate && channels == o.channels && bits == o.bits &&
               blockAlign == o.blockAlign;
    }
    bool operator!=(const WavFormat& o) const { return !(*this == o); }
    bool operator<(const WavFormat& o) const;  // any strict order, for counting formats
};

// Where the parts of a WAV file lie.
struct WavLayout {
    WavFormat format;
    uint64_t dataOffset = 0;  // first byte of the "data" chunk's content
    uint64_t dataSize = 0;    // its length, cut to what the file holds
    bool hasData = false;
    uint32_t factFrames = 0;  // the "fact" chunk's frame count; 0 when there is none
};

// Reads the format of the WAV file in `src`. Fails (Malformed) with the reason when
// it is no RIFF/WAVE file or its "fmt " chunk is missing, short or states nonsense.
Result read_wav_format(const ByteSource& src, WavFormat& out);
// The same, and where the data and the frame count are.
Result read_wav_layout(const ByteSource& src, WavLayout& out);
Result read_wav_format(const wxString& path, WavFormat& out);

// How the check names a format: "PCM 16-bit 22050 Hz mono", "IMA ADPCM 22050 Hz
// mono (512-byte blocks)". English in every language: scripts read it in the check's
// format column.
wxString format_text(const WavFormat& format);

// True when replace can write samples in this format: PCM of 8, 16, 24 or 32 bits,
// or IMA ADPCM, of 1 to 8 channels at 1000 to 384000 Hz.
bool can_write(const WavFormat& format);
