/*
 * Reads a whole file into memory and accepts it only when its root is a JSON object.
 */
#include "engine/render/json_file.h"

#include <fstream>
#include <sstream>

namespace engine {

bool readJsonObjectFile(const std::string& file, const std::string& label, Json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + label;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions yields a discarded value on bad syntax, which the object test
    // then rejects.
    out = Json::parse(text.str(), nullptr, false);
    if (!out.is_object()) {
        error = label + ": not a JSON object";
        return false;
    }
    return true;
}

}  // namespace engine
