// Playback on SDL2, shaped like wxSound: a sound, IsOk(), Play(SYNC|ASYNC), static
// Stop(). A sound is frames in one canonical format (S16 mono at kRate), made by the
// core from a file; Play() only queues bytes, and the sounds of a sentence can be
// joined. The sound layer never decodes a file itself.
// Use it from one thread only (the GUI thread); nothing is locked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/expected.h"

class Sound {
public:
    enum Flags : unsigned { SYNC = 0, ASYNC = 1 };
    static constexpr int kRate = 48000;  // canonical output rate (S16, mono)
    // The longest sound that plays: a minute, far beyond any spoken sample, so that
    // no sound can make a synchronous play last longer.
    static constexpr int kMaxSeconds = 60;

    Sound() = default;
    // Takes `count` mono frames at kRate (full scale 1.0), or says why not (a sound
    // longer than kMaxSeconds). A failed one leaves the sound not ok.
    Result Create(const float* frames, size_t count);
    Result Create(const std::vector<float>& frames) { return Create(frames.data(), frames.size()); }
    bool IsOk() const { return !m_pcm.empty(); }
    double Duration() const { return double(m_pcm.size()) / kRate; }
    size_t Frames() const { return m_pcm.size(); }
    const std::vector<int16_t>& Samples() const { return m_pcm; }
    // Sentences: appends `other`, but never beyond `maxFrames` frames in all.
    void Append(const Sound& other, size_t maxFrames = SIZE_MAX);

    // Stops whatever is playing, then plays this sound. SYNC returns when the sound
    // has been heard to its end. Fails when the sound is not ok (Refused) or no audio
    // device could be opened or fed (NoDevice).
    Result Play(unsigned flags = ASYNC) const;
    // The same for frames `from` up to `to` of it (cut to its length); an empty range
    // is refused.
    Result PlayRange(size_t from, size_t to, unsigned flags = ASYNC) const;

    static void Stop();       // cuts the sound off at once
    static bool IsPlaying();
    static void Shutdown();   // from the application's OnExit
    // Frames queued by the last play that the device has not taken yet.
    static size_t PendingFrames();
    // Where the last play is in its sound: the frame of the sound the device has
    // reached (the start of its range at first, its end once all was taken).
    static size_t Position();

private:
    std::vector<int16_t> m_pcm;
};
