// The byte copier, the file size helper and opening for reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "support/fixtures.h"

using fixtures::Bytes;
using fixtures::TempDir;

namespace {

// Byte i holds (i * 7) mod 251, so neighbouring bytes differ and a copy taken from the wrong
// offset shows up. For example, byte 40 is 280 mod 251 = 29.
Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 % 251);
    return b;
}

}  // namespace

// The one byte copier, through a plain descriptor: the length asked, or up to the end
// of the source when it ends first.
TEST(CopyRange, CopiesTheLengthOrUpToTheEndOfTheSource) {
    // Each case gives the source size, the start offset in it, the length asked and the count
    // expected back. For example, {5000, 10, 6000, 4990} leaves 5000 - 10 = 4990 bytes after the
    // start, so the copy stops there.
    struct Case {
        size_t size, start;
        uint64_t length;
        size_t expected;
    } cases[] = {
        {0, 0, 0, 0},              {5000, 0, 5000, 5000},     {5000, 100, 4900, 4900},
        {5000, 0, 0, 0},           {5000, 0, 1023, 1023},     {5000, 0, 1024, 1024},
        {5000, 0, 1025, 1025},     {5000, 10, 4990, 4990},    {5000, 10, 6000, 4990},
        {70000, 3, 65537, 65537},  {2048, 0, 1u << 20, 2048},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const Bytes data = pattern(c.size);
        fixtures::write_file(dir / "src", data);
        // The destination is emptied for each case, so the comparison below sees only this case's
        // bytes.
        fixtures::write_file(dir / "dst", Bytes());
        const int in = ::open((dir / "src").c_str(), O_RDONLY), out = ::open((dir / "dst").c_str(), O_WRONLY);
        ASSERT_TRUE(in >= 0 && out >= 0);
        const CopyOutcome copy = copy_range(in, c.start, out, 0, c.length);
        EXPECT_EQ(copy.copied, c.expected) << c.size << "/" << c.length;
        EXPECT_EQ(copy.readError + copy.writeError, 0) << c.size << "/" << c.length;
        ::close(in);
        ::close(out);
        // The expected bytes are the slice of the source from the start offset, expected bytes
        // long; min keeps the begin iterator inside data.
        const Bytes want(data.begin() + std::ptrdiff_t(std::min(c.start, c.size)),
                         data.begin() + std::ptrdiff_t(std::min(c.start, c.size) + c.expected));
        EXPECT_EQ(fixtures::read_file(dir / "dst"), want) << c.size << "/" << c.length;
    }
}

TEST(CopyRange, ReportsAWriteThatFallsShort) {
    TempDir dir;
    fixtures::write_file(dir / "src", pattern(100000));
    // /dev/full refuses every write, so the copier must stop short and report a write error
    // instead of counting the bytes as copied.
    const int in = ::open((dir / "src").c_str(), O_RDONLY), full = ::open("/dev/full", O_WRONLY);
    ASSERT_TRUE(in >= 0 && full >= 0);
    const CopyOutcome copy = copy_range(in, 0, full, 0, 100000);
    EXPECT_LT(copy.copied, 100000u);
    EXPECT_NE(copy.writeError, 0);
    ::close(in);
    ::close(full);
}

// In the kernel on one file system; through the buffer across two (tmpfs to the
// temporary folder), where copy_file_range refuses: the same bytes either way.
TEST(CopyRange, CopiesAtTheOffsetsAndStopsAtTheSourcesEnd) {
    TempDir dir;
    std::vector<std::string> sources = {dir / "src"};
    // The process id keeps the name apart from other runs. The file is unlinked after the loop
    // whether or not it was used.
    const std::string shm = "/dev/shm/tembrix-copy-range-" + std::to_string(::getpid());
    // The second pass, across two file systems, runs only where /dev/shm can be written.
    if (::access("/dev/shm", W_OK) == 0) sources.push_back(shm);
    const Bytes data = pattern(200000);
    for (const std::string& src : sources) {
        SCOPED_TRACE(src);
        fixtures::write_file(src, data);
        const std::string dst = dir / "dst";
        // Ten 0xEE bytes sit before the destination offset; the copies must leave them as they
        // are.
        fixtures::write_file(dst, Bytes(10, 0xEE));
        const int in = ::open(src.c_str(), O_RDONLY), out = ::open(dst.c_str(), O_RDWR);
        ASSERT_TRUE(in >= 0 && out >= 0);
        // Source bytes 100 to 150099 go to destination offsets 10 to 150009, which makes the
        // second copy below start right after them.
        const CopyOutcome all = copy_range(in, 100, out, 10, 150000);
        EXPECT_EQ(all.copied, 150000u);
        const CopyOutcome tail = copy_range(in, 199000, out, 150010, 5000);  // 1000 bytes are left
        EXPECT_EQ(tail.copied, 1000u);
        EXPECT_EQ(all.readError + all.writeError + tail.readError + tail.writeError, 0);
        ::close(in);
        ::close(out);
        // The expected file is 10 + 150000 + 1000 = 151010 bytes: the untouched prefix, then both
        // copied ranges.
        Bytes want(10, 0xEE);
        want.insert(want.end(), data.begin() + 100, data.begin() + 150100);
        want.insert(want.end(), data.begin() + 199000, data.end());
        EXPECT_EQ(fixtures::read_file(dst), want);
    }
    ::unlink(shm.c_str());
}

// Readers take regular files only, and a FIFO is refused at once: opening it to read
// would wait until something wrote to it.
TEST(OpenForReading, TakesRegularFilesAndLinksToThemOnly) {
    TempDir dir;
    fixtures::write_file(dir / "file", pattern(70));
    std::filesystem::create_symlink(dir / "file", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    // Nothing ever opens the FIFO for writing, so a reader that waited on it would block this
    // test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The device is reached through a link, so the check applies to what the link names, as the
    // plain-file link case also shows.
    std::filesystem::create_symlink("/dev/zero", dir / "device");
    struct Case {
        std::string path;
        const char* detail;  // null: opened
    } cases[] = {
        {dir / "file", nullptr},
        {dir / "link", nullptr},
        {dir / "folder", "not a regular file (a folder)"},
        {dir / "fifo", "not a regular file (a FIFO)"},
        {dir / "device", "not a regular file (a device)"},
        {dir / "missing", "cannot open for reading"},
    };
    for (const Case& c : cases) {
        File file;
        uint64_t size = 0;
        // Three openers are given the same path: each must accept the same paths and refuse the
        // rest with the same detail.
        const Result r = open_for_reading(c.path, file, &size);
        ReadOnlyFile fd;
        const Result measured = fd.Open(c.path);
        const auto source = FileSource::Open(c.path);
        const bool sourceOpened = source.ok();
        if (!c.detail) {
            EXPECT_TRUE(r.ok() && measured.ok() && sourceOpened) << c.path;
            EXPECT_TRUE(file.IsOpened());
            // The size is the target's 70 bytes, for the link as for the file.
            EXPECT_EQ(size, 70u);
            EXPECT_EQ(fd.size(), 70u);
            continue;
        }
        EXPECT_EQ(r.error().kind(), Failure::CannotOpen) << c.path;
        EXPECT_EQ(r.error().detail(), c.detail) << c.path;
        EXPECT_FALSE(file.IsOpened());
        EXPECT_EQ(measured.error().detail(), c.detail) << c.path;
        // A refused open leaves no descriptor behind: fd() stays -1.
        EXPECT_EQ(fd.fd(), -1);
        EXPECT_FALSE(sourceOpened) << c.path;
        EXPECT_EQ(source.error().detail(), c.detail) << c.path;
    }
}
