#include "speech/speech_languages.h"

namespace {

struct Row {
    const char* key;
    const char* tag;
    const char* espeak;  // "" when eSpeak NG has no voice for the language
};

// The catalogue's keys in its order. Romansh has no eSpeak NG voice; Taiwanese
// voices speak Mandarin as spoken in Taiwan, and both Chinese voices Mandarin.
const Row kRows[] = {
    {"af", "af", "af"},          {"ar", "ar", "ar"},          {"bg", "bg", "bg"},
    {"zh_yue", "yue", "yue"},    {"ca", "ca", "ca"},          {"cs", "cs", "cs"},
    {"zhs", "zh-Hans", "cmn"},   {"zht", "zh-Hant", "cmn"},   {"da", "da", "da"},
    {"de", "de", "de"},          {"et", "et", "et"},          {"el", "el", "el"},
    {"en_us", "en-US", "en-us"}, {"en_gb", "en-GB", "en"}, {"es", "es", "es"},
    {"nl", "nl", "nl"},          {"fr_ca", "fr-CA", "fr"},    {"fr_eu", "fr-FR", "fr"},
    {"hr", "hr", "hr"},          {"it", "it", "it"},          {"ja", "ja", "ja"},
    {"ko", "ko", "ko"},          {"lb", "lb", "lb"},          {"lt", "lt", "lt"},
    {"hu", "hu", "hu"},          {"no", "nb", "nb"},          {"pl", "pl", "pl"},
    {"pt_br", "pt-BR", "pt-br"}, {"pt_eu", "pt-PT", "pt"},    {"rm", "rm", ""},
    {"ru", "ru", "ru"},          {"sk", "sk", "sk"},          {"sl", "sl", "sl"},
    {"sr", "sr", "sr"},          {"fi", "fi", "fi"},          {"sv", "sv", "sv"},
    {"tw", "zh-TW", "cmn"},      {"th", "th", "th"},          {"tr", "tr", "tr"},
    {"en_gb_2", "en-GB", "en"},
};

}  // namespace

SpeechLanguage speech_language(const wxString& key) {
    for (const Row& row : kRows)
        if (key == row.key) return {row.tag, row.espeak};
    wxString tag = key;
    tag.Replace("_", "-");
    return {tag, wxString()};
}
