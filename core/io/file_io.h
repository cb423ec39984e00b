// Byte-stream file helpers shared by the voice-file operations.
#pragma once
#include <cstdint>
#include <cstdio>
#include <wx/string.h>

#include "io/result.h"

// An owned FILE*, opened with the platform's file-name conversion. Never logs.
class File {
public:
    File() = default;
    File(const wxString& path, const char* mode) { Open(path, mode); }
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const wxString& path, const char* mode);
    // Takes ownership of an already open stream.
    void Adopt(FILE* fp);
    // Gives up ownership of the stream, which stays open.
    FILE* Release();
    // Closes the file; false when a buffered write failed at close.
    bool Close();
    bool IsOpened() const { return m_fp != nullptr; }
    FILE* fp() const { return m_fp; }
    // Flushes buffers and asks the system to put the data on disk.
    bool Sync();

private:
    FILE* m_fp = nullptr;
};

// Sentinel for copy_bytes: copy up to the end of the source.
constexpr uint64_t kCopyAll = UINT64_MAX;

// Copies from the current position of `src` to `dst`, `limit` bytes (fewer if the
// source ends first) or everything up to its end. Returns the number of bytes
// written; `writeFailed` (optional) tells whether a write fell short.
// The source position afterwards is not defined: seek before reading it again.
uint64_t copy_bytes(FILE* src, FILE* dst, uint64_t limit, bool* writeFailed = nullptr);

// What copy_range did: the bytes copied, and the errno of a failed read or write (0 for none).
struct CopyOutcome {
    uint64_t copied = 0;
    int readError = 0;
    int writeError = 0;
};

// Copies `length` bytes of the file `in` from `inOffset` into the file `out` at
// `outOffset` (fewer when the source ends first), in the kernel where it can
// (copy_file_range), else through a small buffer. File positions are not used or moved.
CopyOutcome copy_range(int in, uint64_t inOffset, int out, uint64_t outOffset, uint64_t length);
// Writes all of `data` at `offset` of `fd`; false (errno set) when it cannot.
bool write_all_at(int fd, uint64_t offset, const void* data, size_t size);
// Reads exactly `size` bytes at `offset` of `fd` into `data`; false when it cannot
// (errno set) or the file ends first. The file position is not used or moved.
bool read_all_at(int fd, uint64_t offset, void* data, size_t size);

// Size in bytes of a named file; 0 when it cannot be opened.
uint64_t file_size(const wxString& path);

// A regular file opened for reading, as a descriptor, closed when it goes. A link to
// a regular file is followed; a folder, FIFO, device or socket is refused without
// waiting on it (a FIFO would block the reader until something wrote to it).
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // `what` is the failure's detail when the file cannot be opened at all.
    Result Open(const wxString& path, const wxString& what = "cannot open for reading");
    void Close();
    // Gives up the descriptor, which stays open.
    int Release();
    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }  // as the file was at its opening

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// The same as a stream for binary reading; `size` (optional) receives the file's size.
Result open_for_reading(const wxString& path, File& file, uint64_t* size = nullptr,
                        const wxString& what = "cannot open for reading");

// Positions `fp` at byte `offset` from the start.
bool seek_to(FILE* fp, uint64_t offset);

// Creates one directory level; true when it was created. Reports nothing.
bool make_dir(const wxString& path);
