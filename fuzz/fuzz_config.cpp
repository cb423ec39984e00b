// config.ini of arbitrary bytes: read as start-up reads it (after the built-in
// table), merged into the catalogue, then the user sentences' row texts and
// playback lists of every language over whatever values are stored. The catalogue
// and the editor's user sentences must be what reading the same text through
// wxFileConfig gives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/log.h>

#include "config/configuration.h"
#define FUZZ_WITH_WX
#include "fuzz_check.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "sentences/user_sentences.h"
#include "support/wx_catalogue.h"

namespace {

// Rows built per language; beyond these a stored count only repeats the same reads.
constexpr long kRowsShown = 48;

// A private user data folder for the whole run.
std::string g_dataDir;

// The catalogue as start-up has it before config.ini: the built-in table,
// loaded once and copied for every input.
void copy_catalogue(const language_list_t& from, language_list_t& to) {
    for (const language_t* l : from) *to.append(l->key) = *l;
}

void check_sentences(wxFileConfig& config, const language_list_t& catalogue) {
    UserSentences sentences(&config);
    FUZZ_CHECK(sentences.Count() == 0);  // no language yet
    for (const language_t* lang : catalogue) {
        FUZZ_CHECK(lang->SampleCount >= 0 && size_t(lang->SampleCount) == lang->sample_texts.size());
        sentences.SetLanguage(lang);
        const long count = sentences.Count();
        FUZZ_CHECK(count >= 0);
        // One row past the count: a row without a stored value shows its number alone.
        const long rows = std::min(count, kRowsShown) + 1;
        for (long row = 0; row < rows; ++row) {
            for (long v : sentences.PlayNumbers(row)) FUZZ_CHECK(v >= 1 && v <= lang->SampleCount);
            FUZZ_CHECK(sentences.RowText(row).StartsWith(wxString::Format("#%03ld:", row + 1)));
        }
    }
}

// Past this many samples claimed beyond the built-in table's, the wxFileConfig
// reference (one read per sample) would take seconds per input; the check is left
// to smaller ones.
constexpr long kReferenceSamples = 10000;

long claimed_samples(const language_list_t& catalogue) {
    long claimed = 0;
    for (const language_t* l : catalogue) claimed += l->SampleCount;
    return claimed;
}

void check_against_wx(const std::string& text, const language_list_t& builtin, const language_list_t& catalogue,
                      wxFileConfig& mine) {
    static const wx_catalogue::Records builtinReference = [] {
        wx_catalogue::Records r;
        wx_catalogue::reference_load(
            r, std::string(reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size));
        return r;
    }();
    if (claimed_samples(catalogue) - claimed_samples(builtin) > kReferenceSamples) return;
    wx_catalogue::Records want = builtinReference;
    wx_catalogue::reference_load(want, text);
    FUZZ_CHECK(want.size() == catalogue.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const wx_catalogue::Record& w = want[i];
        const language_t& g = *catalogue.at(i);
        FUZZ_CHECK(g.key == w.key && g.Name == w.Name && g.SampleCount == w.SampleCount &&
                   g.HeaderSize == w.HeaderSize && g.Tatoo == w.Tatoo && g.LangId == w.LangId);
        FUZZ_CHECK(g.sample_texts == w.texts);
    }
    // What the user-sentence list reads, in every language group.
    const std::unique_ptr<wxFileConfig> whole = config_from_bytes(text);
    whole->SetPath("/Languages");
    for (const wxString& g : subgroup_names(*whole))
        for (const char* key : {"UserSentenceCount", "UserSentence_001", "UserSentence_002", "UserSentence_010"}) {
            wxString a = "<none>", b = "<none>";
            whole->Read(g + "/" + key, &a);
            mine.Read(g + "/" + key, &b);
            FUZZ_CHECK(a == b);
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_abort_on_wx_asserts();
    g_dataDir = fuzz_private_dir("config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const language_list_t builtin = [] {
        language_list_t l;
        load_builtin_languages(l);
        return l;
    }();
    wxLogNull quiet;

    const std::string path = g_dataDir + "/config.ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0);

    language_list_t catalogue;
    copy_catalogue(builtin, catalogue);
    Expected<std::unique_ptr<wxFileConfig>> read = read_user_config(wxString::FromUTF8(g_dataDir), catalogue);
    const Result failure = read ? Result() : Result(read.error());
    std::unique_ptr<wxFileConfig> config = read ? std::move(*read) : nullptr;
    // A file that would be read only in part (a zero byte, UTF-16) is refused whole.
    const bool wide = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    const bool whole = !wide && std::memchr(data, 0, size) == nullptr;
    FUZZ_CHECK(bool(config) == whole && failure.ok() == whole);
    if (!config) {
        FUZZ_CHECK(catalogue.size() == builtin.size());
        return 0;
    }
    FUZZ_CHECK(config->GetPath() == "/Languages");
    FUZZ_CHECK(catalogue.size() >= builtin.size());
    // Built-in records keep their place; new ones only follow them.
    for (size_t i = 0; i < builtin.size(); ++i) FUZZ_CHECK(catalogue.at(i)->key == builtin.at(i)->key);
    check_against_wx(std::string(reinterpret_cast<const char*>(data), size), builtin, catalogue, *config);
    check_sentences(*config, catalogue);
    return 0;
}
