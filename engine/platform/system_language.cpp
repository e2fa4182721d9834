/*
 * Turns a POSIX locale name into an English language name. processLocaleName picks the locale from
 * the environment; systemLanguageFromLocale lowercases a locale, cuts it at the first separator
 * and looks the language code up in a fixed table. Chinese skips the table, because its script or
 * region decides the variant. The two functions don't call each other: a caller passes the string
 * along, and the "C" fallback comes out as English.
 */
#include "engine/platform/system_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // Goes through unsigned char because std::tolower is undefined for the negative values that
    // plain char can give for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// ISO 639 codes of the languages the system list names.
const std::map<std::string, std::string>& languageNames() {
    // Built once, on the first call. Keys are lowercase to match the lowered locale, and several
    // codes may share a name, as "he" and "iw" do.
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
        {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
        {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
        {"he", "Hebrew"},     {"iw", "Hebrew"},     {"is", "Icelandic"},  {"id", "Indonesian"},
        {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},
        {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"bs", "SerboCroatian"}, {"sk", "Slovak"},  {"sl", "Slovenian"},  {"es", "Spanish"},
        {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"}, {"hu", "Hungarian"},
    };
    return names;
}

std::string chineseVariant(const std::string& rest) {
    // rest: what follows the language code, e.g. "_tw.utf-8", "@hant", "-hans-cn"
    for (const char* traditional : {"tw", "hk", "mo", "hant"})
        if (rest.find(traditional) != std::string::npos) return "ChineseTraditional";
    for (const char* simplified : {"cn", "sg", "hans"})
        if (rest.find(simplified) != std::string::npos) return "ChineseSimplified";
    // Neither script nor region is recognised, as in plain "zh".
    return "Chinese";
}

}  // namespace

std::string systemLanguageFromLocale(std::string_view locale) {
    std::string name = lower(locale);
    if (name.empty() || name == "c" || name == "posix" || name.rfind("c.", 0) == 0) return "English";
    size_t end = name.find_first_of("_-.@");
    // For "pt_BR.UTF-8" end is 2, code is "pt" and rest is "_br.utf-8". Without a separator end is
    // npos and substr takes the whole name.
    std::string code = name.substr(0, end);
    std::string rest = end == std::string::npos ? "" : name.substr(end);
    if (code == "zh") return chineseVariant(rest);
    auto it = languageNames().find(code);
    return it != languageNames().end() ? it->second : "Unknown";
}

std::string processLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value && *value) return value;
    }
    return "C";
}

}  // namespace engine
