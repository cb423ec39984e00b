// Random-access reading from disk: the reading interface and reading from memory are
// the tree's one (base/byte_source.h); here the core opens files by their wx names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <wx/string.h>

#include "base/byte_source.h"
#include "io/file_io.h"
#include "io/result.h"

// A file opened for binary reading; the size is taken once at open. Reads go to
// the file at their offset (pread); small ones (header fields, table entries) come
// from a window of the file read once, so a check of many fields costs a few reads.
class FileSource : public ByteSource {
public:
    // Fails when the file cannot be opened for reading or is no regular file (a FIFO
    // is refused at once, not waited on). `what` is the failure's detail when the
    // file cannot be opened at all.
    static Expected<std::unique_ptr<FileSource>> Open(const wxString& path,
                                                      const wxString& what = from_utf8(tr("cannot open for reading")));
    uint64_t size() const override { return m_size; }
    bool read_at(uint64_t offset, void* dst, size_t n) const override;
    int fd() const { return m_file.fd(); }
private:
    static constexpr size_t kWindow = 4096;
    FileSource() = default;
    ReadOnlyFile m_file;
    uint64_t m_size = 0;
    mutable std::unique_ptr<uint8_t[]> m_window;
    mutable uint64_t m_windowStart = 0;
    mutable size_t m_windowLength = 0;
};

// True when `a` holds `length` bytes at `offsetA` equal to all of `b`, read from its
// start. Compared in pieces, so that neither is held whole.
bool same_bytes(const ByteSource& a, uint64_t offsetA, uint64_t length, const ByteSource& b);
