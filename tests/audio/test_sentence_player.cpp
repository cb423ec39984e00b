// The sentence player joins a sentence's samples up to one cap, whatever the
// sentence claims; the window and the command line both play through it.
#include <gtest/gtest.h>

#include "audio/sentence_player.h"
#include "support/playback_sound.h"
#include "support/wav.h"

namespace {

Sound OneSecondTone() {
    const wav::Bytes file = wav::encode(wav::Format::Pcm16, 22050, 1, wav::tone(22050, 1, 1.0));
    Sound s;
    const Result loaded = playback_sound::load(file.data(), file.size(), s);
    EXPECT_TRUE(loaded) << loaded.message();
    return s;
}

}  // namespace

TEST(SentencePlayer, JoinsThePartsInOrderAndSkipsThoseThatCannotBeDecoded) {
    const Sound tone = OneSecondTone();
    Sound joined;
    std::vector<size_t> asked;
    ASSERT_TRUE(join_sentence(3, [&](size_t i, Sound& part) {
        asked.push_back(i);
        if (i != 1) part = tone;  // part 1 stays not ok: a missing sample
        return true;
    }, joined));
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(joined.Samples().size(), 2 * tone.Samples().size());
}

TEST(SentencePlayer, StopsLoadingAndCutsTheSoundAtTheCap) {
    const Sound tone = OneSecondTone();
    Sound joined;
    size_t loads = 0;
    // A sentence naming one sample 15,985 times, as a crafted voice may.
    ASSERT_TRUE(join_sentence(15985, [&](size_t, Sound& part) {
        ++loads;
        part = tone;
        return true;
    }, joined));
    EXPECT_EQ(joined.Samples().size(), size_t(kMaxSentenceSeconds) * Sound::kRate);
    EXPECT_LE(loads, size_t(kMaxSentenceSeconds) + 1);
}

TEST(SentencePlayer, APartThatRefusesGivesUpTheWholeSentence) {
    const Sound tone = OneSecondTone();
    Sound joined;
    std::vector<size_t> asked;
    EXPECT_FALSE(join_sentence(5, [&](size_t i, Sound& part) {
        asked.push_back(i);
        part = tone;
        return i < 2;
    }, joined));
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2}));  // nothing is loaded after the refusal
}
