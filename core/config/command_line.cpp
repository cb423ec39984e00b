#include "config/command_line.h"

#include <vector>
#include <wx/cmdline.h>
#include <wx/log.h>

#include "version.h"

namespace {
constexpr const char kProgram[] = "tembrix";

// Collects what the parser reports through the log, which before the window exists
// would go to standard error with a time stamp.
class CaptureLog : public wxLog {
public:
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text << msg << "\n"; }
};

const wxCmdLineEntryDesc kOptions[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this help and exit", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "version", "show the version and exit", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "a voice file (.vpm) or a file of a work folder to open",
     wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
    wxCMD_LINE_DESC_END,
};

// An argument as text. File names are UTF-8 on today's systems, and the C library's
// conversion is not set up yet when the command line is read; other bytes go through it.
std::wstring argument_text(const char* arg) {
    const wxString utf8 = wxString::FromUTF8(arg);
    return (utf8.empty() && *arg ? wxString(arg, wxConvLocal) : utf8).ToStdWstring();
}
}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
    // The parser takes the program name first and names it in the usage.
    std::vector<std::wstring> texts{argument_text(kProgram)};
    for (int i = 1; i < argc; ++i) texts.push_back(argument_text(argv[i]));
    std::vector<wchar_t*> args;
    for (std::wstring& text : texts) args.push_back(text.data());

    wxCmdLineParser parser(kOptions, int(args.size()), args.data());
    parser.SetLogo(wxString("Tembrix ") + tembrix_version() + ", an editor for Garmin VPM voice files");
    CommandLine result;

    CaptureLog capture;
    wxLog* const previous = wxLog::SetActiveTarget(&capture);
    const int status = parser.Parse(false);
    wxLog::SetActiveTarget(previous);

    if (status == -1) {
        result.action = CommandLine::Help;
        result.text = parser.GetUsageString();
    } else if (status != 0) {
        result.action = CommandLine::Error;
        result.text = capture.text + parser.GetUsageString();
    } else if (parser.Found("version")) {
        result.action = CommandLine::Version;
        result.text = wxString("Tembrix ") + tembrix_version() + "\n";
    } else if (parser.GetParamCount() > 0) {
        result.file = parser.GetParam(0);
    }
    return result;
}
