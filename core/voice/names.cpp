#include "voice/names.h"

wxString work_folder_of(const wxString& voicePath) {
    const wxString folder = voicePath.BeforeLast('.');
    // ".vpm", "..vpm" and "...vpm" would name the voice's own folder or the one above it.
    const wxString name = folder.AfterLast('/');
    if (name.empty() || name == "." || name == "..") return wxString();
    return folder;
}

wxString sample_base_of_folder(const wxString& workFolder) { return workFolder + "/sample"; }

wxString custom_voice_path(const wxString& sampleBase) {
    // The sample base path is "<work folder>/sample": the work folder names the voice.
    const int slash = sampleBase.Find('/', true);
    if (slash <= 0) return {};
    return sampleBase.Left(size_t(slash)) + "-custom.vpm";
}

wxString header_image_path(const wxString& sampleBase) { return sampleBase + "_000.bin"; }

wxString header_image_fallback_path(const wxString& sampleBase) { return sampleBase + "_000.wav"; }

wxString sample_file_path(const wxString& sampleBase, long n) {
    return wxString::Format("%s_%03ld.wav", sampleBase, n);
}

wxString language_description_path(const wxString& sampleBase) { return sampleBase + "_langdesc.ini"; }

bool sample_base_of_extracted(const wxString& path, wxString& sampleBase) {
    const wxString name = path.BeforeLast('.');
    if (name.length() < 4) return false;
    const wxString tail = name.Right(4);
    if (tail[0] != '_') return false;
    for (size_t i = 1; i < 4; ++i)
        if (tail[i] < '0' || tail[i] > '9') return false;
    sampleBase = name.Left(name.length() - 4);
    return true;
}

bool has_extension(const wxString& path, const wxString& ext) {
    return path.length() >= ext.length() && path.Right(ext.length()).Lower() == ext.Lower();
}
