// Rebuilding a voice file from a work folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "lang/language.h"
#include "support/fixtures.h"
#include "voice/export.h"
#include "voice/import.h"
#include "voice/voice_set.h"
#include "support/voice_ops.h"

using fixtures::Bytes;
using fixtures::get32;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

// Adds three sentences, the second of them empty, so the built image carries a sentence part that
// a round trip must also keep.
Voice voice_with_sentences(size_t samples) {
    Voice v = Voice::German(samples);
    v.sentences = {{0, 1}, {}, {2, 0, 4}};
    return v;
}

// A work folder imported from `voice`, opened as a set identified as `v`'s language,
// and a place for the rebuilt file.
struct WorkFolder {
    // Temporary folder that holds the voice file, the imported work folder and the export targets.
    TempDir dir;
    // Base path that import_voice wrote the header image and samples under.
    wxString base;
    language_list_t catalogue;
    VoiceSet set;
    // Writes the voice image, imports it, which fills base, and lists the voice's language as "de"
    // so that Load can identify the set. A constructor cannot return early, so failures are only
    // reported, and set stays default-constructed when Load fails.
    WorkFolder(const Bytes& voice, const Voice& v) {
        fixtures::write_file(dir / "v.vpm", voice);
        const Result r = import_voice(dir / "v.vpm", &base);
        EXPECT_TRUE(r.ok()) << r.message();
        *catalogue.append("de") = voiceops::language_of(v);
        Expected<VoiceSet> opened = VoiceSet::Load(base, catalogue);
        // The set must both load and recognise its language.
        EXPECT_TRUE(opened && opened->Language()) << opened.message();
        if (opened) set = std::move(*opened);
    }
    std::string sample(int n) const { return sample_path(n).ToStdString(); }
    // Sample files are the base plus a three-digit number: sample 3 is base_003.wav.
    wxString sample_path(int n) const { return wxString::Format("%s_%03d.wav", base, n); }
    // Entries of the folder holding the target that look like temporary files.
    std::set<std::string> temporaries() const {
        // Any name containing ".tmp" counts, so a temporary file left by a failed export shows up
        // here.
        std::set<std::string> found;
        for (const std::string& name : voiceops::list_dir(dir.path()))
            if (name.find(".tmp") != std::string::npos) found.insert(name);
        return found;
    }
};

// The outcome together with the observer events seen, so a test can tell whether export got as far
// as "started".
struct Exported {
    Result result;
    std::vector<std::string> events;
};

// Records "started" and passes on the measured hook. export_voice calls that hook with each sample
// number after measuring the sample and before copying it.
Exported run_export(const WorkFolder& wf, const wxString& target, std::function<void(long)> measured = {}) {
    Exported e;
    ExportObserver o;
    o.started = [&e] { e.events.push_back("started"); };
    o.measured = std::move(measured);
    e.result = export_voice(wf.set, target, o);
    return e;
}

}  // namespace

// Round trip: the export matches the original bytes, reports only "started" and leaves no
// temporary file.
TEST(Export, ImportThenExportOfABackToBackVoiceGivesTheSameBytes) {
    const Voice v = voice_with_sentences(20);
    WorkFolder wf(v.build(), v);
    fixtures::write_file(wf.sample(21), Bytes(100, 9));  // above SampleCount: not included
    const Exported e = run_export(wf, wf.dir / "out.vpm");
    ASSERT_TRUE(e.result.ok()) << e.result.message();
    EXPECT_EQ(e.events, std::vector<std::string>{"started"});
    EXPECT_EQ(fixtures::read_file(wf.dir / "out.vpm"), v.build());
    EXPECT_TRUE(wf.temporaries().empty());
}

// The scrambled image has sample 7 empty and its samples out of order. The export still equals the
// canonical build, so samples are written in number order whatever the imported layout.
TEST(Export, GapsAndOutOfOrderSamplesComeOutInTheCanonicalLayout) {
    Voice v = voice_with_sentences(9);
    v.samples[6].clear();
    WorkFolder wf(voiceops::scrambled(v), v);
    const Exported e = run_export(wf, wf.dir / "out.vpm");
    ASSERT_TRUE(e.result.ok()) << e.result.message();
    EXPECT_EQ(fixtures::read_file(wf.dir / "out.vpm"), v.build());
}

// The table starts at byte 1356, with 8 bytes per sample: a u32 offset, then a u32 length. Sample
// k+1's entry is at 1356+8k. Sample 3 grows by 1000, so the offsets of samples 4 to 8 move by
// 1000, earlier ones stay, and the file grows by exactly 1000.
TEST(Export, ALongerSample3MovesTheOffsetsOfTheLaterSamplesByTheDifferenceOnly) {
    const Voice v = voice_with_sentences(8);
    WorkFolder wf(v.build(), v);
    Bytes longer(v.samples[2].size() + 1000, 0x33);
    fixtures::write_file(wf.sample(3), longer);
    const Exported e = run_export(wf, wf.dir / "out.vpm");
    ASSERT_TRUE(e.result.ok()) << e.result.message();
    const Bytes before = v.build(), after = fixtures::read_file(wf.dir / "out.vpm");
    for (size_t k = 0; k < 8; ++k) {
        const size_t entry = 1356 + 8 * k;
        EXPECT_EQ(get32(after, entry), get32(before, entry) + (k >= 3 ? 1000 : 0)) << "offset of " << k + 1;
        EXPECT_EQ(get32(after, entry + 4), k == 2 ? longer.size() : v.samples[k].size()) << "length of " << k + 1;
    }
    // The bytes from sample 3's offset (entry 1356+16) to sample 4's offset (entry 1356+24) are
    // the new sample exactly, with no padding.
    EXPECT_EQ(Bytes(after.begin() + get32(after, 1356 + 16), after.begin() + get32(after, 1356 + 24)), longer);
    EXPECT_EQ(after.size(), before.size() + 1000);
}

// Sample 4's entry is at 1356+24. Its length is 0, and its offset equals that of sample 5 at
// 1356+32.
TEST(Export, AnEmptySampleGivesAZeroLengthEntryAtTheNextSamplesOffset) {
    const Voice v = voice_with_sentences(6);
    WorkFolder wf(v.build(), v);
    fixtures::write_file(wf.sample(4), Bytes());
    const Exported e = run_export(wf, wf.dir / "out.vpm");
    ASSERT_TRUE(e.result.ok()) << e.result.message();
    const Bytes out = fixtures::read_file(wf.dir / "out.vpm");
    EXPECT_EQ(get32(out, 1356 + 8 * 3 + 4), 0u);
    EXPECT_EQ(get32(out, 1356 + 8 * 3), get32(out, 1356 + 8 * 4));
}

// Every refusal after the target's folder accepted a temporary file: the old
// target stays byte for byte, and no temporary file is left behind.
TEST(Export, AFailedExportLeavesAnExistingTargetAsItWasAndNoTemporaryFile) {
    // setup breaks the folder before export starts. measured breaks it between measuring and
    // copying a sample. detailHas is a fragment the message must contain.
    struct Case {
        const char* name;
        std::function<void(const WorkFolder&)> setup;
        std::function<void(const WorkFolder&, long)> measured;  // between measuring sample n and copying it
        const char* detailHas;
    } cases[] = {
        {"header image gone", [](const WorkFolder& wf) { std::filesystem::remove(wf.base.ToStdString() + "_000.bin"); },
         {}, "sample_000.bin: cannot open the header image"},
        // The set's header image is its ".bin" alone: a "_000.wav" is no stand-in.
        {"header image under a sample's name",
         [](const WorkFolder& wf) {
             std::filesystem::rename(wf.base.ToStdString() + "_000.bin", wf.base.ToStdString() + "_000.wav");
         },
         {}, "sample_000.bin: cannot open the header image"},
        {"sample file missing", [](const WorkFolder& wf) { std::filesystem::remove(wf.sample(3)); }, {},
         "sample_003.wav"},
        // Only regular files are read: these would pass for an empty sample or never end.
        {"folder as a sample",
         [](const WorkFolder& wf) {
             std::filesystem::remove(wf.sample(3));
             std::filesystem::create_directory(wf.sample(3));
         },
         {}, "sample_003.wav: not a regular file (a folder)"},
        {"link to a device as a sample",
         [](const WorkFolder& wf) {
             std::filesystem::remove(wf.sample(2));
             std::filesystem::create_symlink("/dev/zero", wf.sample(2));
         },
         {}, "sample_002.wav: not a regular file (a device)"},
        {"FIFO as a sample",
         [](const WorkFolder& wf) {
             std::filesystem::remove(wf.sample(4));
             ::mkfifo(wf.sample(4).c_str(), 0644);
         },
         {}, "sample_004.wav: not a regular file (a FIFO)"},
        {"FIFO as the header image",
         [](const WorkFolder& wf) {
             std::filesystem::remove(wf.base.ToStdString() + "_000.bin");
             ::mkfifo((wf.base.ToStdString() + "_000.bin").c_str(), 0644);
         },
         {}, "not a regular file (a FIFO)"},
        {"header image shorter than HeaderSize",
         [](const WorkFolder& wf) { std::filesystem::resize_file(wf.base.ToStdString() + "_000.bin", 1355); }, {},
         "fewer than the header size"},
        {"sample became shorter after measuring", {},
         [](const WorkFolder& wf, long n) {
             // Cuts sample 2 to 3 bytes after it was measured, so the copy finds fewer bytes than
             // were counted.
             if (n == 2) std::filesystem::resize_file(wf.sample(2), 3);
         },
         "became shorter"},
        // A sparse file of 4 GiB puts the end of sample 3 past what a u32 offset holds;
        // it is refused when measured, before any of its bytes is copied.
        {"sample data past 4 GiB",
         [](const WorkFolder& wf) { std::filesystem::resize_file(wf.sample(3), 4ull << 30); }, {}, "4 GiB"},
    };
    // Each case gets a fresh five-sample folder and a 3000-byte target that must survive
    // unchanged.
    for (const Case& c : cases) {
        const Voice v = voice_with_sentences(5);
        WorkFolder wf(v.build(), v);
        const Bytes precious(3000, 0x5C);
        fixtures::write_file(wf.dir / "out.vpm", precious);
        if (c.setup) c.setup(wf);
        const Exported e = run_export(wf, wf.dir / "out.vpm",
                                      c.measured ? std::function<void(long)>([&](long n) { c.measured(wf, n); })
                                                 : nullptr);
        EXPECT_FALSE(e.result.ok()) << c.name;
        // Each case reaches "started", so each failure comes after the temporary file was
        // accepted.
        EXPECT_EQ(e.events, std::vector<std::string>{"started"}) << c.name;
        EXPECT_NE(e.result.message().find(c.detailHas), wxString::npos) << c.name << ": " << e.result.message();
        // The whole failure must read as a single line.
        EXPECT_EQ(e.result.message().find('\n'), wxString::npos) << c.name;
        EXPECT_EQ(fixtures::read_file(wf.dir / "out.vpm"), precious) << c.name;
        EXPECT_TRUE(wf.temporaries().empty()) << c.name;
    }
}

// A target in a missing folder fails before the observer hears anything.
TEST(Export, ATargetThatCannotBeCreatedFailsBeforeAnythingElse) {
    const Voice v = voice_with_sentences(3);
    WorkFolder wf(v.build(), v);
    const Exported missing = run_export(wf, wf.dir / "no/such/folder/out.vpm");
    EXPECT_FALSE(missing.result.ok());
    EXPECT_TRUE(missing.events.empty());

    std::filesystem::create_directory(wf.dir / "locked");
    const Bytes precious(100, 1);
    fixtures::write_file(wf.dir / "locked/out.vpm", precious);
    // The folder refuses writes while locked lives. Where that cannot be arranged, the rest is
    // skipped.
    voiceops::Unwritable locked(wf.dir / "locked");
    if (!locked.ok()) GTEST_SKIP() << "cannot make a folder refuse writes here";
    const Exported refused = run_export(wf, wf.dir / "locked/out.vpm");
    EXPECT_FALSE(refused.result.ok());
    EXPECT_TRUE(refused.events.empty());
    EXPECT_EQ(fixtures::read_file(wf.dir / "locked/out.vpm"), precious);
    // The old target is intact, and only out.vpm remains: no temporary file was created there.
    EXPECT_EQ(voiceops::list_dir(wf.dir / "locked"), std::set<std::string>{"out.vpm"});
}

TEST(Export, ADiskFillingUpMidExportIsReportedAndLosesNothing) {
    Voice v = voice_with_sentences(5);
    // Five samples of 4000 bytes each put the rebuilt file far past the limit below.
    for (Bytes& s : v.samples) s.resize(4000, 0x42);
    WorkFolder wf(v.build(), v);
    const Bytes precious(3000, 0x5C);
    fixtures::write_file(wf.dir / "out.vpm", precious);
    // The new file may grow to 9000 bytes: the header and table fit, the samples do not.
    const int code = voiceops::run_with_file_size_limit(9000, [&] {
        const Result r = export_voice(wf.set, wf.dir / "out.vpm");
        if (r.ok()) return 1;
        if (r.error().kind() != Failure::CannotWrite || r.error().sysError() != EFBIG) return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // After the failed write the old target is unchanged and no temporary file remains.
    EXPECT_EQ(fixtures::read_file(wf.dir / "out.vpm"), precious);
    EXPECT_TRUE(wf.temporaries().empty());
}
