// A failed expectation in a fuzz target: print what broke and abort, so that
// libFuzzer keeps the input as a crash.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);     \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

// A private folder under the system's temporary folder for the whole run,
// removed at exit. `name` tells the targets' folders apart.
inline std::string fuzz_private_dir(const char* name) {
    static std::string dir;
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("tembrix-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir = tmpl;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

#ifdef FUZZ_WITH_WX
#include <wx/debug.h>
#include <wx/string.h>

// A wx assertion is a dialog in the window: for a fuzz target it is a failure.
inline void fuzz_abort_on_wx_asserts() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "%s:%d: wx assertion in %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()));
        std::abort();
    });
}
#endif
