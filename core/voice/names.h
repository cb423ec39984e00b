// Names of the files of a work folder, all formed from the sample base path. Private
// to voice/: everything else asks a VoiceSet (or sample_base_named_by) for them.
#pragma once
#include <wx/string.h>

// The work folder of a voice file: its path up to, not including, the last ".".
// Empty when that leaves no folder name of its own ("/voices/.vpm", "/voices/..vpm").
wxString work_folder_of(const wxString& voicePath);
// The sample base path of a work folder: the folder followed by "/sample".
wxString sample_base_of_folder(const wxString& workFolder);
// What Save as proposes for the voice of `sampleBase`: "<work folder name>-custom.vpm"
// beside the work folder, where the voice file it came from lies. Empty when the
// path names no work folder.
wxString custom_voice_path(const wxString& sampleBase);
// Header image: base + "_000.bin".
wxString header_image_path(const wxString& sampleBase);
// The voice file a work folder was extracted from: "<work folder>.vpm" beside the
// folder, its extension in any case ("GERMAN.VPM"), however `sampleBase` spells the
// folder ("sample" inside it, "./de/sample", "de//sample", "de/./sample"). Anything
// there by that name that is no folder counts, so that opening it says what it is.
// Empty when there is none.
wxString voice_file_beside(const wxString& sampleBase);
// Sample number n (1-based): base + "_%03d.wav".
wxString sample_file_path(const wxString& sampleBase, long n);
// Language description file: base + "_langdesc.ini".
wxString language_description_path(const wxString& sampleBase);
// The sample base path of an extracted file (a sample file or the header image):
// the path before its last ".", less a final "_" and three digits.
// False when the name does not end that way.
bool sample_base_of_extracted(const wxString& path, wxString& sampleBase);
// True when the last four characters of `path`, lower-cased, equal `ext` (".vpm").
bool has_extension(const wxString& path, const wxString& ext);
