#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/translate.h"
#include "config/configuration.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "io/file_names.h"

namespace {
// Text as UTF-8, with the bytes of a file name that is not UTF-8 given back as the
// file system has them.
std::string output_bytes(const wxString& text) { return file_name_bytes(text); }
}  // namespace

int fail(const wxString& message) {
    std::fprintf(stderr, "tembrix-vpm: %s\n", output_bytes(message).c_str());
    return kExitFailed;
}

namespace {
int g_stdoutError = 0;  // errno of the first failed write to standard output
}  // namespace

void print_line(const wxString& line) {
    if (std::fputs(output_bytes(line).c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF) {
        if (!g_stdoutError) g_stdoutError = errno;
    }
}

void flush_output() {
    if (std::fflush(stdout) != 0 && !g_stdoutError) g_stdoutError = errno;
}

int finish_output(int status) {
    flush_output();
    if (!g_stdoutError && !std::ferror(stdout)) return status;
    // The system's reason is known when the failed write was ours; a stream flushed
    // elsewhere only keeps its error flag.
    const std::string message = g_stdoutError
                                    ? trf("cannot write to standard output: %s", std::strerror(g_stdoutError))
                                    : tr("cannot write to standard output");
    std::fprintf(stderr, "tembrix-vpm: %s\n", message.c_str());
    return kExitFailed;
}


const language_list_t& cli_catalogue() {
    static std::unique_ptr<language_list_t> catalogue;
    if (!catalogue) {
        catalogue = std::make_unique<language_list_t>();
        load_builtin_languages(*catalogue);
        // config.ini is only read here: the tool never creates the folder or writes the file.
        const Expected<bool> failure = read_user_languages(user_data_dir(), *catalogue);
        if (!failure)
            std::fprintf(stderr, "tembrix-vpm: %s\n",
                         trf("%s; its languages are left out", message_of(failure).utf8_string()).c_str());
    }
    return *catalogue;
}

Expected<VoiceSet> open_voice_set(const wxString& file) { return VoiceSet::Open(file, cli_catalogue()); }

bool names_voice_file(const wxString& file) { return VoiceSet::NamesVoiceFile(file); }

int fail(const Error& error) { return fail(message_of(error)); }
