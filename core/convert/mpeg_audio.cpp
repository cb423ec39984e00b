#include "convert/mpeg_audio.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <vector>

#include "base/translate.h"

namespace {

// Bytes decoded per call: a piece of a few hundred kilobytes at most.
constexpr size_t kPieceBytes = 64 * 1024;

struct HandleCloser {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

wxString reason(mpg123_handle* h, int code) {
    return wxString::FromUTF8(h && code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code));
}

Result damaged(const wxString& path, mpg123_handle* h, int code) {
    return fail(Failure::Malformed, path,
                from_utf8(trf("not an audio file Tembrix can read (%s)", reason(h, code).utf8_string())));
}

}  // namespace

bool looks_like_mpeg_audio(const uint8_t* head, size_t size) {
    if (size >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

Result read_mpeg_audio(int fd, const wxString& path, const MpegAudioSink& sink) {
    // Needed once before any handle by the library versions that still ask for it.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int code = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> h(mpg123_new(nullptr, &code));
    if (!h) return damaged(path, nullptr, code);
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
    if ((code = mpg123_open_fd(h.get(), fd)) != MPG123_OK) return damaged(path, h.get(), code);
    long rate = 0;
    int channels = 0, encoding = 0;
    // No frame to take the format from: a few bytes of an MP3, or no MP3 at all.
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || channels < 1)
        return fail(Failure::Malformed, path,
                    from_utf8(trf("not an audio file Tembrix can read (%s)", tr("too short or damaged to be read"))));
    // The format stays as found: a stream that changes it midway is read as one.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, channels, MPG123_ENC_FLOAT_32);
    Result r = sink.start(int(rate), channels);
    if (!r) return r;
    std::vector<unsigned char> piece(kPieceBytes);
    const size_t frameBytes = sizeof(float) * size_t(channels);
    for (;;) {
        size_t done = 0;
        code = mpg123_read(h.get(), piece.data(), piece.size(), &done);
        if (done > 0) {
            r = sink.add(reinterpret_cast<const float*>(piece.data()), done / frameBytes);
            if (!r) return r;
        }
        if (code == MPG123_DONE) return Result();
        // A damaged frame later on ends the audio there, as players do.
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) return Result();
    }
}
