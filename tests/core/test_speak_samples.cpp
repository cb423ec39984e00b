// Speaking samples: eSpeak NG's speech and the user's own engine command through
// the one conversion chain, the command's limits, and which samples a batch speaks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/fileconf.h>

#include "config/config_store.h"
#include "config/configuration.h"
#include "convert/loudness.h"
#include "convert/sample_survey.h"
#include "convert/wav_format.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "speech/espeak_engine.h"
#include "speech/speak_samples.h"
#include "speech/speech_command.h"
#include "speech/speech_languages.h"
#include "speech/speech_settings.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"
#include "support/wav.h"

using fixtures::TempDir;

namespace {

// A voice of catalogue language `key`, every sample a tone in `format`.
std::string make_voice(const TempDir& dir, const char* key, wav::Format format) {
    // The key is looked up in the built-in catalogue; a key it lacks throws SetupFailed, so the
    // test stops at setup instead of dereferencing a null pointer.
    const language_t* lang = voice_sets::builtin().find(key);
    if (!lang) throw fixtures::SetupFailed(std::string("no language ") + key);
    // About -21 LUFS, where voices lie: speech levelled there keeps clear of the ceiling.
    fixtures::Voice v = voice_folder::tone_voice(size_t(lang->SampleCount), format, 22050, 0.5, 0.1);
    // The header fields are copied from the catalogue entry so that the made voice carries that
    // language's Tatoo, HeaderSize and LangId; the tests then load it with the built-in catalogue
    // and assert that the set has a language.
    v.tatoo = uint32_t(lang->Tatoo);
    v.headerSize = int16_t(lang->HeaderSize);
    v.langId = uint8_t(lang->LangId);
    return voice_folder::make(dir, v);
}

// Length in seconds is samples / channels / rate: for example 44100 samples, 2 channels at 22050
// Hz give 1 s. An unreadable file gives -1, so a later "longer than" comparison fails instead of
// passing.
double seconds_of(const std::string& path) {
    audio_files::Decoded d;
    if (!audio_files::read(path, d)) return -1;
    return double(d.samples.size()) / d.channels / d.rate;
}

// An unreadable file gives NaN, so the isfinite check on the result fails for it just as for a
// loudness that cannot be measured.
double lufs_of(const std::string& path) {
    audio_files::Decoded d;
    if (!audio_files::read(path, d)) return NAN;
    AudioFrames a;
    a.samples = d.samples;
    a.rate = d.rate;
    a.channels = d.channels;
    return integrated_loudness(a);
}

// The bytes come back as they are, with no decoding, so a script's output can be compared exactly
// with what was passed to it.
std::string text_of(const std::string& path) {
    const fixtures::Bytes b = fixtures::read_file(path);
    return std::string(b.begin(), b.end());
}

// The ofstream is a temporary, destroyed at the end of its statement, so the script is flushed and
// closed before chmod marks it executable. Writing the same name again replaces the earlier
// script, which the failing-command test relies on.
std::string write_script(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// A WAV tone for a script to copy to {out}: the engine's speech stands in.
std::string write_tone(const TempDir& dir) {
    // Its length of 0.8 s is what the option test expects back from the command, to within 0.01 s.
    const std::string path = dir / "tone.wav";
    fixtures::write_file(path, wav::encode(wav::Format::Pcm16, 16000, 1, wav::tone(16000, 1, 0.8, 500, 0.4)));
    return path;
}

}  // namespace

// Each of the 3 formats is tried with each of the 2 languages, 6 cases, each in its own temporary
// folder so no case sees another's samples.
TEST(SpeakSamples, SpeechIsInTheVoicesFormatAtItsLoudnessAndGrowsWithItsText) {
    const struct {
        wav::Format format;
        const char* text;
    } formats[] = {{wav::Format::Pcm16, "PCM 16-bit 22050 Hz mono"},
                   {wav::Format::Pcm8, "PCM 8-bit 22050 Hz mono"},
                   {wav::Format::ImaAdpcm, "IMA ADPCM 22050 Hz mono (512-byte blocks)"}};
    const struct {
        const char* key;
        const char* shortText;
        const char* longText;
    } languages[] = {{"de", "acht", "nach dreihundert Metern rechts abbiegen"},
                     {"en_gb", "first", "after three hundred yards turn right"}};
    for (const auto& f : formats) {
        for (const auto& l : languages) {
            SCOPED_TRACE(std::string(l.key) + " " + f.text);
            TempDir dir;
            const std::string base = make_voice(dir, l.key, f.format);
            const VoiceSet set = voice_sets::at(base, &voice_sets::builtin());
            ASSERT_NE(set.Language(), nullptr);
            // The median loudness of the existing samples is the target: the spoken sample must
            // land within 1 LU of it.
            const double median = median_loudness(survey_samples(set), 3);

            SampleSpeaker speaker(set, default_engine(l.key));
            ReplaceReport report;
            Result r = speaker.Speak(3, l.shortText, &report);
            ASSERT_TRUE(r.ok()) << r.message();
            // The format is read back from the written file, not from the report, so the sample on
            // disk must really be in the voice's format.
            const std::string path = voice_folder::sample_path(base, 3);
            WavFormat format;
            ASSERT_TRUE(read_wav_format(wxString(path), format).ok());
            EXPECT_EQ(format_text(format), f.text);
            const double lufs = lufs_of(path);
            ASSERT_TRUE(std::isfinite(lufs)) << "silent";
            EXPECT_NEAR(lufs, median, 1.0);
            const double shortSeconds = seconds_of(path);

            // The same speaker and report are used again; the longer sentence must give audio more
            // than half a second longer than the short word.
            r = speaker.Speak(3, l.longText, &report);
            ASSERT_TRUE(r.ok()) << r.message();
            EXPECT_GT(seconds_of(path), shortSeconds + 0.5);
        }
    }
}

// The catalogue's text for sample 3 is "acht", so Speak(3) with no text must speak it, and the
// explicit "acht" below is compared against it.
TEST(SpeakSamples, TheSameTextSpeaksTheSameSoundAndTheCatalogueTextIsTheDefault) {
    TempDir dir;
    const std::string base = make_voice(dir, "de", wav::Format::Pcm16);
    const VoiceSet set = voice_sets::at(base, &voice_sets::builtin());
    ASSERT_EQ(speech_text(set, 3), "acht");
    SampleSpeaker speaker(set, default_engine("de"));
    const std::string path = voice_folder::sample_path(base, 3);
    ASSERT_TRUE(speaker.Speak(3).ok());
    const double seconds = seconds_of(path), lufs = lufs_of(path);
    // eSpeak NG's voice flutters from one call to the next within a process (a fresh
    // process speaks bit for bit the same: the command-line test compares that), so the
    // same text gives the same length and loudness here, not the same bytes.
    ASSERT_TRUE(speaker.Speak(3, "acht").ok());
    EXPECT_NEAR(seconds_of(path), seconds, 0.03);
    EXPECT_NEAR(lufs_of(path), lufs, 0.2);
    // Settings of one call do not stay for the next.
    AudioFrames a, b;
    // A call at kMaxSpeechRate must come out shorter than 0.7 times the default length, and a
    // default call after it must return to the first length, showing that the rate set for one
    // call is not carried to the next.
    ASSERT_TRUE(espeak_speak("achtzehn", {"de"}, a).ok());
    ASSERT_TRUE(espeak_speak("achtzehn", {"de", kMaxSpeechRate, 0}, b).ok());
    EXPECT_LT(b.seconds(), a.seconds() * 0.7);
    ASSERT_TRUE(espeak_speak("achtzehn", {"de"}, b).ok());
    EXPECT_NEAR(b.seconds(), a.seconds(), 0.03);
}

// Each case has to be refused before anything is written: a number one past 110, a set with no
// texts, a language without a voice, and a voice name eSpeak NG does not have.
TEST(SpeakSamples, RefusalsWriteNothing) {
    TempDir dir;
    const std::string base = make_voice(dir, "de", wav::Format::Pcm16);
    const VoiceSet identified = voice_sets::at(base, &voice_sets::builtin());
    const VoiceSet unknown = voice_sets::at(base);  // no language: no texts
    SpeechEngine noVoice = default_engine("rm");    // eSpeak NG has no Romansh
    SpeechEngine badVoice = default_engine("de");
    badVoice.espeak.voice = "no-such-voice";
    const struct {
        const char* name;
        const VoiceSet& set;
        SpeechEngine engine;
        long n;
        const char* expected;
    } cases[] = {
        {"number outside", identified, default_engine("de"), 111, "outside 1..110"},
        {"no text", unknown, default_engine("de"), 3, "has no text to speak"},
        {"no voice chosen", identified, noVoice, 3, "no voice was chosen"},
        {"unknown voice", identified, badVoice, 3, "has no voice 'no-such-voice'"},
    };
    // A single snapshot is taken before all cases and compared after all of them, so a write by
    // any one case makes the test fail.
    const auto before = voice_folder::snapshot(dir / "Voice");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleSpeaker speaker(c.set, c.engine);
        const Result r = speaker.Speak(c.n);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.message().find(c.expected), std::string::npos) << r.message();
        // Messages must stay on one line, in this test and in the failing-command test alike.
        EXPECT_EQ(r.message().find('\n'), std::string::npos);
    }
    EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before);
}

// For every built-in language the speech tag must be non-empty, and, where an eSpeak NG voice is
// named, a short text must be spoken with it.
TEST(SpeakSamples, EveryCatalogueLanguageHasItsVoiceOrNone) {
    // Every eSpeak NG voice the table names is installed; the languages without one say so.
    const Expected<std::vector<EspeakVoice>> installed = espeak_voices();
    ASSERT_TRUE(installed.ok()) << installed.message();
    for (const language_t* lang : voice_sets::builtin()) {
        const SpeechLanguage speech = speech_language(lang->key);
        SCOPED_TRACE(lang->key.utf8_string());
        EXPECT_FALSE(speech.tag.empty());
        if (speech.espeakVoice.empty()) continue;
        AudioFrames out;
        const Result r = espeak_speak("1 2 3", {speech.espeakVoice}, out);
        EXPECT_TRUE(r.ok()) << r.message();
    }
    EXPECT_EQ(speech_language("rm").espeakVoice, "");
    // A key that is not in the catalogue still gets a tag, its underscore turned into a hyphen.
    EXPECT_EQ(speech_language("my_own").tag, "my-own");
}

TEST(SpeakSamples, VoicesAreListedByLanguage) {
    const Expected<std::vector<EspeakVoice>> german = espeak_voices("de");
    ASSERT_TRUE(german.ok()) << german.message();
    ASSERT_FALSE(german->empty());
    // Only exact "de" or a "de-" prefix is accepted, so a voice of some other language merely
    // beginning with "de" would fail here.
    for (const EspeakVoice& v : *german) EXPECT_TRUE(v.language == "de" || v.language.StartsWith("de-")) << v.language;
    // "en" takes in "en-gb" and "en-us", but "e" is no language of its own.
    const Expected<std::vector<EspeakVoice>> english = espeak_voices("en");
    EXPECT_GT(english->size(), 2u);
    EXPECT_TRUE(espeak_voices("e")->empty());
}

// The cases cover single-quoted spaces, escaped double quotes inside double quotes, a
// backslash-escaped space, $(x) and a trailing ";" kept as plain text, and tabs and surrounding
// blanks dropped; {out} stays a word of its own.
TEST(SpeechCommand, CommandLinesAreSplitAsAShellWouldWithoutExpandingAnything) {
    const struct {
        const char* line;
        std::vector<wxString> words;
    } cases[] = {
        {"piper --model 'my voice.onnx' -f {out}", {"piper", "--model", "my voice.onnx", "-f", "{out}"}},
        {"tts \"a \\\"b\\\" c\" {out}", {"tts", "a \"b\" c", "{out}"}},
        {"tts a\\ b $(x) {out};", {"tts", "a b", "$(x)", "{out};"}},
        {"  tts\t--out={out}  ", {"tts", "--out={out}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Expected<std::vector<wxString>> words = split_speech_command(c.line);
        ASSERT_TRUE(words.ok()) << words.message();
        EXPECT_EQ(*words, c.words);
    }
    const struct {
        const char* line;
        const char* expected;
    } bad[] = {{"", "is empty"}, {"tts 'open {out}", "unclosed quote"}, {"tts \"open {out}", "unclosed quote"},
               {"tts {text}", "names no {out}"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        const Expected<std::vector<wxString>> words = split_speech_command(b.line);
        ASSERT_FALSE(words.ok());
        EXPECT_NE(words.message().find(b.expected), std::string::npos) << words.message();
    }
}

TEST(SpeechCommand, TheTextReachesTheCommandUnchangedAsOneArgumentOrOnItsInput) {
    TempDir dir;
    const std::string tone = write_tone(dir);
    const std::string argFile = dir / "arg", inFile = dir / "in", langFile = dir / "lang";
    // The script receives {out}, {text} and {lang} as $1, $2 and $3; it stores $2, $3 and its
    // standard input in separate files and copies the tone to $1, so each channel can be checked
    // on its own.
    const std::string script = write_script(
        dir, "engine", "printf '%s' \"$2\" > '" + argFile + "'\nprintf '%s' \"$3\" > '" + langFile + "'\ncat > '" +
                           inFile + "'\ncp '" + tone + "' \"$1\"");
    // The text is full of shell syntax; if it had been run by a shell, $(touch pwned) or the
    // backquotes would have made a file named pwned, which is checked for afterwards.
    const wxString text = wxString::FromUTF8("-n it's \"quoted\" $(touch pwned) `touch pwned`; rm -rf x | ü");
    const wxString command = wxString::FromUTF8(script) + " {out} {text} {lang}";
    AudioFrames out;
    Result r = run_speech_command(command, text, "de", out);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(wxString::FromUTF8(text_of(argFile)), text);
    EXPECT_EQ(text_of(langFile), "de");
    // With {text} on the command line, standard input reaches the script empty.
    EXPECT_EQ(text_of(inFile), "");
    EXPECT_NEAR(out.seconds(), 0.8, 0.01);
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    // Without {text} it comes on standard input.
    r = run_speech_command(wxString::FromUTF8(script) + " {out}", text, "de", out);
    ASSERT_TRUE(r.ok()) << r.message();
    // With no {text}, the whole text arrives on standard input, byte for byte.
    EXPECT_EQ(wxString::FromUTF8(text_of(inFile)), text);
}

TEST(SpeechCommand, AFailingHangingOrGarbageWritingCommandChangesNothing) {
    TempDir dir;
    const std::string base = make_voice(dir, "de", wav::Format::Pcm16);
    const VoiceSet set = voice_sets::at(base, &voice_sets::builtin());
    const std::string silence = dir / "silence.wav";
    // 16000 zero frames at 16000 Hz is one second of silence, which a command may copy and still
    // be refused.
    fixtures::write_file(silence, wav::encode(wav::Format::Pcm16, 16000, 1, wav::Frames(16000, 0)));
    const struct {
        const char* name;
        std::string body;
        const char* expected;
    } cases[] = {
        {"fails", "echo 'first line' >&2\necho 'no voice for this language' >&2\nexit 3",
         "failed (exit status 3): no voice for this language"},
        {"hangs", "sleep 60", "did not finish within 1 s"},
        {"writes garbage", "printf 'RIFF garbage, no audio at all' > \"$1\"", "wrote no audio that can be read"},
        {"writes too much", "head -c 300000 /dev/zero > \"$1\"", "wrote more than 200000 bytes"},
        {"writes nothing", "exit 0", "wrote no audio file"},
        {"writes silence", "cp '" + silence + "' \"$1\"", "only silence"},
    };
    // The cases are a non-zero exit with two lines on stderr, a hang past the 1 s limit, a file
    // that is not audio, 300000 bytes against a 200000-byte limit, no file at all, and silence;
    // each message must contain its expected part and stay on one line.
    const auto before = voice_folder::snapshot(dir / "Voice");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechEngine engine;
        // Each case rewrites the same script path, so the command line stays the same while the
        // script body changes.
        engine.command = wxString::FromUTF8(write_script(dir, "engine", c.body)) + " {out}";
        engine.limits.seconds = 1;
        engine.limits.maxBytes = 200000;
        SampleSpeaker speaker(set, engine);
        const auto started = std::chrono::steady_clock::now();
        const Result r = speaker.Speak(3);
        // Less than 10 s even for "sleep 60": the hanging command is stopped at its limit rather
        // than waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.message().find(c.expected), std::string::npos) << r.message();
        EXPECT_EQ(r.message().find('\n'), std::string::npos) << r.message();
    }
    EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before);
    // speak_text is called directly, with a program that does not exist; the message must name
    // that program.
    SpeechEngine missing;
    missing.command = "no-such-speech-program-here {out}";
    AudioFrames out;
    const Result r = speak_text(missing, "x", "de", out);
    EXPECT_NE(r.message().find("cannot find the program 'no-such-speech-program-here'"), std::string::npos);
}

TEST(SpeakSamples, ABatchSpeaksTheSamplesAskedForAndCancelKeepsWhatWasWritten) {
    TempDir dir;
    const std::string base = make_voice(dir, "de", wav::Format::ImaAdpcm);
    const VoiceSet set = voice_sets::at(base, &voice_sets::builtin());
    // Sample 2 differs from the voice file: --unchanged leaves it out.
    fixtures::write_file(voice_folder::sample_path(base, 2),
                         wav::encode(wav::Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.3)));
    const std::vector<long> unchanged = samples_to_speak(set, SpeakWhich::Unchanged, {});
    EXPECT_EQ(unchanged.size(), 109u);
    EXPECT_EQ(unchanged[0], 1);
    EXPECT_EQ(unchanged[1], 3);
    EXPECT_EQ(samples_to_speak(set, SpeakWhich::All, {}).size(), 110u);
    // Listed keeps the order given, 7 before 5, without sorting.
    EXPECT_EQ(samples_to_speak(set, SpeakWhich::Listed, {7, 5}), (std::vector<long>{7, 5}));

    const auto before = voice_folder::snapshot(dir / "Voice");
    std::atomic<bool> cancel{false};
    std::vector<ReplaceReport> written;
    // The callback sets cancel once two reports have been written: after sample 5 there is one,
    // after sample 6 there are two, so 7 and 8 are never spoken. The test expects the result to be
    // ok, so a cancel counts as success, and samples 5 and 6 are kept.
    const Result r = speak_samples(set, default_engine("de"), {5, 6, 7, 8}, written, &cancel,
                                   [&](const ReplaceReport&) { cancel = written.size() >= 2; });
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].number, 5);
    EXPECT_EQ(written[1].number, 6);
    const auto after = voice_folder::snapshot(dir / "Voice");
    for (long n = 1; n <= 110; ++n) {
        const std::string path = voice_folder::sample_path(base, n);
        if (n == 5 || n == 6) {
            EXPECT_NE(after.at(path), before.at(path));
            EXPECT_GT(seconds_of(path), 0.1);  // whole and readable
        } else {
            EXPECT_EQ(after.at(path), before.at(path)) << n;
        }
    }
    // The same number of files as before shows that no temporary file was left behind by the
    // cancelled batch.
    EXPECT_EQ(after.size(), before.size());  // no temporary file left
}

TEST(SpeechSettings, AnEditedTextAndTheEngineAreSavedAndReadBackByASecondEditor) {
    TempDir dir;
    const wxString dataDir = wxString::FromUTF8(dir.path()), path = config_file_path(dataDir);
    // The config file is seeded with an unrelated section [K] so that, after both saves, the test
    // can check that content it does not manage is kept.
    fixtures::write_file(path.utf8_string(), fixtures::Bytes{'[', 'K', ']', '\n', 'k', '=', '1', '\n'});
    // Two editors running at once, each with its catalogue and configuration.
    struct Editor {
        language_list_t catalogue;
        std::unique_ptr<wxFileConfig> config;
        std::unique_ptr<ConfigStore> store;
        explicit Editor(const wxString& dataDir) {
            load_builtin_languages(catalogue);
            Expected<std::unique_ptr<wxFileConfig>> c = read_user_config(dataDir, catalogue);
            if (!c || !*c) throw fixtures::SetupFailed("cannot read config.ini");
            config = std::move(*c);
            store = std::make_unique<ConfigStore>(*config, config_file_path(dataDir));
        }
    };
    // Both editors read the file before either saves; the second save must keep the first editor's
    // edits, which the third editor checks.
    Editor first(dataDir), second(dataDir);
    language_t& de = *first.catalogue.find("de");
    const wxString text = wxString::FromUTF8("ach-t \"genau\" \\ hier ");
    set_sample_text(*first.config, de, 3, text);
    // set_sample_text takes sample number 3, and SampleText takes index 2, one lower. The text,
    // with quotes, a backslash and a trailing space, must come back unchanged.
    EXPECT_EQ(de.SampleText(2), text);  // spoken and shown from now on
    SpeechEngine engine = default_engine("de");
    engine.espeak.voice = "de+f3";
    engine.espeak.rate = 200;
    engine.command = "piper --model 'de voice.onnx' -f {out}";
    write_speech_settings(*first.config, de, engine);
    ASSERT_TRUE(first.store->Save().ok());
    set_sample_text(*second.config, *second.catalogue.find("de"), 5, "achtzehnhundert");
    ASSERT_TRUE(second.store->Save().ok());

    Editor third(dataDir);
    const language_t& read = *third.catalogue.find("de");
    EXPECT_EQ(read.SampleText(2), text);
    EXPECT_EQ(read.SampleText(4), "achtzehnhundert");
    EXPECT_EQ(read.SampleText(3), "Achte");  // the others as built in
    EXPECT_EQ(read.SampleCount, 110);
    std::string saved;
    ASSERT_TRUE(read_config_text(path, saved).ok());
    EXPECT_NE(saved.find("[K]"), std::string::npos);  // what was there stays
    // Only the voice, rate and command were written, so the pitch read back must be the default.
    const SpeechEngine back = read_speech_settings(read, saved, nullptr);
    EXPECT_EQ(back.espeak.voice, "de+f3");
    EXPECT_EQ(back.espeak.rate, 200);
    EXPECT_EQ(back.espeak.pitch, kDefaultSpeechPitch);
    EXPECT_EQ(back.command, engine.command);
    // Another language keeps its defaults.
    EXPECT_EQ(read_speech_settings(*third.catalogue.find("en_gb"), saved, nullptr).espeak.voice, "en");
}
