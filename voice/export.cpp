#include "voice/export.h"

#include <algorithm>
#include <vector>

#include "lang/language.h"
#include "voice/file_io.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

const char kExporting[] = "Exporting VPM file...";
const char kDone[] = "Exporting VPM file... Done!";
const char kFailed[] = "Exporting VPM file... Failed";

// Sample offsets are u32: a voice whose data reach past this would get wrapped offsets.
constexpr uint64_t kMaxOffset = UINT32_MAX;
// The table grows with the files measured, not with a count nobody checked.
constexpr uint64_t kSizesReserve = 4096;

// The new voice file being written; removed unless it was renamed over the target.
class PendingFile {
public:
    ~PendingFile() {
        if (!m_path.empty()) {
            m_file.Close();
            remove_file(m_path);
        }
    }
    bool Create(const wxString& target) { return create_temp_beside(target, m_file, m_path); }
    FILE* fp() const { return m_file.fp(); }
    // Puts the data on disk and closes the file; false when any of it failed.
    bool Finish() {
        const bool synced = m_file.Sync();
        return m_file.Close() && synced;
    }
    bool RenameOver(const wxString& target) {
        if (!replace_file(m_path, target)) return false;
        m_path.clear();
        return true;
    }

private:
    File m_file;
    wxString m_path;
};

}  // namespace

ExportResult export_voice(const wxString& sampleBase, const language_t& language, const wxString& target,
                          const StatusFn& status) {
    ExportObserver observer;
    observer.status = status;
    return export_voice(sampleBase, language, target, observer);
}

ExportResult export_voice(const wxString& sampleBase, const language_t& language, const wxString& target,
                          const ExportObserver& observer) {
    const StatusFn& status = observer.status;
    ExportResult result;
    auto show = [&](const wxString& text) {
        result.message = text;
        if (status) status(text);
    };
    auto failed = [&](const wxString& why) {
        result.ok = false;
        result.detail = why;
        show(kFailed);
        return result;
    };

    // An existing target that may not be written stays as it is, as it would if
    // it were opened for writing directly.
    if (target.empty()) return failed("no target file named");
    if (!writable_if_present(target)) return failed("cannot write " + target + ": " + last_error_text());
    PendingFile out;
    if (!out.Create(target))
        return failed("cannot create a temporary file beside " + target + ": " + last_error_text());
    show(kExporting);

    if (language.HeaderSize < 0 || language.HeaderSize > INT16_MAX || language.SampleCount < 0)
        return failed(wxString::Format("language '%s' has an unusable header size %d or sample count %d",
                                       language.key, int(language.HeaderSize), int(language.SampleCount)));
    const uint64_t headerSize = uint64_t(language.HeaderSize);
    const uint64_t sampleCount = uint64_t(language.SampleCount);

    wxString imagePath = header_image_path(sampleBase);
    File image;
    if (!image.Open(imagePath, "rb")) {
        imagePath = header_image_fallback_path(sampleBase);
        if (!image.Open(imagePath, "rb"))
            return failed("cannot open the header image " + header_image_path(sampleBase) + " or " + imagePath);
    }
    bool writeFailed = false;
    const uint64_t headerCopied = copy_bytes(image.fp(), out.fp(), headerSize, &writeFailed);
    image.Close();
    if (writeFailed) return failed("cannot write " + target + ": " + last_error_text());
    // A shorter header would put the sample table where the header should end.
    if (headerCopied != headerSize)
        return failed(wxString::Format("the header image %s has %llu bytes, fewer than the header size %llu",
                                       imagePath, (unsigned long long)headerCopied,
                                       (unsigned long long)headerSize));

    // First pass: the sample table from the sizes of the sample files.
    uint64_t offset = headerSize + 8 * sampleCount;
    if (offset > kMaxOffset)
        return failed(wxString::Format("a sample table of %llu entries does not fit in a voice file",
                                       (unsigned long long)sampleCount));
    std::vector<uint32_t> sizes;
    sizes.reserve(size_t(std::min<uint64_t>(sampleCount, kSizesReserve)));
    for (uint64_t n = 1; n <= sampleCount; ++n) {
        const uint64_t size = file_size(sample_file_path(sampleBase, long(n)));
        if (size > kMaxOffset - offset)
            return failed(wxString::Format("the samples up to %s reach past 4 GiB, beyond what a voice file "
                                           "can address",
                                           sample_file_path(sampleBase, long(n))));
        if (!write_u32le(out.fp(), uint32_t(offset)) || !write_u32le(out.fp(), uint32_t(size)))
            return failed("cannot write " + target + ": " + last_error_text());
        sizes.push_back(uint32_t(size));
        offset += size;
    }

    if (observer.measured) observer.measured();

    // Second pass: exactly the measured bytes of each file, so the table stays true.
    for (uint64_t n = 1; n <= sampleCount; ++n) {
        const wxString path = sample_file_path(sampleBase, long(n));
        File sample;
        if (!sample.Open(path, "rb")) return failed("cannot open the sample file " + path);
        const uint64_t copied = copy_bytes(sample.fp(), out.fp(), sizes[n - 1], &writeFailed);
        if (writeFailed) return failed("cannot write " + target + ": " + last_error_text());
        if (copied != sizes[n - 1])
            return failed(wxString::Format("the sample file %s became shorter while exporting", path));
    }

    if (!out.Finish()) return failed("cannot write " + target + ": " + last_error_text());
    if (!out.RenameOver(target)) return failed("cannot replace " + target + ": " + last_error_text());
    result.ok = true;
    show(kDone);
    return result;
}
