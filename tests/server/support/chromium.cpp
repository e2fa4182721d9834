/*
 * Runs an installed Chromium on a page, either to return the resulting DOM or to write a picture
 * of it. Both functions find the binary, extend the same base command and run it to its end with a
 * temporary profile that is removed on return. A missing browser gives an empty or false result
 * and leaves the error text untouched, while a failed run fills it in.
 */
#include "tests/server/support/chromium.h"

#include "tests/server/support/subprocess.h"
#include "tests/server/support/temp_folder.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace server_test {

namespace {

// The command holds just the profile's path, so the caller must keep the folder alive until the
// process has ended. The time budget is in virtual milliseconds: page timers can advance by five
// seconds without a real wait of that length.
std::vector<std::string> baseCommand(const std::string& binary, const TempFolder& profile) {
    std::vector<std::string> command = {binary,
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + profile.path(),
                                        "--virtual-time-budget=5000"};
    // Chromium's sandbox does not run as root.
    if (geteuid() == 0) command.push_back("--no-sandbox");
    return command;
}

// Overwrites earlier text, and does nothing when the caller passed no string.
void reportFailure(const ProcessResult& result, std::string* errors) {
    if (errors) *errors = "chromium exited with " + std::to_string(result.exitCode) + ":\n" + result.output;
}

}  // namespace

std::optional<std::string> chromiumBinary() {
    // The first path that exists wins.
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (std::filesystem::exists(candidate)) return std::string(candidate);
    }
    return std::nullopt;
}

std::optional<std::string> chromiumDumpDom(const std::string& url, std::string* errors) {
    std::optional<std::string> binary = chromiumBinary();
    if (!binary) return std::nullopt;
    TempFolder profile;
    std::vector<std::string> command = baseCommand(*binary, profile);
    command.push_back("--dump-dom");
    command.push_back(url);
    ProcessResult result = runProcess(command);
    if (result.exitCode != 0) {
        reportFailure(result, errors);
        return std::nullopt;
    }
    return result.output;
}

bool chromiumScreenshot(const std::string& url, const std::string& pngPath, int width, int height,
                        std::string* errors) {
    std::optional<std::string> binary = chromiumBinary();
    if (!binary) return false;
    TempFolder profile;
    std::vector<std::string> command = baseCommand(*binary, profile);
    command.push_back("--hide-scrollbars");
    // Width comes first: 800 and 600 give "--window-size=800,600".
    command.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
    command.push_back("--screenshot=" + pngPath);
    command.push_back(url);
    ProcessResult result = runProcess(command);
    // A zero exit code alone does not prove that a picture was written, so the file is checked
    // too.
    if (result.exitCode == 0 && std::filesystem::exists(pngPath)) return true;
    reportFailure(result, errors);
    // Appended after reportFailure has set the text; without it the message would show an exit
    // code of 0 and no reason for the failure.
    if (errors && result.exitCode == 0) *errors += "\n(no picture written to " + pngPath + ")";
    return false;
}

}  // namespace server_test
