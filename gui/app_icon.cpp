/*
 * Builds the program's icon from PNG bytes linked into the program, registering a PNG image
 * handler first if none is registered.
 */
#include "gui/app_icon.h"

#include <cstddef>
#include <wx/bitmap.h>
#include <wx/image.h>

extern const unsigned char kTembrixIconPng[];
extern const std::size_t kTembrixIconPng_size;

wxIcon tembrix_icon() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap::NewFromPNGData(kTembrixIconPng, kTembrixIconPng_size));
    return icon;
}
