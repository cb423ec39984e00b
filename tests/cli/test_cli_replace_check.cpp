// tembrix-vpm replace, revert and check, run as a user runs them on an extracted
// voice: the replaced sample plays through the program's own sound layer, a rebuilt
// voice carries it, and the check finds and fixes a sample put in by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "support/playback_sound.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/run_tool.h"
#include "support/takes.h"
#include "support/voice_folder.h"
#include "support/wav.h"

using fixtures::Bytes;
using fixtures::TempDir;

namespace {

namespace fs = std::filesystem;

// Tool reuses run_tool::Workplace. Its call operator runs the tool with the workplace's env, as
// (*this)(...) shows. dir is the temporary folder that every helper writes into.
struct Tool : run_tool::Workplace {
    // A Deutsch voice (110 samples, as the catalogue knows it) in `format`, extracted
    // as a user would; returns the sample base path.
    std::string extract(wav::Format format) const {
        // A 110-sample voice in the requested sample format and at 22050 Hz. That is the count the
        // catalogue knows for this voice, so the samples get their texts.
        fixtures::write_file(dir / "German.vpm", voice_folder::tone_voice(110, format, 22050, 0.4, 0.1).build());
        // extract writes the German work folder next to German.vpm. The test only fails, and still
        // returns the path, if the extract does not succeed.
        const run_tool::Result r = (*this)({"extract", dir / "German.vpm"});
        EXPECT_EQ(r.status, 0) << r.err;
        // Sample file names are built from this base, so sample n is German/sample_NNN.wav, and
        // the header image is the base plus "_000.bin".
        return dir / "German/sample";
    }

    // A 440 Hz tone in a FLAC file, with silence before and after.
    std::string flac() const {
        const std::string path = dir / "take.flac";
        // A 16-bit stereo FLAC at 44100 Hz. That is neither the voice's rate nor its channel
        // count, so replace has to convert it.
        EXPECT_TRUE(audio_files::write(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                       audio_files::tone(44100, 2, 0.9, 440.0, 0.6, 0.3, 0.3)));
        return path;
    }
};

// Usage errors (status 2) print the reason plus the usage line; runtime errors print only the
// reason. stdout must stay empty in both cases.
void expect_one_line_error(const run_tool::Result& r, int status, const std::string& has) {
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(r.err_lines().size(), status == 2 ? 2u : 1u) << r.err;  // usage errors add the usage line
    EXPECT_NE(r.err.find(has), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// Splits a check or info row on tabs and keeps empty fields. For example, "001\tx\t" gives {"001",
// "x", ""}, and the last, empty field is what the tests read as "no problem".
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

}  // namespace

TEST(CliReplace, TheNewSamplePlaysInTheSoundLayerInEveryVoiceFormat) {
    const wav::Format formats[] = {wav::Format::Pcm16, wav::Format::Pcm8, wav::Format::ImaAdpcm};
    // A fresh Tool for each format, so every pass extracts its own voice into its own folder.
    for (wav::Format format : formats) {
        SCOPED_TRACE(wav::format_name(format));
        Tool tool;
        const std::string base = tool.extract(format);
        const run_tool::Result r = tool({"replace", base + "_001.wav", "42", tool.flac()});
        ASSERT_EQ(r.status, 0) << r.err;
        // The 0.96 s result rounds to "1.0 s". "+0.0 LU" is the change in loudness that replace
        // reports.
        EXPECT_EQ(r.out, "Sample 042 replaced (1.0 s, +0.0 LU)\n");
        EXPECT_EQ(r.err, "");

        Sound sound;
        // Loaded the way the program plays samples, which shows the new sample is usable in each
        // voice format, IMA ADPCM included.
        const Result soundLoaded = playback_sound::load(voice_folder::sample_path(base, 42), sound);
        ASSERT_TRUE(soundLoaded) << soundLoaded.message();
        // 0.9 s of tone and 30 ms kept on each side.
        EXPECT_NEAR(sound.Duration(), 0.96, 0.005);
        std::vector<float> mono(sound.Samples().begin(), sound.Samples().end());
        // The sound layer's samples are 16-bit values; dividing by 32768 brings them into [-1, 1)
        // for the frequency and peak helpers.
        for (float& v : mono) v /= 32768.0f;
        EXPECT_NEAR(audio_files::frequency(mono, Sound::kRate), 440.0, 1.0);
        // Stays below full scale, so the converted sample is not clipped.
        EXPECT_LT(audio_files::peak(mono), 0.95f);
    }
}

TEST(CliReplace, DenoiseLowersTheRoomAroundTheWord) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::Pcm16);
    // A word after half a second of a room at -45 dBFS; the silence is kept, to be heard.
    const std::string take = tool.dir / "noisy.wav";
    ASSERT_TRUE(audio_files::write(take, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1,
                                   takes::take(22050, takes::word(22050, -14), takes::Room::White, -45, 0.5, 0.5)));
    // Sample 7 gets the take without denoising and is the reference. --no-trim keeps the half
    // second of room before the word, which is the part being measured.
    ASSERT_EQ(tool({"replace", tool.dir / "German.vpm", "7", take, "--no-trim"}).status, 0);
    const run_tool::Result r = tool({"replace", tool.dir / "German.vpm", "8", take, "--no-trim", "--denoise"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Nothing but the result line: the suppressor's library says nothing of its own.
    EXPECT_EQ(r.err, "");
    auto room_db = [&](long n) {
        audio_files::Decoded d;
        EXPECT_TRUE(audio_files::read(voice_folder::sample_path(base, n), d));
        // RMS over a stretch that starts 0.1 s into the sample, inside the room before the word,
        // turned into dB. The 1e-12 keeps log10 finite if that stretch is all zeros.
        return 20 * std::log10(takes::rms_of(d.samples, size_t(0.1 * d.rate), size_t(0.4 * d.rate)) + 1e-12);
    };
    // Denoising must push the room at least 12 dB below the untreated copy.
    EXPECT_LT(room_db(8), room_db(7) - 12);
}

TEST(CliReplace, ARebuiltVoiceCarriesTheReplacedSample) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::ImaAdpcm);
    // --no-trim keeps the sample file exactly as replace wrote it, so its bytes can be looked for
    // in the rebuilt voice.
    ASSERT_EQ(tool({"replace", tool.dir / "German.vpm", "7", tool.flac(), "--no-trim"}).status, 0);
    const run_tool::Result built = tool({"build", tool.dir / "German.vpm", tool.dir / "out.vpm"});
    ASSERT_EQ(built.status, 0) << built.err;
    const Bytes out = fixtures::read_file(tool.dir / "out.vpm");
    const Bytes sample = fixtures::read_file(voice_folder::sample_path(base, 7));
    // The sample table's entry 7 points at the new sample's bytes.
    const uint32_t offset = fixtures::get32(out, 1356 + 6 * 8), length = fixtures::get32(out, 1356 + 6 * 8 + 4);
    ASSERT_EQ(length, sample.size());
    // The bytes at that offset in the rebuilt voice must be exactly the replaced sample file.
    EXPECT_TRUE(std::equal(sample.begin(), sample.end(), out.begin() + long(offset)));
}

TEST(CliReplace, BadInputFailsWithOneLineAndChangesNothing) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::Pcm16);
    const std::string take = tool.flac();
    // A text file must be refused as "not an audio file".
    fixtures::write_text(tool.dir / "notes.txt", "not audio\n");
    // The first 200 bytes of an MP3: the decoder's own warnings stay off stderr.
    ASSERT_TRUE(audio_files::write(tool.dir / "whole.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                   audio_files::tone(44100, 1, 1.0)));
    Bytes mp3 = fixtures::read_file(tool.dir / "whole.mp3");
    // Only the first 200 bytes of a valid MP3 are kept, so the decoder gets a file that is too
    // short to read.
    mp3.resize(200);
    fixtures::write_file(tool.dir / "short.mp3", mp3);
    // One snapshot is taken; every case below, refused or not, must leave the work folder
    // unchanged.
    const auto before = voice_folder::snapshot(tool.dir / "German");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"replace", base + "_001.wav", "111", take}, 1, "sample number 111 is outside 1..110"},
        {{"replace", base + "_001.wav", "0", take}, 1, "sample number 0 is outside 1..110"},
        {{"replace", base + "_001.wav", "1", tool.dir / "notes.txt"}, 1, "notes.txt: not an audio file"},
        {{"replace", base + "_001.wav", "1", tool.dir / "gone.mp3"}, 1, "gone.mp3: cannot open the audio file"},
        {{"replace", base + "_001.wav", "1", tool.dir / "short.mp3"}, 1,
         "short.mp3: not an audio file Tembrix can read (too short or damaged to be read)"},
        {{"replace", tool.dir / "Other.vpm", "1", take}, 1, "cannot open the header image"},
        {{"replace", base + "_001.wav", "1"}, 2, "missing AUDIO"},
        {{"replace", base + "_001.wav", "one", take}, 2, "N takes a whole number, not 'one'"},
        {{"replace", base + "_001.wav", "1", take, "--loud"}, 2, "unknown option '--loud'"},
        {{"revert", base + "_001.wav"}, 2, "missing N"},
        {{"revert", base + "_001.wav", "111"}, 1, "sample number 111 is outside 1..110"},
        {{"check", base + "_001.wav", "--all"}, 2, "unknown option '--all'"},
        {{"check", tool.dir / "notes.txt"}, 1, "neither a .vpm voice file nor a file of a work folder"},
    };
    for (const Case& c : cases) {
        // Each case must fail with its own one-line message and leave the German folder byte for
        // byte as extraction left it.
        expect_one_line_error(tool(c.args), c.status, c.says);
        EXPECT_EQ(voice_folder::snapshot(tool.dir / "German"), before) << c.says;
    }
}

TEST(CliRevert, TakesTheSampleBackFromTheVoiceFileOnlyWhileItsHeaderMatches) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::ImaAdpcm);
    // The sample's bytes as extraction wrote them; revert must bring back exactly these.
    const Bytes original = fixtures::read_file(voice_folder::sample_path(base, 5));
    ASSERT_EQ(tool({"replace", base + "_000.bin", "5", tool.flac()}).status, 0);
    ASSERT_NE(fixtures::read_file(voice_folder::sample_path(base, 5)), original);
    const run_tool::Result r = tool({"revert", base + "_000.bin", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A revert that succeeds prints nothing on stdout.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fixtures::read_file(voice_folder::sample_path(base, 5)), original);

    // A changed language ID leaves the samples the voice's: revert still takes them back.
    ASSERT_EQ(tool({"replace", base + "_000.bin", "5", tool.flac()}).status, 0);
    // After set-langid rewrites the language ID in the header image, revert still accepts the
    // voice file as this folder's voice.
    ASSERT_EQ(tool({"set-langid", base + "_000.bin", "cs"}).status, 0);
    // The header image after the language change. It is compared after the revert below, and then
    // altered at byte 19.
    Bytes image = fixtures::read_file(base + "_000.bin");
    ASSERT_EQ(tool({"revert", base + "_000.bin", "5"}).status, 0);
    EXPECT_EQ(fixtures::read_file(voice_folder::sample_path(base, 5)), original);
    // Revert restored the sample but left the header image, with its changed language ID,
    // untouched.
    EXPECT_EQ(fixtures::read_file(base + "_000.bin"), image);

    // Any other header byte differing: the samples may be another voice's.
    ASSERT_EQ(tool({"replace", base + "_000.bin", "5", tool.flac()}).status, 0);
    // Flipping the low bit of byte 19 makes the header image differ from the voice file somewhere
    // other than the language ID.
    image[19] ^= 1;
    fixtures::write_file(base + "_000.bin", image);
    const Bytes replaced = fixtures::read_file(voice_folder::sample_path(base, 5));
    expect_one_line_error(tool({"revert", base + "_000.bin", "5"}), 1,
                          "its header differs from the work folder's header image");
    // The refused revert leaves the replaced sample in place.
    EXPECT_EQ(fixtures::read_file(voice_folder::sample_path(base, 5)), replaced);
}

TEST(CliRevert, FindsTheVoiceFileHoweverFileIsSpeltAndSaysWhyWhenItIsNoFile) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::Pcm16);
    const Bytes original = fixtures::read_file(voice_folder::sample_path(base, 5));
    const std::string folder = tool.dir / "German";
    // The same sample file reached four ways: a bare name inside the folder, and a leading "./", a
    // doubled slash and a "/./" from the parent folder.
    const struct {
        std::string cwd, file;
    } cases[] = {
        {folder, "sample_005.wav"},
        {tool.dir.path(), "./German/sample_005.wav"},
        {tool.dir.path(), "German//sample_005.wav"},
        {tool.dir.path(), "German/./sample_005.wav"},
    };
    for (const auto& c : cases) {
        // Three junk bytes before each case, so every revert has something to put back and a
        // revert that did nothing would fail the comparison.
        fixtures::write_file(voice_folder::sample_path(base, 5), {1, 2, 3});
        run_tool::Options in;
        in.cwd = c.cwd;
        // Runs directly through run_tool::vpm with the Tool's env, so the working folder can be
        // set for each case.
        const run_tool::Result r = run_tool::vpm({"revert", c.file, "5"}, tool.env, in);
        EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_EQ(fixtures::read_file(voice_folder::sample_path(base, 5)), original) << c.file;
    }

    // A voice file whose extension was written in capitals, as a FAT device shows it.
    fixtures::write_file(tool.dir / "LOUD.VPM", fixtures::read_file(tool.dir / "German.vpm"));
    // extract makes a LOUD folder beside LOUD.VPM. revert must find the voice file from that
    // folder despite the capital extension.
    ASSERT_EQ(tool({"extract", tool.dir / "LOUD.VPM"}).status, 0);
    fixtures::write_file(tool.dir / "LOUD/sample_005.wav", {1, 2, 3});
    const run_tool::Result loud = tool({"revert", tool.dir / "LOUD.VPM", "5"});
    EXPECT_EQ(loud.status, 0) << loud.err;
    EXPECT_EQ(fixtures::read_file(tool.dir / "LOUD/sample_005.wav"), original);

    // A FIFO in the voice file's place is named as what it is, not waited on.
    fs::remove(tool.dir / "German.vpm");
    // A FIFO, mode 0644, at German.vpm. Opening it to read would block until a writer came, so
    // revert must stat it and refuse it by its type.
    ASSERT_EQ(::mkfifo((tool.dir / "German.vpm").c_str(), 0644), 0);
    expect_one_line_error(tool({"revert", base + "_000.bin", "5"}), 1, "German.vpm: not a regular file (a FIFO)");
}

TEST(CliCheck, FixConvertsWhatItCanAndNamesEverySampleItCannot) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::ImaAdpcm);
    // 12 and 13: 44.1 kHz float holding a value that is not a number; 14: 44.1 kHz stereo.
    std::vector<float> broken = audio_files::tone(44100, 1, 0.4, 440.0, 0.1);
    // A single NaN at index 10 is enough for samples 12 and 13 to be flagged.
    broken[10] = std::numeric_limits<float>::quiet_NaN();
    for (long n : {12, 13})
        ASSERT_TRUE(audio_files::write(voice_folder::sample_path(base, n), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1,
                                       broken));
    // Sample 14 holds nothing that can't be converted: 16-bit stereo at 44100 Hz, which --fix can
    // turn into the voice's format.
    fixtures::write_file(voice_folder::sample_path(base, 14),
                         wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.4, 440, 0.1)));

    const run_tool::Result fixed = tool({"check", tool.dir / "German.vpm", "--fix"});
    // Status 1 because samples 12 and 13 could not be converted, even though 14 was.
    EXPECT_EQ(fixed.status, 1);
    const std::vector<std::string> errors = fixed.err_lines();
    ASSERT_EQ(errors.size(), 2u) << fixed.err;
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(errors[k], "tembrix-vpm: " + voice_folder::sample_path(base, long(12 + k)) +
                                 ": holds samples that are not numbers");
    // Row 13 (counting from 0) is sample 014, now in the voice's IMA ADPCM format.
    EXPECT_EQ(fields(fixed.out_lines()[13])[2], "IMA ADPCM 22050 Hz mono (512-byte blocks)");
}

TEST(CliCheck, FlagsASampleReplacedByHandAndFixConvertsIt) {
    Tool tool;
    const std::string base = tool.extract(wav::Format::ImaAdpcm);
    // Put in by hand: a 44.1 kHz stereo recording.
    fixtures::write_file(voice_folder::sample_path(base, 12),
                         wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.4, 440, 0.1)));

    // Without --strict, check reports problems on stdout but still exits 0.
    const run_tool::Result checked = tool({"check", tool.dir / "German.vpm"});
    ASSERT_EQ(checked.status, 0) << checked.err;
    const std::vector<std::string> lines = checked.out_lines();
    // One row per sample, 110 in all, plus the summary line.
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines.back(), "110 samples, 1 with problems");
    const std::vector<std::string> first = fields(lines[0]);
    // Seven tab-separated fields. Field 0 is the number, 1 the text, 2 the format, 3 the length in
    // seconds, and 6 the problem, empty when there is none.
    ASSERT_EQ(first.size(), 7u) << lines[0];
    EXPECT_EQ(first[0], "001");
    EXPECT_EQ(first[1], "abbieden");  // the catalogue's text
    EXPECT_EQ(first[2], "IMA ADPCM 22050 Hz mono (512-byte blocks)");
    EXPECT_EQ(first[3], "0.40");
    EXPECT_EQ(first[6], "");
    // Row 11 is sample 012, the one put in by hand.
    const std::vector<std::string> hand = fields(lines[11]);
    EXPECT_EQ(hand[2], "PCM 16-bit 44100 Hz stereo");
    EXPECT_EQ(hand[6], "format differs from the voice's");

    const run_tool::Result strict = tool({"check", tool.dir / "German.vpm", "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "tembrix-vpm: 1 of 110 samples have problems\n");
    // --strict changes only the exit status and adds a stderr summary; the rows on stdout are
    // identical.
    EXPECT_EQ(strict.out, checked.out);

    // check accepts a sample file of the work folder as well as the voice file. After --fix
    // converts sample 12, --strict finds nothing to fail on.
    const run_tool::Result fixed = tool({"check", base + "_012.wav", "--fix", "--strict"});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.out_lines().back(), "110 samples, 0 with problems");
    EXPECT_EQ(fields(fixed.out_lines()[11])[2], "IMA ADPCM 22050 Hz mono (512-byte blocks)");
    Sound sound;
    const Result soundLoaded = playback_sound::load(voice_folder::sample_path(base, 12), sound);
    // The sound layer must load the converted sample.
    ASSERT_TRUE(soundLoaded) << soundLoaded.message();
}

// A Latin-1 name copied from a FAT device: every command takes it as the file system
// gives it, and says it back the same way.
TEST(CliFileNames, ANameThatIsNotUtf8IsTakenAsTheFileSystemGivesIt) {
    Tool tool;
    // Byte 0xE9 on its own is not valid UTF-8, so the name only works if it is passed through as
    // raw bytes.
    const std::string voice = tool.dir / "caf\xE9.vpm";
    fixtures::write_file(voice, voice_folder::tone_voice(110, wav::Format::Pcm16, 22050, 0.4, 0.1).build());
    const std::string take = tool.dir / "t\xEAte.flac";
    fs::rename(tool.flac(), take);

    const run_tool::Result extracted = tool({"extract", voice});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // extract prints the base path back with the same bytes it was given.
    EXPECT_EQ(extracted.out, tool.dir / "caf\xE9/sample\n");
    // Each command, on the voice file, its work folder or the Latin-1 take, must succeed with
    // nothing on stderr.
    const std::vector<std::vector<std::string>> commands = {
        {"info", voice},
        {"sentences", voice, "--sample", "3"},
        {"replace", voice, "5", take},
        {"revert", tool.dir / "caf\xE9/sample_005.wav", "5"},
        {"check", voice},
        {"build", voice, tool.dir / "caf\xE9-2.vpm"},
    };
    for (const auto& args : commands) {
        const run_tool::Result r = tool(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_EQ(r.err, "") << args[0];
    }
    EXPECT_TRUE(fs::exists(tool.dir / "caf\xE9-2.vpm"));
    // The error message repeats the missing file's name byte for byte, 0xE9 included.
    expect_one_line_error(tool({"replace", voice, "5", tool.dir / "gone\xE9.wav"}), 1,
                          tool.dir / "gone\xE9.wav: cannot open the audio file");
}
