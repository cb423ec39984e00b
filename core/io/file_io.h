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

// Size in bytes of a named file; 0 when it cannot be opened.
uint64_t file_size(const wxString& path);

// Opens `path` for binary reading when it names a regular file (a link to one is
// followed). A folder, FIFO, device or socket is refused without waiting on it: a
// FIFO would block the reader until something wrote to it. `size` (optional)
// receives the file's size. `what` is the failure's detail when the file cannot be opened.
Result open_for_reading(const wxString& path, File& file, uint64_t* size = nullptr,
                        const wxString& what = "cannot open for reading");
// The size of the regular file that `path` names; anything else is refused as above.
Result regular_file_size(const wxString& path, uint64_t& size);

// Positions `fp` at byte `offset` from the start.
bool seek_to(FILE* fp, uint64_t offset);
// Writes `v` as 4 little-endian bytes.
bool write_u32le(FILE* fp, uint32_t v);

// Creates one directory level; true when it was created. Reports nothing.
bool make_dir(const wxString& path);
// Removes a file if it is there. Reports nothing.
void remove_file(const wxString& path);
