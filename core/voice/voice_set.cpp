/*
 * Turns a path the user names (a folder, a .vpm voice file, or an extracted sample or header
 * image) into a sample base path, then loads a VoiceSet from it. Load reads and checks the header
 * image, matches it against the catalogue to choose the language, hands the image to m_sentences,
 * and records the voice file beside the folder and the folder's device and inode. ReadAs later
 * swaps in another language of the same layout, and IsSameSetAs compares sets by that recorded
 * folder identity.
 */
#include "voice/voice_set.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "io/byte_source.h"
#include "lang/language.h"
#include "voice/identify.h"
#include "voice/names.h"

Expected<wxString> sample_base_named_by(const wxString& file) {
    // Folders are tried first, so an existing folder named "x.vpm" is taken as a work folder, not
    // a voice file.
    if (wxDirExists(file)) {
        // "de/" and "de" name one folder.
        const wxString folder = wxFileName::DirName(file).GetPath();
        if (folder.empty()) return fail(Failure::Refused, file, from_utf8(tr("names no work folder")));
        return sample_base_of_folder(folder);
    }
    if (has_extension(file, ".vpm")) {
        const wxString folder = work_folder_of(file);
        // "/voices/.vpm": its work folder would be the voices folder itself, or the one above.
        if (folder.empty())
            return fail(Failure::Refused, file, from_utf8(tr("names no work folder: its name is only an extension")));
        return sample_base_of_folder(folder);
    }
    wxString base;
    // "de/sample_012.wav" gives "de/sample"; the extension test ignores case.
    if ((has_extension(file, ".wav") || has_extension(file, ".bin")) && sample_base_of_extracted(file, base))
        return base;
    return fail(Failure::Refused, file,
                from_utf8(tr("neither a .vpm voice file nor a file of a work folder (..._NNN.wav, ..._000.bin)")));
}

bool header_image_named_by(const wxString& file) {
    const Expected<wxString> base = sample_base_named_by(file);
    // False both when the name resolves to no sample base and when no file lies at its header
    // image path.
    return base && wxFileExists(header_image_path(*base));
}

bool VoiceSet::NamesVoiceFile(const wxString& path) { return has_extension(path, ".vpm"); }

wxString VoiceSet::WorkFolderOf(const wxString& voicePath) { return work_folder_of(voicePath); }

Expected<VoiceSet> VoiceSet::Open(const wxString& file, const language_list_t& catalogue) {
    Expected<wxString> base = sample_base_named_by(file);
    if (!base) return base.error();
    return Load(*base, catalogue);
}

Expected<VoiceSet> VoiceSet::Load(const wxString& sampleBase, const language_list_t& catalogue) {
    VoiceSet set;
    set.m_sampleBase = sampleBase;
    const wxString imagePath = set.HeaderImagePath();
    Expected<std::unique_ptr<FileSource>> image = FileSource::Open(imagePath,
                                                                   from_utf8(tr("cannot open the header image")));
    if (!image) return image.error();
    Expected<HeaderImage> read = read_header_image(**image, false, imagePath);
    if (!read) return read.error();
    // A header image claiming more samples than sentences can name is refused before
    // a folder of that many names is looked through.
    if (read->header.SampleCount > uint32_t(kMaxSampleCount))
        return fail(Failure::Malformed, imagePath,
                    from_utf8(trf("claims %d samples, more than sentences can name (%d)", read->header.SampleCount,
                                  kMaxSampleCount)));
    set.m_header = read->header;
    const Identification id = match_voice(catalogue, set.m_header);
    // Null when no record matches fully; m_langIdLanguage can still be set.
    set.m_language = id.full;
    set.m_langIdLanguage = id.langId;
    set.m_sentences.SetImage(std::move(read->bytes), set.m_language);

    // Empty when no voice file lies beside the folder; loading still succeeds.
    set.m_originalVoice = voice_file_beside(sampleBase);
    // Undo steps and the like know the set again by its folder, however its path is spelt.
    struct stat folder;
    const int slash = sampleBase.Find('/', true);
    // "sample" gives ".", "/sample" gives "/", "de/sample" gives "de". If stat fails,
    // m_folderKnown is not set here.
    const wxString work = slash < 0 ? wxString(".") : slash == 0 ? wxString("/") : sampleBase.Left(size_t(slash));
    if (::stat(work.fn_str(), &folder) == 0) {
        set.m_folderKnown = true;
        set.m_folderDevice = uint64_t(folder.st_dev);
        set.m_folderInode = uint64_t(folder.st_ino);
    }
    return set;
}

// Only a language with the image's header size and sample count is accepted; a negative count is
// refused before the unsigned compare, and on refusal the set is left as it was.
bool VoiceSet::ReadAs(const language_t* language) {
    if (!language || language->HeaderSize != int32_t(m_header.HeaderSize) || language->SampleCount < 0 ||
        uint32_t(language->SampleCount) != m_header.SampleCount)
        return false;
    m_language = language;
    // The same image bytes are handed over again with the new language.
    m_sentences.SetImage(m_sentences.Image(), language);
    return true;
}

wxString VoiceSet::WorkFolder() const {
    const int slash = m_sampleBase.Find('/', true);
    // Unlike Load's folder, "sample" and "/sample" give an empty result here.
    return slash <= 0 ? wxString() : m_sampleBase.Left(size_t(slash));
}

wxString VoiceSet::HeaderImagePath() const { return header_image_path(m_sampleBase); }

wxString VoiceSet::SamplePath(long n) const { return sample_file_path(m_sampleBase, n); }

wxString VoiceSet::LanguageDescriptionPath() const { return language_description_path(m_sampleBase); }

wxString VoiceSet::CustomVoicePath() const { return custom_voice_path(m_sampleBase); }

bool VoiceSet::IsSameSetAs(const VoiceSet& other) const {
    // Without both folder identities, the raw paths are compared as spelt. With them, "de/sample"
    // and "./de/sample" match because device, inode and last component agree.
    if (!m_folderKnown || !other.m_folderKnown) return m_sampleBase == other.m_sampleBase;
    return m_folderDevice == other.m_folderDevice && m_folderInode == other.m_folderInode &&
           m_sampleBase.AfterLast('/') == other.m_sampleBase.AfterLast('/');
}
