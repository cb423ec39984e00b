/*
 * Keeps one UTF-8 conversion that maps invalid bytes to private-use characters. It serves both as
 * wxWidgets' file-name conversion and for raw names.
 */
#include "io/file_names.h"

#include <wx/strconv.h>

wxMBConv& file_name_conversion() {
    // A function-local static is built on first use and lives on, so the pointer stored below
    // stays valid.
    static wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

void use_file_system_names() { wxConvFileName = &file_name_conversion(); }

wxString file_name_text(const std::string& bytes) { return wxString(bytes.data(), file_name_conversion(), bytes.size()); }

std::string file_name_bytes(const wxString& name) {
    const wxScopedCharBuffer bytes = name.mb_str(file_name_conversion());
    return std::string(bytes.data(), bytes.length());
}
