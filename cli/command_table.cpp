// The command table. Built into each program: TEMBRIX_CLI_SOUND_HELPER is 1 in
// tembrix-vpm-sound, which binds the runners of the sound commands, and 0 in tembrix-vpm,
// which binds the others. Neither program refers to code it does not run.
#include "cli/command_table.h"

#include <string>

#include "base/translate.h"
#include "cli/commands.h"
#include "voice/header.h"

#if TEMBRIX_CLI_SOUND_HELPER
// In tembrix-vpm-sound, each macro expands to two initialiser values, the Program and the runner,
// which fill the two fields after the name in a Command. A tool command keeps its entry and
// Program but gets a null runner, so its cmd_ function is never named. For example,
// IN_TOOL(cmd_info) becomes Command::Program::Tool, nullptr here.
#define IN_TOOL(run) Command::Program::Tool, nullptr
// The sound commands' runners are bound only in this program; the other branch drops the macro's
// argument.
#define IN_SOUND_HELPER(run) Command::Program::SoundHelper, run
#else
// In tembrix-vpm the roles swap: IN_TOOL(cmd_info) becomes Command::Program::Tool, cmd_info, while
// each sound command keeps its Program but carries a null runner. Both programs therefore share
// the same names, help texts and parameters.
#define IN_TOOL(run) Command::Program::Tool, run
#define IN_SOUND_HELPER(run) Command::Program::SoundHelper, nullptr
#endif

namespace {

// This help paragraph is shared by replace, check, record and speak, which all take FILE as a file
// of a work folder. TR_NOOP only marks the text for extraction, so the table stores English, and
// the translation is looked up when the help is shown.
const char* const kFileOfWorkFolder =
    TR_NOOP("FILE is any file of the work folder, or the .vpm voice file it was extracted from.\n");

// Each Command is braced as: name, Program and runner (two values from IN_TOOL or
// IN_SOUND_HELPER), a one-line summary, the help paragraphs, then the parameters. Parameters come
// from argument, optional_argument, option and flag, refined by chained calls. Whole and Number
// set the range Args values are checked against, Many lets an argument repeat, and Required makes
// an option mandatory. Parameters given the same OneOf number form a group, such as play's
// --sample and --sentence, or speak's N, --unchanged and --all.
std::vector<Command> make_table() {
    // HelpText takes its values as strings, so the limits are converted once here and reused.
    // slots fills the sentences help and the first %s of play's --sentence help, whose Whole(1,
    // kSentenceSlots) enforces the same number. cmd_play then uses --sentence N as slot N - 1, so
    // --sentence 1 is slot 0.
    const std::string slots = std::to_string(kSentenceSlots);
    // recordMax fills record's help and its --seconds help, while Number(1, kMaxRecordSeconds)
    // enforces that range. Because --seconds is Required, cmd_record reads it without checking
    // has(). A static_assert in cmd_record ties kMaxRecordSeconds to the capture's own limit.
    const std::string recordMax = std::to_string(kMaxRecordSeconds);
    // sentenceMax only fills the --sentence help. cmd_play's static_assert keeps
    // kMaxSentencePlaySeconds equal to kMaxSentenceSeconds, so the stated cap cannot drift from
    // the one playback uses.
    const std::string sentenceMax = std::to_string(kMaxSentencePlaySeconds);
    // Speak's --rate and --pitch ranges use kSpeakMinRate, kSpeakMaxRate and kSpeakMaxPitch, which
    // cmd_speak's static_asserts tie to kMinSpeechRate, kMaxSpeechRate and kMaxSpeechPitch. A
    // value read through Args therefore already lies in that range. The defaults 160 and 50 appear
    // here only as help text.
    return {
        {"languages", IN_TOOL(cmd_languages),
         TR_NOOP("list the catalogue: key, LangId, HeaderSize, Tatoo, SampleCount, Name"),
         {TR_NOOP("Lists the language catalogue (built-in table, then config.ini), one entry a line:\n"
                  "key<TAB>LangId<TAB>HeaderSize<TAB>Tatoo<TAB>SampleCount<TAB>Name\n")},
         {}},
        {"info", IN_TOOL(cmd_info), TR_NOOP("header values and the matching languages"),
         {TR_NOOP("FILE is a .vpm voice file or any file of a work folder (its header image is read).\n"
                  "Prints header-size, sample-count, tatoo, lang-id, language (the catalogue entry\n"
                  "matching HeaderSize, SampleCount and Tatoo, or none) and lang-id-language (the\n"
                  "entry with the same LangId, or none). Writes nothing.\n")},
         {argument("FILE")}},
        {"sentences", IN_TOOL(cmd_sentences), TR_NOOP("the voice file's sentences as the window lists them"),
         // TRANSLATORS: %s is the number of sentences of a voice file.
         {HelpText(TR_NOOP("Prints the %s sentences of a voice file, one a line, exactly as the editor's sentence\n"
                           "list shows them. FILE is a .vpm voice file or a file of a work folder (its header image\n"
                           "is read). Without a matching language the lines read \"Sentence #NNN\".\n"),
                   {slots})},
         {argument("FILE"), option("--sample", "N",
                                   TR_NOOP("only the sentences that use sample number N (1-based, as the filter\n"
                                           "choice lists it); none when no sentence uses it"))
                                .Whole(1)}},
        {"extract", IN_TOOL(cmd_extract), TR_NOOP("split a voice file into its work folder"),
         {TR_NOOP("Splits a voice file into its work folder beside it (VOICE/sample_000.bin, the header\n"
         "image, and VOICE/sample_NNN.wav, one file per sample) and prints the sample base path.\n"
         "An existing work folder whose header image or samples differ from the voice file\n"
         "holds work: the extract is refused, naming them, unless --force is given. Otherwise\n"
         "the folder is reused: its files of the same names are replaced (a link there is\n"
         "replaced, never written through), others are left alone. All new files are\n"
         "written before any takes its place, so a failure leaves the folder as it was.\n"
         "A malformed voice file is refused before anything is created.\n"
         "For a voice the catalogue does not know, VOICE/sample_langdesc.ini describes it, as\n"
         "the editor writes it when it opens the voice.\n")},
         {argument("VOICE.vpm"),
          flag("--force", TR_NOOP("overwrite the work folder's changed header image and samples"))}},
        {"build", IN_TOOL(cmd_build), TR_NOOP("rebuild a voice file from a work folder"),
         {TR_NOOP("Rebuilds a voice file from a work folder: the header from its header image, a new\n"
         "sample table from the sizes of its sample files, then the sample files themselves.\n"
         "FILE is any file of the work folder (sample_000.bin, sample_NNN.wav), or the .vpm\n"
         "voice file it was extracted from. The set must match a catalogue language fully\n"
         "(header size, sample count and stamp); its header size and sample count are used.\n"
         "OUT.vpm is replaced only when the new file is complete; on failure it is left as it was.\n")},
         {argument("FILE"), argument("OUT.vpm")}},
        {"set-langid", IN_TOOL(cmd_set_langid), TR_NOOP("set the language identifier byte"),
         {TR_NOOP("Sets the language identifier (byte 18) to that of catalogue entry KEY (see\n"
         "'tembrix-vpm languages'; its low 8 bits are written). Every other byte is kept.\n"
         "FILE is a .vpm voice file, changed itself, or any file of a work folder, whose\n"
         "header image is changed (it reaches a voice file with the next build).\n"
         "The file is replaced through FILE.tmp only when the new content is on disk.\n")},
         {argument("FILE"), argument("KEY")}},
        {"play", IN_SOUND_HELPER(cmd_play), TR_NOOP("play a sample or a sentence to the end"),
         {TR_NOOP("Plays a sample or a sentence to its end, then returns.\n"
         "FILE is a .vpm voice file (the samples are read from inside it; nothing is written)\n"
         "or any file of a work folder (the sample files are played by number).\n")},
         {argument("FILE"), option("--sample", "N", TR_NOOP("sample number N (1-based)")).Whole(1).OneOf(1),
          option("--sentence", "N",
                 // TRANSLATORS: the number of sentences, then the most seconds played.
                 HelpText(TR_NOOP("sentence N (1 to %s) of the voice file's header: its samples one\n"
                                  "after another, at most %s s; values that name no sample are skipped"),
                          {slots, sentenceMax}))
              .Whole(1, kSentenceSlots)
              .OneOf(1)}},
        {"replace", IN_SOUND_HELPER(cmd_replace), TR_NOOP("sample N from any audio file"),
         {TR_NOOP("Replaces sample N of a work folder with AUDIO, any file libsndfile reads (WAV of every\n"
         "kind, AIFF, FLAC, Ogg Vorbis, Opus, MP3; at most 60 s), converted to the voice's own\n"
         "format: the rate, channels and codec most of its samples share (IMA ADPCM keeps the\n"
         "voice's block size). The audio is mixed down, resampled, trimmed of silence before and\n"
         "after (judged on the 10 ms level against the take's own noise floor, keeping the silence\n"
         "the voice's samples have, at least 30 ms), levelled to the median loudness (EBU R128) of\n"
         "the other samples and limited so that no peak of the written file, decoded, passes\n"
         "-1 dBFS or -1 dBTP; 8-bit samples get dither.\n"),
          kFileOfWorkFolder,
          TR_NOOP("The sample file is replaced only when the new one is complete. Prints one line:\n"
                  "\"Sample NNN replaced (S s, D LU)\", D being the loudness left from the voice's median.\n")},
         {argument("FILE"), argument("N").Whole(), argument("AUDIO"),
          flag("--no-trim", TR_NOOP("keep the silence before and after the sound")),
          flag("--no-loudness", TR_NOOP("keep the audio's own level (only what would clip is limited)")),
          flag("--denoise", TR_NOOP("reduce the background noise (high-pass and noise suppression)"))}},
        {"revert", IN_SOUND_HELPER(cmd_revert),
         TR_NOOP("sample N back from the voice file the set was extracted from"),
         {TR_NOOP("Writes sample N of a work folder back as the voice file it was extracted from\n"
         "holds it: the work folder's path plus \".vpm\" (for the folder \"Voice\", \"Voice.vpm\").\n"
         "Refused unless that voice file is there and its header equals the work folder's\n"
         "header image. FILE is any file of the work folder, or that .vpm voice file.\n")},
         {argument("FILE"), argument("N").Whole()}},
        {"check", IN_SOUND_HELPER(cmd_check), TR_NOOP("format, length, loudness, peak and problems of each sample"),
         {TR_NOOP("Checks every sample of a work folder. One line per sample, fields separated by tabs:\n"
         "  number, text, format, duration (s), integrated loudness (LUFS), peak (dBFS), problems\n"
         "then \"N samples, M with problems\". Problems (comma-separated): missing, unreadable,\n"
         "format differs from the voice's, clipped, only silence, leading (trailing) silence\n"
         "longer than the voice's usual (over 300 ms and 200 ms past the median of its samples),\n"
         "loudness more than 3 LU from the voice's median.\n"
         "Values that cannot be measured are empty; silence reads -inf.\n"),
          kFileOfWorkFolder},
         {argument("FILE"),
          flag("--strict", TR_NOOP("fail (exit status 1) when any sample has a problem")),
          flag("--fix",
               TR_NOOP("first convert every sample whose format differs from the voice's (the one\n"
                       "most samples share), as 'tembrix-vpm replace' converts, from itself"))}},
        {"record", IN_SOUND_HELPER(cmd_record), TR_NOOP("sample N from the microphone"),
         // TRANSLATORS: %s is the longest take in seconds.
         {HelpText(TR_NOOP("Records S seconds (1 to %s) from the capture device (default: the system's default;\n"
                           "'tembrix-vpm devices' lists the others), converts the take as 'replace' converts a\n"
                           "file (trim, the voice's format and loudness) and writes it as sample N.\n"),
                   {recordMax}),
          kFileOfWorkFolder,
          TR_NOOP("Prints the take's peak, its loudness and its length after trimming, then the line\n"
                  "'replace' prints. Nothing is written when the take is only silence or the device\n"
                  "fails.\n")},
         {argument("FILE"), argument("N").Whole(1),
          option("--seconds", "S", HelpText(TR_NOOP("how long to record, 1 to %s s"), {recordMax}))
              .Number(1, kMaxRecordSeconds)
              .Required(),
          option("--device", "NAME", TR_NOOP("the capture device, as 'tembrix-vpm devices' names it")),
          flag("--denoise", TR_NOOP("reduce the background noise (high-pass and noise suppression)"))}},
        {"devices", IN_SOUND_HELPER(cmd_devices), TR_NOOP("list the playback and capture devices"),
         {TR_NOOP("Lists the sound devices, one a line: \"playback<TAB>NAME\" or \"capture<TAB>NAME\".\n"
         "A capture NAME can be given to 'tembrix-vpm record --device'. Without --device,\n"
         "the system's default device is used. A sound system that cannot list its\n"
         "devices lists none.\n")},
         {}},
        {"speak", IN_SOUND_HELPER(cmd_speak), TR_NOOP("samples spoken from their texts (eSpeak NG or your own engine)"),
         {TR_NOOP("Speaks samples from their texts and writes them as 'replace' writes a file: the\n"
         "voice's format, trimmed, levelled to the median loudness of the voice's other samples\n"
         "(as they were before the first) and limited. The text of a sample is its language's\n"
         "Sample_NNN text (built-in, or as config.ini gives it). Give the samples as numbers N,\n"
         "or --unchanged (those that still equal the voice file's), or --all; of many, those\n"
         "without a text are left out and named. The engine is eSpeak NG with the language's\n"
         "voice ('tembrix-vpm voices' lists them), or --command.\n"),
          kFileOfWorkFolder,
          TR_NOOP("Prints \"Sample NNN spoken (S s, D LU)\" for each sample written, then the count.\n"
                  "A failure stops there: the samples written before it stay.\n")},
         {argument("FILE"), argument("N").Whole(1).Many().OneOf(1),
          flag("--unchanged", TR_NOOP("the samples that still equal the voice file's (all without one)")).OneOf(1),
          flag("--all", TR_NOOP("every sample")).OneOf(1),
          option("--voice", "V", TR_NOOP("the eSpeak NG voice (default: the language's; \"de+f3\" picks a variant)")),
          option("--rate", "WPM",
                 // TRANSLATORS: the lowest and the highest rate.
                 HelpText(TR_NOOP("words per minute, %s to %s (default 160)"),
                          {std::to_string(kSpeakMinRate), std::to_string(kSpeakMaxRate)}))
              .Whole(kSpeakMinRate, kSpeakMaxRate),
          option("--pitch", "P",
                 // TRANSLATORS: %s is the highest pitch.
                 HelpText(TR_NOOP("0 (low) to %s (default 50)"), {std::to_string(kSpeakMaxPitch)}))
              .Whole(0, kSpeakMaxPitch),
          option("--text", "T", TR_NOOP("speak T in place of the sample's text (one N only)")),
          option("--command", "CMD",
                 // TRANSLATORS: {out}, {text} and {lang} stay as they are; %s is a number of seconds.
                 HelpText(TR_NOOP("speak with your own program: CMD is the program and its arguments (quoted\n"
                                  "as in a shell, but no shell runs it), with {out} for the WAV file it writes,\n"
                                  "{text} for the text (else it is given on standard input) and {lang} for the\n"
                                  "language tag (\"de\", \"en-GB\"); at most %s s a sample"),
                          {std::to_string(kSpeakCommandSeconds)}))}},
        {"voices", IN_SOUND_HELPER(cmd_voices), TR_NOOP("list the eSpeak NG voices"),
         {TR_NOOP("Lists eSpeak NG's voices, one a line: \"LANGUAGE<TAB>VOICE<TAB>NAME\"; VOICE can be given\n"
         "to 'tembrix-vpm speak --voice'. LANG, a catalogue key (\"de\", \"en_gb\") or a language\n"
         "(\"en\", \"pt-br\"), lists only the voices of that language.\n")},
         {optional_argument("LANG")}},
    };
}

}  // namespace

// Returns the help in the current language: english is looked up through tr(), then fill() puts
// the strings of values into the placeholders. For example, record's --seconds help with
// {recordMax} shows the take limit in place of its single %s.
std::string HelpText::Shown() const {
    // english is dereferenced without a check, so it must never be null.
    if (!*english) return {};  // an argument's: it has no help line ("" would look up the catalog's header)
    const std::string text = tr(english);
    // fill() takes its values as a list written out; no text of the table has more than two.
    if (values.empty()) return text;
    // Values past the second are never used. One value fills one placeholder, as {recordMax} does;
    // two fill two, as {slots, sentenceMax} do for play's --sentence.
    if (values.size() == 1) return fill(text, {values[0]});
    return fill(text, {values[0], values[1]});
}

// Returns this program's single table. The function-local static is built by make_table() on the
// first call and, under C++11 rules, is initialised exactly once even when several threads make
// that first call. Every later call returns the same vector, so pointers and references into it
// stay valid until the program ends.
const std::vector<Command>& command_table() {
    static const std::vector<Command> table = make_table();
    return table;
}
