/*
 * Decides whether a file holds exactly a byte range of the voice. With ownFile, it first requires
 * a regular, singly linked file of `length` bytes by lstat, and the opened file must share that
 * device and inode.
 */
#include "voice/sample_match.h"

#include <sys/stat.h>

#include <memory>

#include "io/byte_source.h"

bool holds_voice_bytes(const ByteSource& voice, uint64_t offset, uint64_t length, const wxString& path,
                       bool ownFile) {
    struct stat named;
    if (ownFile && (::lstat(path.fn_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1 ||
                    uint64_t(named.st_size) != length))
        return false;
    const Expected<std::unique_ptr<FileSource>> file = FileSource::Open(path);
    if (!file) return false;
    struct stat opened;
    // Catches the name being swapped for another file between the lstat and the open.
    if (ownFile && (::fstat((*file)->fd(), &opened) != 0 || opened.st_ino != named.st_ino ||
                    opened.st_dev != named.st_dev))
        return false;
    return same_bytes(voice, offset, length, **file);
}
