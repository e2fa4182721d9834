#pragma once
// `shredder-server settings set KEY VALUE | unset KEY | list`: edits the remote settings in the
// database that the service reads on every "settings" request.

#include "server/storage.h"

#include <optional>
#include <ostream>
#include <string>

namespace server {

// VALUE as JSON: JSON text stays as it is ("true", "3", "\"x\""), anything else is a string.
std::string settingValueJson(const std::string& value);
// Nothing when `key` is usable; otherwise why not.
std::optional<std::string> checkSettingKey(const std::string& key);

int runSettingsSet(Storage& storage, const std::string& key, const std::string& value, std::ostream& out,
                   std::ostream& err);
int runSettingsUnset(Storage& storage, const std::string& key, std::ostream& out, std::ostream& err);
int runSettingsList(Storage& storage, std::ostream& out);

}  // namespace server
