// Opening a file to read it, for every target: a regular file (or a link to one) as a
// descriptor, closed when it goes. A folder, FIFO, device or socket is refused without
// waiting on it: opening a FIFO to read would block until something wrote to it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/expected.h"

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile() { Close(); }
    RegularFile(RegularFile&& other) noexcept : m_fd(other.m_fd), m_size(other.m_size) { other.m_fd = -1; }
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // `path` in the file system's encoding. The failure names no subject (the caller
    // knows how it names the file): CannotOpen with `what` and the system's error when
    // it cannot be opened; CannotOpen "not a regular file (a FIFO)" etc., without a
    // system error, when it is there but is no regular file; CannotRead when it cannot
    // be examined.
    static Expected<RegularFile> Open(const char* path, const char* what = "cannot open for reading");

    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }  // as the file was at its opening
    // Gives up the descriptor, which stays open.
    int Release();
    void Close();

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// Reads exactly `size` bytes at `offset` of `fd` into `data`; false when it cannot
// (errno set) or the file ends first. The file position is not used or moved.
bool read_all_at(int fd, uint64_t offset, void* data, size_t size);
