// tembrix-vpm extract: what the window's Open does with a voice file.
#include <cstdio>
#include <memory>
#include <wx/translation.h>

#include "cli/commands.h"
#include "io/file_names.h"
#include "voice/identify.h"
#include "io/byte_source.h"
#include "voice/import.h"
#include "voice/work_changes.h"

int cmd_extract(const Args& args) {
    const wxString voice = file_name_text(args.text("VOICE.vpm"));
    if (!VoiceSet::NamesVoiceFile(voice)) return usage_error(args, wxString::Format(_("'%s' is not a .vpm file"), voice));

    // A work folder holding changes is someone's work: overwritten only when asked.
    if (!args.has("--force")) {
        const Expected<WorkChanges> changes = find_work_changes(voice);
        if (changes && changes->Any())
            // TRANSLATORS: %1$s is the work folder, %2$s the list of its changes.
            return fail(wxString::Format(_("%s: the work folder holds changes an extract would overwrite: %s "
                                           "(--force overwrites them)"),
                                         VoiceSet::WorkFolderOf(voice), work_changes_text(*changes, changes->samples.size())));
    }
    wxString base;
    const Result r = import_voice(voice, &base);
    if (!r) return fail(message_of(r));
    // Opening the new set identifies it; an unknown voice gets its description file.
    // Without it the work folder is still whole: said, but no failure.
    if (Expected<VoiceSet> set = VoiceSet::Load(base, cli_catalogue())) {
        const Result described = describe_unknown_voice(*set);
        if (!described) std::fprintf(stderr, "tembrix-vpm: %s\n", described.message().c_str());
    }
    print_line(base);
    return kExitOk;
}
