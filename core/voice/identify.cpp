/*
 * Matches a voice header against the language catalogue and, for a voice the catalogue does not
 * fully know, forms and writes a small INI text of its header values. match_voice walks every
 * record and keeps two separate answers: the last record agreeing on header size, sample count and
 * Tatoo, and the last agreeing on LangId. languages_of_layout keeps every record agreeing on size
 * and count alone. describe_unknown_voice writes the description only for a set without a
 * language, through language_description_text and write_language_description.
 */
#include "voice/identify.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "io/byte_source.h"
#include "io/safe_replace.h"
#include "lang/language.h"
#include "voice/voice_set.h"

namespace {

constexpr const char kDescriptionGroup[] = "/Languages/la_na/";
constexpr const char kDescriptionName[] = "Language name";

}  // namespace

Identification match_voice(const language_list_t& catalogue, const VoiceHeader& header) {
    Identification id;
    id.haveHeader = true;
    id.header = header;
    // The whole walk, no early stop: the last qualifying record wins each answer.
    for (const language_t* r : catalogue) {
        // A negative SampleCount is excluded first because the unsigned cast would wrap it: -1
        // becomes 4294967295 and could equal a header's count.
        if (r->HeaderSize == int32_t(header.HeaderSize) && r->SampleCount >= 0 &&
            uint32_t(r->SampleCount) == header.SampleCount && uint32_t(r->Tatoo) == header.Tatoo)
            id.full = r;
        // Independent of the full match: a record may be both answers, or only this one.
        if (r->LangId == int32_t(header.LangId)) id.langId = r;
    }
    return id;
}

std::vector<const language_t*> languages_of_layout(const language_list_t& catalogue, const VoiceHeader& header) {
    std::vector<const language_t*> found;
    for (const language_t* r : catalogue)
        if (r->HeaderSize == int32_t(header.HeaderSize) && r->SampleCount >= 0 &&
            uint32_t(r->SampleCount) == header.SampleCount)
            found.push_back(r);
    return found;
}

Identification identify_header(const language_list_t& catalogue, const ByteSource& image) {
    VoiceHeader header;
    // A short or unreadable image gives a default Identification: haveHeader false, both pointers
    // null.
    if (!read_header_summary(image, header)) return Identification();
    return match_voice(catalogue, header);
}

Result describe_unknown_voice(const VoiceSet& set) {
    // An identified set reports success and writes nothing.
    if (set.Language()) return Result();
    return write_language_description(set.LanguageDescriptionPath(), set.Header());
}

std::string language_description_text(const VoiceHeader& header) {
    wxLogNull quiet;
    // Built from an empty stream, the configuration reads no file and has no
    // name to write to: the text holds the five entries and nothing else.
    static const char kNothing = 0;
    wxMemoryInputStream empty(&kNothing, 0);
    wxFileConfig config(empty, wxConvISO8859_1);
    config.SetExpandEnvVars(false);

    const wxString g = kDescriptionGroup;
    config.Write(g + "Name", wxString(kDescriptionName));
    config.Write(g + "LangId", long(header.LangId));
    config.Write(g + "HeaderSize", long(header.HeaderSize));
    // Tatoo goes through int32_t, so values above 0x7FFFFFFF are written signed: 0xFFFFFFFF is
    // written as -1.
    config.Write(g + "Tatoo", long(int32_t(header.Tatoo)));
    config.Write(g + "SampleCount", long(header.SampleCount));

    wxMemoryOutputStream out;
    // An empty result is the failure signal that write_language_description turns into
    // CannotWrite.
    if (!config.Save(out, wxConvISO8859_1)) return std::string();
    std::string text(size_t(out.GetSize()), '\0');
    if (!text.empty()) out.CopyTo(&text[0], text.size());
    return text;
}

Result write_language_description(const wxString& path, const VoiceHeader& header) {
    const std::string text = language_description_text(header);
    if (text.empty()) return fail(Failure::CannotWrite, path, from_utf8(tr("cannot form the language description")));
    // It lives in a work folder: a link found there is replaced, not written through.
    return safe_replace_contents(path, text, work_folder_file());
}
