// tembrix-vpm check: one row per sample with its format, length, loudness, peak
// and problems; --fix converts the samples whose format differs from the voice's.
#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "convert/check_voice.h"
#include "convert/measure_text.h"
#include "convert/replace_sample.h"
#include "io/byte_source.h"
#include "lang/identify.h"
#include "lang/language.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm check FILE [--strict] [--fix]";

void print_help() {
    std::printf(
        "usage: %s\n"
        "Checks every sample of a work folder. One line per sample, fields separated by tabs:\n"
        "  number, text, format, duration (s), integrated loudness (LUFS), peak (dBFS), problems\n"
        "then \"N samples, M with problems\". Problems (comma-separated): missing, unreadable,\n"
        "format differs from the voice's, clipped, only silence, leading silence over 300 ms,\n"
        "trailing silence over 300 ms, loudness more than 3 LU from the voice's median.\n"
        "Values that cannot be measured are empty; silence reads -inf.\n"
        "FILE is any file of the work folder, or the .vpm voice file it was extracted from.\n"
        "  --fix      first convert every sample whose format differs from the voice's (the one\n"
        "             most samples share), as 'tembrix-vpm replace' converts, from itself\n"
        "  --strict   fail (exit status 1) when any sample has a problem\n",
        kUsage);
}

wxString row_text(const SampleCheck& row, const language_t* language) {
    wxString problems;
    for (SampleProblem p : row.problems) problems << (problems.empty() ? "" : ", ") << problem_text(p);
    const wxString text = language ? language->SampleText(row.number - 1) : wxString();
    wxString line = wxString::Format("%03ld\t", row.number) + text + "\t";
    line << (row.hasFormat ? format_text(row.format) : wxString()) << "\t";
    if (row.measured)
        line << seconds_figure(row.seconds, 2) << "\t" << level_figure(row.loudnessLufs) << "\t" << level_figure(row.peakDbfs);
    else
        line << "\t\t";
    return line << "\t" << problems;
}

}  // namespace

int cmd_check(const Args& args) {
    if (wants_help(args)) {
        print_help();
        return kExitOk;
    }
    bool strict = false, fix = false;
    Args positional;
    for (const std::string& a : args) {
        if (a == "--strict") strict = true;
        else if (a == "--fix") fix = true;
        else if (a.size() > 1 && a[0] == '-') return usage_error("check", kUsage, "unknown option '" + from_utf8(a) + "'");
        else positional.push_back(a);
    }
    if (positional.empty()) return usage_error("check", kUsage, "missing FILE");
    if (positional.size() > 1)
        return usage_error("check", kUsage, "unexpected argument '" + from_utf8(positional[1]) + "'");

    wxString base, reason;
    if (!resolve_sample_base(from_utf8(positional[0]), base, reason)) return fail(reason);
    long count = 0;
    Result r = voice_sample_count(base, count);
    if (!r) return fail(message_of(r));
    // The texts come from the catalogue when it knows the voice fully, as in the window.
    const language_t* language = nullptr;
    if (std::unique_ptr<FileSource> image = FileSource::Open(header_image_path(base)))
        language = identify_header(cli_catalogue(), *image).full;

    Result fixed;
    if (fix) fixed = fix_sample_formats(base, count, ConvertOptions(), nullptr);
    const std::vector<SampleCheck> rows = check_voice(base, count);
    long withProblems = 0;
    for (const SampleCheck& row : rows) {
        print_line(row_text(row, language));
        if (!row.problems.empty()) ++withProblems;
    }
    print_line(wxString::Format("%zu samples, %ld with problems", rows.size(), withProblems));
    flush_output();
    if (!fixed) return fail(message_of(fixed));
    if (strict && withProblems > 0)
        return fail(wxString::Format("%ld of %zu samples have problems", withProblems, rows.size()));
    return kExitOk;
}
