#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/configuration.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "voice/names.h"

int fail(const wxString& message) {
    std::fprintf(stderr, "tembrix-vpm: %s\n", static_cast<const char*>(message.utf8_str()));
    return kExitFailed;
}

namespace {
int g_stdoutError = 0;  // errno of the first failed write to standard output
}  // namespace

void print_line(const wxString& line) {
    if (std::fputs(static_cast<const char*>(line.utf8_str()), stdout) == EOF || std::fputc('\n', stdout) == EOF) {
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
    if (g_stdoutError)
        std::fprintf(stderr, "tembrix-vpm: cannot write to standard output: %s\n", std::strerror(g_stdoutError));
    else
        std::fprintf(stderr, "tembrix-vpm: cannot write to standard output\n");
    return kExitFailed;
}

wxString from_utf8(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

const language_list_t& cli_catalogue() {
    static std::unique_ptr<language_list_t> catalogue;
    if (!catalogue) {
        catalogue = std::make_unique<language_list_t>();
        load_builtin_languages(*catalogue);
        // config.ini is only read here: the tool never creates the folder or writes the file.
        Result failure;
        read_user_languages(user_data_dir(), *catalogue, &failure);
        if (!failure)
            std::fprintf(stderr, "tembrix-vpm: %s; its languages are left out\n",
                         static_cast<const char*>(failure.message().utf8_str()));
    }
    return *catalogue;
}

bool resolve_target(const wxString& file, Target& target, wxString& reason) {
    target = Target();
    target.path = file;
    if (has_extension(file, ".vpm")) {
        target.isVoiceFile = true;
        return true;
    }
    if (sample_base_of_extracted(file, target.sampleBase)) return true;
    reason = "'" + file + "' is neither a .vpm voice file nor a file of a work folder (..._NNN.wav, ..._000.bin)";
    return false;
}

bool resolve_sample_base(const wxString& file, wxString& base, wxString& reason) {
    Target target;
    if (!resolve_target(file, target, reason)) return false;
    if (!target.isVoiceFile) {
        base = target.sampleBase;
        return true;
    }
    const wxString folder = work_folder_of(target.path);
    // "/voices/.vpm": its work folder would be the voices folder itself, or the one above.
    if (folder.empty()) {
        reason = "'" + target.path + "' names no work folder: its name is only an extension";
        return false;
    }
    base = sample_base_of_folder(folder);
    return true;
}

std::unique_ptr<FileSource> open_source(const wxString& path, const wxString& what, wxString& reason) {
    Result opened;
    std::unique_ptr<FileSource> source = FileSource::Open(path, &opened);
    if (!source) reason = "cannot open " + (what.empty() ? wxString() : what + " ") + "'" + path + "': " + opened.reason();
    return source;
}
