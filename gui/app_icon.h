// The program's 32 x 32 icon, compiled in from packaging/tembrix.png.
#pragma once
#include <wx/icon.h>

wxIcon tembrix_icon();
