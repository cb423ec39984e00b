#include "app/command_line.h"

#include <vector>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/msgout.h>

#include "version.h"
#include "io/file_names.h"

namespace {
constexpr const char kProgram[] = "tembrix";

// Collects the parser's error messages, which it would print itself.
class CaptureOutput : public wxMessageOutput {
public:
    wxString text;
    void Output(const wxString& str) override { text << str; }
};

const wxCmdLineEntryDesc kOptions[] = {
    // The parser translates the descriptions itself.
    {wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("show this help and exit"), wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "version", wxTRANSLATE("show the version and exit"), wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE",
     wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
    wxCMD_LINE_DESC_END,
};

// An argument as text: a file name as the file system gives it, UTF-8 or not.
std::wstring argument_text(const char* arg) { return file_name_text(arg).ToStdWstring(); }
}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
    // The parser takes the program name first and names it in the usage.
    std::vector<std::wstring> texts{argument_text(kProgram)};
    for (int i = 1; i < argc; ++i) texts.push_back(argument_text(argv[i]));
    std::vector<wchar_t*> args;
    for (std::wstring& text : texts) args.push_back(text.data());

    wxCmdLineParser parser(kOptions, int(args.size()), args.data());
    // TRANSLATORS: FILE is the placeholder of the usage line: keep it as it is.
    parser.SetLogo(wxString::Format(_("Tembrix %s, an editor for Garmin VPM voice files.\n"
                                      "Opens FILE at start: a voice file (.vpm), a file of a work folder, or the work "
                                      "folder itself.\n"),
                                    tembrix_version()));
    CommandLine result;

    CaptureOutput capture;
    wxMessageOutput* const previous = wxMessageOutput::Set(&capture);
    const int status = parser.Parse(false);
    wxMessageOutput::Set(previous);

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
        const wxString arg = parser.GetParam(0);
        wxFileName name = arg.StartsWith("file://") ? wxFileSystem::URLToFileName(arg) : wxFileName(arg);
        // The window opens it later, and keeps it in the recent files: relative to nothing then.
        name.MakeAbsolute();
        result.file = name.GetFullPath();
    }
    return result;
}
