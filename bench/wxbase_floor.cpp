// The floor of a command-line start: a program that initialises wxBase and exits.
#include <wx/init.h>

int main() {
    wxInitializer wx;
    return wx.IsOk() ? 0 : 1;
}
