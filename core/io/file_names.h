// File names as the file system gives them. A name need not be UTF-8 (a Latin-1
// "café.vpm" copied from a FAT device): its other bytes are kept as characters of
// Unicode's private use area and become the same bytes again when the file is
// opened, so that every file can be named, opened and shown.
#pragma once
#include <string>
#include <wx/string.h>

class wxMBConv;

// The conversion between file names and text.
wxMBConv& file_name_conversion();
// Makes it wxWidgets' own file-name conversion, which fn_str(), wxFileName and wxDir
// use. Called at start-up, after the toolkit has set up its own.
void use_file_system_names();
// A name as the system gives it (a command-line argument) as text, and back.
wxString file_name_text(const std::string& bytes);
std::string file_name_bytes(const wxString& name);
