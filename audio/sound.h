// WAV playback on SDL2, shaped like wxSound: construct from a file, IsOk(),
// Play(SYNC|ASYNC), static Stop(). Every sound is decoded and converted once, at
// load time, to one canonical format (S16 mono at kRate), so Play() only queues
// bytes and the sounds of a sentence can be joined.
// Use it from one thread only (the GUI thread); nothing is locked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"

class Sound {
public:
    enum Flags : unsigned { SYNC = 0, ASYNC = 1 };
    static constexpr int kRate = 48000;  // canonical output rate (S16, mono)
    // The longest sound that loads: a minute, far beyond any spoken sample. A longer
    // one is refused from its header, before its data are read, so no file can make
    // a load allocate more than this, or a synchronous play last longer.
    static constexpr int kMaxSeconds = 60;

    Sound() = default;
    // As wxSound: a sound that cannot be loaded is not ok (Create says why).
    // IsOk() tells whether it loaded; Create says why not.
    explicit Sound(const std::string& path) { Create(path).discard(); }  // path in UTF-8
    Sound(const void* data, size_t size) { Create(data, size).discard(); }
    // Loads the sound, or says why it cannot be played (the failure names no file:
    // the caller knows how to name it). A failed load leaves the sound not ok.
    Result Create(const std::string& path);
    // A WAV stored inside a larger file: `length` bytes from `offset` (a voice
    // file's sample). Only the parts of it that are played are read.
    Result Create(const std::string& path, uint64_t offset, uint64_t length);
    Result Create(const void* data, size_t size);
    bool IsOk() const { return !m_pcm.empty(); }
    double Duration() const { return double(m_pcm.size()) / kRate; }
    const std::vector<int16_t>& Samples() const { return m_pcm; }
    // Sentences: appends `other`, but never beyond `maxFrames` frames in all.
    void Append(const Sound& other, size_t maxFrames = SIZE_MAX);

    // Stops whatever is playing, then plays this sound. SYNC returns when the sound
    // has been heard to its end. Fails when the sound is not ok (Refused) or no audio
    // device could be opened or fed (NoDevice).
    Result Play(unsigned flags = ASYNC) const;

    static void Stop();       // cuts the sound off at once
    static bool IsPlaying();
    static void Shutdown();   // from the application's OnExit
    // Frames queued by the last play that the device has not taken yet.
    static size_t PendingFrames();

private:
    std::vector<int16_t> m_pcm;
};
