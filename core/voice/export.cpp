#include "voice/export.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/voice_set.h"
#include "lang/language.h"

namespace {

// Sample offsets are u32: a voice whose data reach past this would get wrapped offsets.
constexpr uint64_t kMaxOffset = UINT32_MAX;
// The table grows with the files copied, not with a count nobody checked.
constexpr uint64_t kTableReserve = 4096;

Result write_failed(const wxString& target, int error) {
    return fail(Failure::CannotWrite, target, from_utf8(tr("cannot write")), error);
}

void put_u32le(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

Result export_from(const VoiceSet& set, int32_t headerSizeIn, int32_t sampleCountIn, const wxString& target,
                   const ExportObserver& observer) {
    if (target.empty()) return fail(Failure::Refused, "", from_utf8(tr("no target file named")));
    if (headerSizeIn < 0 || headerSizeIn > INT16_MAX || sampleCountIn < 0)
        return fail(Failure::Refused, target,
                    from_utf8(trf("unusable header size %d or sample count %d", headerSizeIn, sampleCountIn)));
    // What info and extract refuse is not written either: a header too small for the
    // sentence table, or no sample (the first sample offset would fall below the header
    // size + 8, where the sample table begins).
    if (headerSizeIn < kMinHeaderSize)
        return fail(Failure::Refused, target,
                    from_utf8(trf("header size %d is below %d, too small for the sentence table; nothing written",
                                  headerSizeIn, kMinHeaderSize)));
    if (sampleCountIn < 1)
        return fail(Failure::Refused, target, from_utf8(tr("a voice file needs at least one sample; nothing written")));
    const uint64_t headerSize = uint64_t(headerSizeIn);
    const uint64_t sampleCount = uint64_t(sampleCountIn);
    const uint64_t dataStart = headerSize + kSampleEntrySize * sampleCount;
    if (dataStart > kMaxOffset)
        return fail(Failure::Refused, target,
                    from_utf8(trf("a sample table of %d entries does not fit in a voice file", sampleCount)));

    // One pass: the header, then each sample file opened once, measured from the
    // open file and copied behind the table's room; the table goes in last.
    return safe_replace(target, [&](File& out) -> Result {
        if (observer.started) observer.started();
        const int fd = ::fileno(out.fp());  // nothing is buffered in the stream: all writes go here

        const wxString imagePath = set.HeaderImagePath();
        // Only regular files are read, here and below: a FIFO would block the export,
        // and a folder or a device would pass for an empty sample or never end.
        ReadOnlyFile image;
        if (Result r = image.Open(imagePath, from_utf8(tr("cannot open the header image"))); !r) return r;
        const CopyOutcome header = copy_range(image.fd(), 0, fd, 0, headerSize);
        if (header.writeError) return write_failed(target, header.writeError);
        if (header.readError)
            return fail(Failure::CannotRead, imagePath, from_utf8(tr("cannot read")), header.readError);
        // A shorter header would put the sample table where the header should end.
        if (header.copied != headerSize)
            return fail(Failure::Malformed, imagePath,
                        from_utf8(trf("the header image has %d bytes, fewer than the header size %d", header.copied,
                                      headerSize)));

        std::vector<uint8_t> table;
        table.reserve(size_t(std::min<uint64_t>(sampleCount, kTableReserve) * kSampleEntrySize));
        uint64_t offset = dataStart;
        for (uint64_t n = 1; n <= sampleCount; ++n) {
            const wxString path = set.SamplePath(long(n));
            ReadOnlyFile sample;
            if (Result r = sample.Open(path, from_utf8(tr("cannot open the sample file"))); !r) return r;
            const uint64_t size = sample.size();
            if (size > kMaxOffset - offset)
                return fail(Failure::Refused, path,
                            from_utf8(tr("the samples up to this one reach past 4 GiB, beyond what a voice file "
                                         "can address")));
            if (observer.measured) observer.measured(long(n));
            // Exactly the measured bytes, so the table stays true.
            const CopyOutcome copy = copy_range(sample.fd(), 0, fd, offset, size);
            if (copy.writeError) return write_failed(target, copy.writeError);
            if (copy.readError) return fail(Failure::CannotRead, path, from_utf8(tr("cannot read")), copy.readError);
            if (copy.copied != size)
                return fail(Failure::CannotRead, path, from_utf8(tr("the sample file became shorter while exporting")));
            put_u32le(table, uint32_t(offset));
            put_u32le(table, uint32_t(size));
            offset += size;
        }
        if (!table.empty() && !write_all_at(fd, headerSize, table.data(), table.size()))
            return write_failed(target, errno);
        return Result();
    });
}

}  // namespace

Result export_voice(const VoiceSet& set, const wxString& target, const ExportObserver& observer) {
    const language_t* language = set.Language();
    if (!language)
        return fail(Failure::Refused, set.HeaderImagePath(),
                    from_utf8(tr("the voice's language is not in the catalogue")));
    return export_from(set, language->HeaderSize, language->SampleCount, target, observer);
}
