// The program's 32 x 32 icon, compiled in from packaging/icons/32x32/tembrix.png.
#pragma once
#include <wx/icon.h>

wxIcon tembrix_icon();
