#pragma once
// Debian's headless Chromium, run on one page with a fresh profile and no network of its own.

#include <optional>
#include <string>

namespace server_test {

std::optional<std::string> chromiumBinary();

// The page's DOM after its scripts ran (virtual time budget), or nothing when Chromium failed;
// then `errors` (when given) receives Chromium's exit code and its own output.
std::optional<std::string> chromiumDumpDom(const std::string& url, std::string* errors = nullptr);
// Writes a PNG screenshot of the page; false when Chromium failed, with `errors` as above.
bool chromiumScreenshot(const std::string& url, const std::string& pngPath, int width, int height,
                        std::string* errors = nullptr);

}  // namespace server_test
