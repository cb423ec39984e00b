#include "voice/export.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

// Sample offsets are u32: a voice whose data reach past this would get wrapped offsets.
constexpr uint64_t kMaxOffset = UINT32_MAX;
// The table grows with the files measured, not with a count nobody checked.
constexpr uint64_t kSizesReserve = 4096;

Result write_failed(const wxString& target, int error) {
    return Result::Fail(Failure::CannotWrite, target, "cannot write", error);
}

}  // namespace

Result export_voice(const wxString& sampleBase, int32_t headerSizeIn, int32_t sampleCountIn, const wxString& target,
                    const ExportObserver& observer) {
    if (target.empty()) return Result::Fail(Failure::Refused, "", "no target file named");
    if (headerSizeIn < 0 || headerSizeIn > INT16_MAX || sampleCountIn < 0)
        return Result::Fail(Failure::Refused, target,
                            wxString::Format("unusable header size %d or sample count %d", int(headerSizeIn),
                                             int(sampleCountIn)));
    const uint64_t headerSize = uint64_t(headerSizeIn);
    const uint64_t sampleCount = uint64_t(sampleCountIn);

    return safe_replace(target, [&](File& out) -> Result {
        if (observer.started) observer.started();

        wxString imagePath = header_image_path(sampleBase);
        File image;
        const Result opened = open_for_reading(imagePath, image, nullptr, "cannot open the header image");
        if (!opened) {
            imagePath = header_image_fallback_path(sampleBase);
            if (!open_for_reading(imagePath, image))
                return Result::Fail(Failure::CannotOpen, header_image_path(sampleBase),
                                    opened.detail() + " (nor " + imagePath + ")", opened.sysError());
        }
        bool writeFailed = false;
        const uint64_t headerCopied = copy_bytes(image.fp(), out.fp(), headerSize, &writeFailed);
        if (writeFailed) return write_failed(target, errno);
        image.Close();
        // A shorter header would put the sample table where the header should end.
        if (headerCopied != headerSize)
            return Result::Fail(Failure::Malformed, imagePath,
                                wxString::Format("the header image has %llu bytes, fewer than the header size %llu",
                                                 (unsigned long long)headerCopied, (unsigned long long)headerSize));

        // First pass: the sample table from the sizes of the sample files.
        uint64_t offset = headerSize + kSampleEntrySize * sampleCount;
        if (offset > kMaxOffset)
            return Result::Fail(Failure::Refused, target,
                                wxString::Format("a sample table of %llu entries does not fit in a voice file",
                                                 (unsigned long long)sampleCount));
        std::vector<uint32_t> sizes;
        sizes.reserve(size_t(std::min<uint64_t>(sampleCount, kSizesReserve)));
        for (uint64_t n = 1; n <= sampleCount; ++n) {
            uint64_t size = 0;
            // Only regular files: a folder or a device would pass for an empty sample.
            if (Result r = regular_file_size(sample_file_path(sampleBase, long(n)), size); !r) return r;
            if (size > kMaxOffset - offset)
                return Result::Fail(Failure::Refused, sample_file_path(sampleBase, long(n)),
                                    "the samples up to this one reach past 4 GiB, beyond what a voice file can address");
            if (!write_u32le(out.fp(), uint32_t(offset)) || !write_u32le(out.fp(), uint32_t(size)))
                return write_failed(target, errno);
            sizes.push_back(uint32_t(size));
            offset += size;
        }

        if (observer.measured) observer.measured();

        // Second pass: exactly the measured bytes of each file, so the table stays true.
        for (uint64_t n = 1; n <= sampleCount; ++n) {
            const wxString path = sample_file_path(sampleBase, long(n));
            File sample;
            if (Result r = open_for_reading(path, sample, nullptr, "cannot open the sample file"); !r) return r;
            const uint64_t copied = copy_bytes(sample.fp(), out.fp(), sizes[n - 1], &writeFailed);
            if (writeFailed) return write_failed(target, errno);
            if (copied != sizes[n - 1])
                return Result::Fail(Failure::CannotRead, path, "the sample file became shorter while exporting");
        }
        return Result();
    });
}
