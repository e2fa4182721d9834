#pragma once
// The system language as an English name, from a POSIX locale name ("fr_FR.UTF-8" -> "French").

#include <string>
#include <string_view>

namespace engine {

// One of the 43 system language names ("English", "French", "ChineseSimplified", ...), or
// "Unknown" for a language outside that list. "C" and "POSIX" count as English.
std::string systemLanguageFromLocale(std::string_view locale);

// The locale the process runs under: LC_ALL, LC_MESSAGES or LANG (the first one set).
std::string processLocaleName();

}  // namespace engine
