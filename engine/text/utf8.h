#pragma once
// UTF-8 <-> UTF-32 conversion. Malformed bytes decode to U+FFFD, one per bad byte.

#include <string>
#include <string_view>

namespace engine {

std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
