#pragma once
// Reads a content file that must hold one JSON object (material and cube map recipes).

#include "engine/core/record.h"

#include <string>

namespace engine {

// False and `error` ("<label>: ...") when the file is missing or not a JSON object.
bool readJsonObjectFile(const std::string& file, const std::string& label, Json& out, std::string& error);

}  // namespace engine
