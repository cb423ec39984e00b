#include "voice/names.h"

#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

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

namespace {
// There, and not a folder: a FIFO or a dangling link counts, and reading it says why it is no voice.
bool is_there(const wxString& path) {
    struct stat st;
    return ::lstat(path.fn_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
}  // namespace

wxString voice_file_beside(const wxString& sampleBase) {
    // The folder by its absolute, normalised name: its own name and its parent are then plain.
    wxFileName folder(sampleBase);
    folder.SetFullName(wxString());
    if (!folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE) || folder.GetDirCount() == 0) return wxString();
    const wxString name = folder.GetDirs().Last();
    folder.RemoveLastDir();
    const wxString parent = folder.GetPath(wxPATH_GET_SEPARATOR);
    const wxString exact = parent + name + ".vpm";
    if (is_there(exact)) return exact;
    wxDir dir;
    {
        wxLogNull quiet;  // a parent that cannot be listed only means no voice file found
        if (!dir.Open(parent)) return wxString();
    }
    wxString entry;
    for (bool more = dir.GetFirst(&entry, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&entry))
        if (entry.length() == name.length() + 4 && entry.StartsWith(name + ".") && has_extension(entry, ".vpm") &&
            is_there(parent + entry))
            return parent + entry;
    return wxString();
}
