// The command table. Built into each program: TEMBRIX_CLI_SOUND_HELPER is 1 in
// tembrix-vpm-sound, which binds the runners of the sound commands, and 0 in tembrix-vpm,
// which binds the others. Neither program refers to code it does not run.
#include "cli/command_table.h"

#include <string>

#include "cli/commands.h"
#include "voice/header.h"

#if TEMBRIX_CLI_SOUND_HELPER
#define IN_TOOL(run) Command::Program::Tool, nullptr
#define IN_SOUND_HELPER(run) Command::Program::SoundHelper, run
#else
#define IN_TOOL(run) Command::Program::Tool, run
#define IN_SOUND_HELPER(run) Command::Program::SoundHelper, nullptr
#endif

namespace {

const char kFileOfWorkFolder[] = "FILE is any file of the work folder, or the .vpm voice file it was extracted from.\n";

std::vector<Command> make_table() {
    const std::string slots = std::to_string(kSentenceSlots);
    const std::string recordMax = std::to_string(kMaxRecordSeconds);
    const std::string sentenceMax = std::to_string(kMaxSentencePlaySeconds);
    return {
        {"languages", IN_TOOL(cmd_languages), "list the catalogue: key, LangId, HeaderSize, Tatoo, SampleCount, Name",
         "Lists the language catalogue (built-in table, then config.ini), one entry a line:\n"
         "key<TAB>LangId<TAB>HeaderSize<TAB>Tatoo<TAB>SampleCount<TAB>Name\n",
         {}},
        {"info", IN_TOOL(cmd_info), "header values and the matching languages",
         "FILE is a .vpm voice file or any file of a work folder (its header image is read).\n"
         "Prints header-size, sample-count, tatoo, lang-id, language (the catalogue entry\n"
         "matching HeaderSize, SampleCount and Tatoo, or none) and lang-id-language (the\n"
         "entry with the same LangId, or none). Writes nothing.\n",
         {argument("FILE")}},
        {"sentences", IN_TOOL(cmd_sentences), "the voice file's sentences as the window lists them",
         "Prints the " + slots +
             " sentences of a voice file, one a line, exactly as the editor's sentence\n"
             "list shows them. FILE is a .vpm voice file or a file of a work folder (its header image\n"
             "is read). Without a matching language the lines read \"Sentence #NNN\".\n",
         {argument("FILE"), option("--sample", "N",
                                   "only the sentences that use sample number N (1-based, as the filter\n"
                                   "choice lists it); none when no sentence uses it")
                                .Whole(1)}},
        {"extract", IN_TOOL(cmd_extract), "split a voice file into its work folder",
         "Splits a voice file into its work folder beside it (VOICE/sample_000.bin, the header\n"
         "image, and VOICE/sample_NNN.wav, one file per sample) and prints the sample base path.\n"
         "An existing work folder whose header image or samples differ from the voice file\n"
         "holds work: the extract is refused, naming them, unless --force is given. Otherwise\n"
         "the folder is reused: its files of the same names are replaced (a link there is\n"
         "replaced, never written through), others are left alone. All new files are\n"
         "written before any takes its place, so a failure leaves the folder as it was.\n"
         "A malformed voice file is refused before anything is created.\n"
         "For a voice the catalogue does not know, VOICE/sample_langdesc.ini describes it, as\n"
         "the editor writes it when it opens the voice.\n",
         {argument("VOICE.vpm"),
          flag("--force", "overwrite the work folder's changed header image and samples")}},
        {"build", IN_TOOL(cmd_build), "rebuild a voice file from a work folder",
         "Rebuilds a voice file from a work folder: the header from its header image, a new\n"
         "sample table from the sizes of its sample files, then the sample files themselves.\n"
         "FILE is any file of the work folder (sample_000.bin, sample_NNN.wav), or the .vpm\n"
         "voice file it was extracted from. The set must match a catalogue language fully\n"
         "(header size, sample count and stamp); its header size and sample count are used.\n"
         "OUT.vpm is replaced only when the new file is complete; on failure it is left as it was.\n",
         {argument("FILE"), argument("OUT.vpm")}},
        {"set-langid", IN_TOOL(cmd_set_langid), "set the language identifier byte",
         "Sets the language identifier (byte 18) to that of catalogue entry KEY (see\n"
         "'tembrix-vpm languages'; its low 8 bits are written). Every other byte is kept.\n"
         "FILE is a .vpm voice file, changed itself, or any file of a work folder, whose\n"
         "header image is changed (it reaches a voice file with the next build).\n"
         "The file is replaced through FILE.tmp only when the new content is on disk.\n",
         {argument("FILE"), argument("KEY")}},
        {"play", IN_SOUND_HELPER(cmd_play), "play a sample or a sentence to the end",
         "Plays a sample or a sentence to its end, then returns.\n"
         "FILE is a .vpm voice file (the samples are read from inside it; nothing is written)\n"
         "or any file of a work folder (the sample files are played by number).\n",
         {argument("FILE"), option("--sample", "N", "sample number N (1-based)").Whole(1).OneOf(1),
          option("--sentence", "N",
                 "sentence N (1 to " + slots + ") of the voice file's header: its samples one\n"
                 "after another, at most " + sentenceMax + " s; values that name no sample are skipped")
              .Whole(1, kSentenceSlots)
              .OneOf(1)}},
        {"replace", IN_SOUND_HELPER(cmd_replace), "sample N from any audio file",
         "Replaces sample N of a work folder with AUDIO, any file libsndfile reads (WAV of every\n"
         "kind, AIFF, FLAC, Ogg Vorbis, Opus, MP3; at most 60 s), converted to the voice's own\n"
         "format: the rate, channels and codec most of its samples share (IMA ADPCM keeps the\n"
         "voice's block size). The audio is mixed down, resampled, trimmed of silence before and\n"
         "after (judged on the 10 ms level against the take's own noise floor, keeping the silence\n"
         "the voice's samples have, at least 30 ms), levelled to the median loudness (EBU R128) of\n"
         "the other samples and limited so that no peak of the written file, decoded, passes\n"
         "-1 dBFS or -1 dBTP; 8-bit samples get dither.\n" +
             std::string(kFileOfWorkFolder) +
             "The sample file is replaced only when the new one is complete. Prints one line:\n"
             "\"Sample NNN replaced (S s, D LU)\", D being the loudness left from the voice's median.\n",
         {argument("FILE"), argument("N").Whole(), argument("AUDIO"),
          flag("--no-trim", "keep the silence before and after the sound"),
          flag("--no-loudness", "keep the audio's own level (only what would clip is limited)"),
          flag("--denoise", "reduce the background noise (high-pass and noise suppression)")}},
        {"revert", IN_SOUND_HELPER(cmd_revert), "sample N back from the voice file the set was extracted from",
         "Writes sample N of a work folder back as the voice file it was extracted from\n"
         "holds it: the work folder's path plus \".vpm\" (for the folder \"Voice\", \"Voice.vpm\").\n"
         "Refused unless that voice file is there and its header equals the work folder's\n"
         "header image. FILE is any file of the work folder, or that .vpm voice file.\n",
         {argument("FILE"), argument("N").Whole()}},
        {"check", IN_SOUND_HELPER(cmd_check), "format, length, loudness, peak and problems of each sample",
         "Checks every sample of a work folder. One line per sample, fields separated by tabs:\n"
         "  number, text, format, duration (s), integrated loudness (LUFS), peak (dBFS), problems\n"
         "then \"N samples, M with problems\". Problems (comma-separated): missing, unreadable,\n"
         "format differs from the voice's, clipped, only silence, leading (trailing) silence\n"
         "longer than the voice's usual (over 300 ms and 200 ms past the median of its samples),\n"
         "loudness more than 3 LU from the voice's median.\n"
         "Values that cannot be measured are empty; silence reads -inf.\n" +
             std::string(kFileOfWorkFolder),
         {argument("FILE"),
          flag("--strict", "fail (exit status 1) when any sample has a problem"),
          flag("--fix",
               "first convert every sample whose format differs from the voice's (the one\n"
               "most samples share), as 'tembrix-vpm replace' converts, from itself")}},
        {"record", IN_SOUND_HELPER(cmd_record), "sample N from the microphone",
         "Records S seconds (1 to " + recordMax +
             ") from the capture device (default: the system's default;\n"
             "'tembrix-vpm devices' lists the others), converts the take as 'replace' converts a\n"
             "file (trim, the voice's format and loudness) and writes it as sample N.\n" +
             kFileOfWorkFolder +
             "Prints the take's peak, its loudness and its length after trimming, then the line\n"
             "'replace' prints. Nothing is written when the take is only silence or the device\n"
             "fails.\n",
         {argument("FILE"), argument("N").Whole(1),
          option("--seconds", "S", "how long to record, 1 to " + recordMax + " s")
              .Number(1, kMaxRecordSeconds)
              .Required(),
          option("--device", "NAME", "the capture device, as 'tembrix-vpm devices' names it"),
          flag("--denoise", "reduce the background noise (high-pass and noise suppression)")}},
        {"devices", IN_SOUND_HELPER(cmd_devices), "list the playback and capture devices",
         "Lists the sound devices, one a line: \"playback<TAB>NAME\" or \"capture<TAB>NAME\".\n"
         "A capture NAME can be given to 'tembrix-vpm record --device'. Without --device,\n"
         "the system's default device is used. A sound system that cannot list its\n"
         "devices lists none.\n",
         {}},
        {"speak", IN_SOUND_HELPER(cmd_speak), "samples spoken from their texts (eSpeak NG or your own engine)",
         "Speaks samples from their texts and writes them as 'replace' writes a file: the\n"
         "voice's format, trimmed, levelled to the median loudness of the voice's other samples\n"
         "(as they were before the first) and limited. The text of a sample is its language's\n"
         "Sample_NNN text (built-in, or as config.ini gives it). Give the samples as numbers N,\n"
         "or --unchanged (those that still equal the voice file's), or --all; of many, those\n"
         "without a text are left out and named. The engine is eSpeak NG with the language's\n"
         "voice ('tembrix-vpm voices' lists them), or --command.\n" +
             std::string(kFileOfWorkFolder) +
             "Prints \"Sample NNN spoken (S s, D LU)\" for each sample written, then the count.\n"
             "A failure stops there: the samples written before it stay.\n",
         {argument("FILE"), argument("N").Whole(1).Many().OneOf(1),
          flag("--unchanged", "the samples that still equal the voice file's (all without one)").OneOf(1),
          flag("--all", "every sample").OneOf(1),
          option("--voice", "V", "the eSpeak NG voice (default: the language's; \"de+f3\" picks a variant)"),
          option("--rate", "WPM", "words per minute, " + std::to_string(kSpeakMinRate) + " to " +
                                     std::to_string(kSpeakMaxRate) + " (default 160)")
              .Whole(kSpeakMinRate, kSpeakMaxRate),
          option("--pitch", "P", "0 (low) to " + std::to_string(kSpeakMaxPitch) + " (default 50)")
              .Whole(0, kSpeakMaxPitch),
          option("--text", "T", "speak T in place of the sample's text (one N only)"),
          option("--command", "CMD",
                 "speak with your own program: CMD is the program and its arguments (quoted\n"
                 "as in a shell, but no shell runs it), with {out} for the WAV file it writes,\n"
                 "{text} for the text (else it is given on standard input) and {lang} for the\n"
                 "language tag (\"de\", \"en-GB\"); at most " + std::to_string(kSpeakCommandSeconds) +
                     " s a sample")}},
        {"voices", IN_SOUND_HELPER(cmd_voices), "list the eSpeak NG voices",
         "Lists eSpeak NG's voices, one a line: \"LANGUAGE<TAB>VOICE<TAB>NAME\"; VOICE can be given\n"
         "to 'tembrix-vpm speak --voice'. LANG, a catalogue key (\"de\", \"en_gb\") or a language\n"
         "(\"en\", \"pt-br\"), lists only the voices of that language.\n",
         {optional_argument("LANG")}},
    };
}

}  // namespace

const std::vector<Command>& command_table() {
    static const std::vector<Command> table = make_table();
    return table;
}
