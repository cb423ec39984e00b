// Byte-stream file helpers shared by the voice-file operations.
#pragma once
#include <cstdint>
#include <cstdio>
#include <wx/string.h>

#include "base/regular_file.h"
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
// read_all_at (exactly `size` bytes at `offset` of a descriptor) is base/regular_file.h's.


// A regular file opened for reading, as a descriptor, closed when it goes: the tree's
// one such open (base/regular_file.h), with the file named by its wx name and the
// failure naming it. A link to a regular file is followed; a folder, FIFO, device or
// socket is refused without waiting on it.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // `what` is the failure's detail when the file cannot be opened at all.
    Result Open(const wxString& path, const wxString& what = from_utf8(tr("cannot open for reading")));
    void Close();
    // Gives up the descriptor, which stays open.
    int Release();
    int fd() const { return m_file.fd(); }
    uint64_t size() const { return m_file.size(); }  // as the file was at its opening

private:
    RegularFile m_file;
};

// The same as a stream for binary reading; `size` (optional) receives the file's size.
Result open_for_reading(const wxString& path, File& file, uint64_t* size = nullptr,
                        const wxString& what = from_utf8(tr("cannot open for reading")));


// Creates one directory level; true when it was created. Reports nothing.
bool make_dir(const wxString& path);
