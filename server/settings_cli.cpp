/*
 * Carries out the settings subcommands against Storage: values are turned into JSON text before
 * they are stored, and results go to the streams passed in. The return codes are 0 for success, 1
 * for unsetting a key that does not exist and 2 for a refused key or value.
 */
#include "server/settings_cli.h"

#include "server/utc_time.h"

#include "engine/core/json_input.h"

namespace server {

namespace {
constexpr size_t kMaxKeyLength = 256;
}

std::string settingValueJson(const std::string& value) {
    nlohmann::ordered_json parsed = engine::parseJsonInput(value);
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    if (!parsed.is_discarded()) return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> checkSettingKey(const std::string& key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > kMaxKeyLength) return "the key is longer than 256 bytes";
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F) return "the key holds a control character";
    }
    return std::nullopt;
}

int runSettingsSet(Storage& storage, const std::string& key, const std::string& value, std::ostream& out,
                   std::ostream& err) {
    if (auto problem = checkSettingKey(key)) {
        err << "settings set: " << *problem << "\n";
        return 2;
    }
    std::string problem;
    // A value that the parser rejects for its nesting would otherwise be stored as a plain string,
    // so it is refused here. The test relies on the parser's text starting with "nested".
    if (engine::parseJsonInput(value, &problem).is_discarded() && problem.rfind("nested", 0) == 0) {
        err << "settings set: the value is " << problem << "\n";
        return 2;
    }
    std::string json = settingValueJson(value);
    storage.setSetting(key, json, systemUnixSeconds());
    out << key << " = " << json << "\n";
    return 0;
}

int runSettingsUnset(Storage& storage, const std::string& key, std::ostream& out, std::ostream& err) {
    if (!storage.unsetSetting(key)) {
        // Unset does not run checkSettingKey, so the key is quoted as JSON, which escapes control
        // characters.
        err << "settings unset: no setting " << nlohmann::json(key).dump(-1, ' ', false,
                                                                        nlohmann::json::error_handler_t::replace)
            << "\n";
        return 1;
    }
    out << "removed " << key << "\n";
    return 0;
}

int runSettingsList(Storage& storage, std::ostream& out) {
    for (const auto& [key, value] : storage.settings()) out << key << " = " << value << "\n";
    return 0;
}

}  // namespace server
