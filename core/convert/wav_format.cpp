/*
 * Reads the format and chunk layout of a WAV file, names a format for the check, and tells whether
 * replace can write it. read_wav_layout walks the RIFF chunks and hands the first "fmt " chunk to
 * read_fmt, which fills a WavFormat only when every check passes; read_wav_format keeps just that
 * format, and its path form adds the path to a failure.
 */
#include "convert/wav_format.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <tuple>

#include "base/riff_chunks.h"
#include "io/byte_source.h"
#include "base/translate.h"

namespace {

// WAVE format tags; an extensible chunk's own tag is replaced by its sub-format's.
constexpr uint16_t kTagPcm = 1, kTagMsAdpcm = 2, kTagFloat = 3, kTagALaw = 6, kTagMuLaw = 7, kTagIma = 0x11,
                   kTagExtensible = 0xFFFE;
// The fixed part of "fmt ": tag, channels, rate, byte rate, block align and bits.
constexpr uint32_t kMinFmtSize = 16;
constexpr int kMinWritableRate = 1000, kMaxWritableRate = 384000, kMaxWritableChannels = 8;

WavCodec codec_of(uint16_t tag) {
    switch (tag) {
        case kTagPcm: return WavCodec::Pcm;
        case kTagFloat: return WavCodec::Float;
        case kTagIma: return WavCodec::ImaAdpcm;
        case kTagMsAdpcm: return WavCodec::MsAdpcm;
        case kTagALaw: return WavCodec::ALaw;
        case kTagMuLaw: return WavCodec::MuLaw;
        default: return WavCodec::Other;
    }
}

// `why` is a text marked with TR_NOOP, translated here.
Result malformed(const char* why) { return fail(Failure::Malformed, wxString(), from_utf8(tr(why))); }

// Reads at the fixed offsets: tag 0, channels 2, rate 4, block align 12, bits 14; the byte rate at
// 8 is skipped.
Result read_fmt(const ByteSource& src, uint64_t body, uint32_t len, WavFormat& out) {
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    if (!src.u16(body, tag) || !src.u16(body + 2, channels) || !src.u32(body + 4, rate) ||
        !src.u16(body + 12, blockAlign) || !src.u16(body + 14, bits))
        return malformed(TR_NOOP("the \"fmt \" chunk cannot be read"));
    WavFormat f;
    uint16_t cbSize = 0;
    // The extension size is read only when the chunk has room for it past the 16 fixed bytes.
    const bool hasExtra = len >= kMinFmtSize + 2 && src.u16(body + 16, cbSize);
    if (tag == kTagExtensible) {
        // The real tag is the first two bytes of the sub-format GUID, after the valid
        // bits (2 bytes) and the channel mask (4) of the extension.
        if (!hasExtra || cbSize < 22 || len < kMinFmtSize + 2 + 22 || !src.u16(body + 16 + 2 + 6, tag))
            return malformed(TR_NOOP("the extensible \"fmt \" chunk is cut short"));
    }
    // With the sub-format's tag stored, an extensible PCM file compares equal to a plain PCM one.
    f.tag = tag;
    f.codec = codec_of(tag);
    // The rate is capped so that it fits an int.
    f.rate = int(std::min<uint32_t>(rate, INT32_MAX));
    f.channels = channels;
    f.bits = bits;
    f.blockAlign = blockAlign;
    if (f.codec == WavCodec::ImaAdpcm || f.codec == WavCodec::MsAdpcm) {
        uint16_t spb = 0;
        // Frames per block sit just after the extension size; without them samplesPerBlock stays
        // 0.
        if (hasExtra && cbSize >= 2 && len >= kMinFmtSize + 4 && src.u16(body + 18, spb)) f.samplesPerBlock = spb;
    }
    // These zero checks let later code divide by channels, rate and block size.
    if (f.channels == 0) return malformed(TR_NOOP("the \"fmt \" chunk states no channels"));
    if (f.rate == 0) return malformed(TR_NOOP("the \"fmt \" chunk states a sample rate of 0"));
    if (f.blockAlign == 0) return malformed(TR_NOOP("the \"fmt \" chunk states a block size of 0"));
    out = f;
    return Result();
}

}  // namespace

// Compares the same fields as ==, so formats equal there are equivalent here; samplesPerBlock
// counts in neither.
bool WavFormat::operator<(const WavFormat& o) const {
    return std::make_tuple(int(codec), tag, rate, channels, bits, blockAlign) <
           std::make_tuple(int(o.codec), o.tag, o.rate, o.channels, o.bits, o.blockAlign);
}

// The first "fmt ", "fact" and "data" chunks count; the walk ends once the format and
// the data are found, so a "fact" chunk after the data is not looked at.
Result read_wav_layout(const ByteSource& src, WavLayout& out) {
    RiffChunks chunks(src);
    if (!chunks.is_wave()) return malformed(TR_NOOP("not a WAV file (no RIFF/WAVE header)"));
    WavLayout layout;
    bool hasFormat = false, hasFact = false;
    // Stops once both format and data are found, or when the chunks run out.
    for (RiffChunk c; !(hasFormat && layout.hasData) && chunks.next(c);) {
        if (c.is("fmt ") && !hasFormat) {
            if (c.claimed < kMinFmtSize || c.cut()) return malformed(TR_NOOP("the \"fmt \" chunk is cut short"));
            Result r = read_fmt(src, c.body, c.length, layout.format);
            if (!r) return r;
            hasFormat = true;
        } else if (c.is("fact") && !hasFact && c.length >= 4) {
            // A failed read leaves hasFact false, so a later "fact" chunk is tried.
            hasFact = src.u32(c.body, layout.factFrames);
        } else if (c.is("data") && !layout.hasData) {
            // A data chunk that claims more than the file holds (a cut download) is read as far as it goes.
            layout.hasData = true;
            layout.dataOffset = c.body;
            layout.dataSize = c.length;
        }
    }
    // A missing "data" chunk is no failure here: hasData stays false.
    if (!hasFormat) return malformed(TR_NOOP("no \"fmt \" chunk"));
    out = layout;
    return Result();
}

Result read_wav_format(const ByteSource& src, WavFormat& out) {
    WavLayout layout;
    Result r = read_wav_layout(src, layout);
    if (r) out = layout.format;
    return r;
}

// An open failure is returned as it is; a read failure keeps its kind and detail but names `path`.
Result read_wav_format(const wxString& path, WavFormat& out) {
    Expected<std::unique_ptr<FileSource>> src = FileSource::Open(path, from_utf8(tr("cannot open")));
    if (!src) return src.error();
    Result r = read_wav_format(**src, out);
    if (!r) return fail(r.error().kind(), path, from_utf8(r.error().detail()));
    return r;
}

wxString format_text(const WavFormat& f) {
    wxString codec;
    switch (f.codec) {
        case WavCodec::Pcm: codec = wxString::Format("PCM %d-bit", f.bits); break;
        case WavCodec::Float: codec = wxString::Format("float %d-bit", f.bits); break;
        case WavCodec::ImaAdpcm: codec = "IMA ADPCM"; break;
        case WavCodec::MsAdpcm: codec = "MS ADPCM"; break;
        case WavCodec::ALaw: codec = "A-law"; break;
        case WavCodec::MuLaw: codec = "mu-law"; break;
        // An unknown tag shows in hex: a tag of 85 reads "format 0x0055".
        case WavCodec::Other: codec = wxString::Format("format 0x%04X", unsigned(f.tag)); break;
    }
    const wxString channels = f.channels == 1   ? wxString("mono")
                              : f.channels == 2 ? wxString("stereo")
                                                : wxString::Format("%d channels", f.channels);
    wxString text = wxString::Format("%s %d Hz %s", codec, f.rate, channels);
    // Only ADPCM names its block size; for PCM it follows from bits and channels.
    if (f.codec == WavCodec::ImaAdpcm || f.codec == WavCodec::MsAdpcm)
        text << wxString::Format(" (%d-byte blocks)", f.blockAlign);
    return text;
}

bool can_write(const WavFormat& f) {
    if (f.channels < 1 || f.channels > kMaxWritableChannels || f.rate < kMinWritableRate || f.rate > kMaxWritableRate)
        return false;
    if (f.codec == WavCodec::Pcm)
        return (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) && f.blockAlign == f.channels * f.bits / 8;
    if (f.codec == WavCodec::ImaAdpcm)
        // A block holds the header of every channel and at least one group of 8 samples per channel.
        return f.bits == 4 && f.blockAlign >= 8 * f.channels && f.blockAlign % (4 * f.channels) == 0;
    return false;
}
