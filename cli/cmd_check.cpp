// tembrix-vpm check: one row per sample with its format, length, loudness, peak
// and problems; --fix converts the samples whose format differs from the voice's.
#include <cmath>
#include <cstdio>
#include <memory>
#include <wx/translation.h>

#include "cli/commands.h"
#include "io/file_names.h"
#include "convert/check_voice.h"
#include "convert/measure_text.h"
#include "convert/replace_sample.h"
#include "io/byte_source.h"
#include "voice/identify.h"
#include "lang/language.h"

namespace {


wxString row_text(const SampleCheck& row, const language_t* language) {
    wxString problems;
    for (SampleProblem p : row.problems) problems << (problems.empty() ? "" : ", ") << problem_name(p);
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
    const bool strict = args.has("--strict"), fix = args.has("--fix");
    Expected<VoiceSet> set = open_voice_set(file_name_text(args.text("FILE")));
    if (!set) return fail(set.error());
    // The texts come from the catalogue when it knows the voice fully, as in the window.
    const language_t* language = set->Language();

    std::vector<Error> failed;
    // Every failure, the first one returned too, is in `failed`, printed below.
    if (fix) fix_sample_formats(*set, ConvertOptions(), nullptr, &failed).discard();
    const std::vector<SampleCheck> rows = check_voice(*set);
    long withProblems = 0;
    for (const SampleCheck& row : rows) {
        print_line(row_text(row, language));
        if (!row.problems.empty()) ++withProblems;
    }
    // The last line of the listing, which scripts read (tail -1): English in every language.
    print_line(wxString::Format("%zu samples, %ld with problems", rows.size(), withProblems));
    flush_output();
    // Every sample that could not be converted, one line each.
    for (const Error& e : failed) fail(e);
    if (!failed.empty()) return kExitFailed;
    if (strict && withProblems > 0)
        return fail(wxString::Format(_("%ld of %zu samples have problems"), withProblems, rows.size()));
    return kExitOk;
}
