// tembrix-vpm check: one row per sample with its format, length, loudness, peak
// and problems; --fix converts the samples whose format differs from the voice's.
#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "convert/check_voice.h"
#include "convert/replace_sample.h"
#include "io/byte_source.h"
#include "lang/identify.h"
#include "lang/language.h"
#include "voice/names.h"

namespace {

wxString level(double v) { return std::isfinite(v) ? wxString::Format("%.1f", v) : wxString("-inf"); }

wxString row_text(const SampleCheck& row, const language_t* language) {
    wxString problems;
    for (SampleProblem p : row.problems) problems << (problems.empty() ? "" : ", ") << problem_text(p);
    const wxString text = language ? language->SampleText(row.number - 1) : wxString();
    wxString line = wxString::Format("%03ld\t", row.number) + text + "\t";
    line << (row.hasFormat ? format_text(row.format) : wxString()) << "\t";
    if (row.measured)
        line << wxString::Format("%.2f", row.seconds) << "\t" << level(row.loudnessLufs) << "\t" << level(row.peakDbfs);
    else
        line << "\t\t";
    return line << "\t" << problems;
}

}  // namespace

int cmd_check(const Args& args) {
    const bool strict = args.has("--strict"), fix = args.has("--fix");
    wxString base, reason;
    if (!resolve_sample_base(from_utf8(args.text("FILE")), base, reason)) return fail(reason);
    long count = 0;
    Result r = voice_sample_count(base, count);
    if (!r) return fail(r.message());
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
    if (!fixed) return fail(fixed.message());
    if (strict && withProblems > 0)
        return fail(wxString::Format("%ld of %zu samples have problems", withProblems, rows.size()));
    return kExitOk;
}
