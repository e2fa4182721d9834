/*
 * Reads and writes the JSON of the content tools in a repeatable text form. Numbers are rounded
 * before they enter a document, and the writer lays it out by recursion, choosing per value
 * between one line and an indented block. Writing reports failure through a return value and a
 * text, whereas reading throws.
 */
#include "tools/content_gen/output/json_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

// 1.234567 becomes 1.23457. A tiny negative such as -0.000004 rounds to minus zero, which compares
// equal to 0 and is replaced by plain 0, so output does not change with the sign of noise.
double roundedValue(double v) {
    double r = std::round(v * 1e5) / 1e5;
    return r == 0 ? 0 : r;  // no "-0"
}

OrderedJson vec3Json(const Vec3& v) { return OrderedJson::array({roundedValue(v.x), roundedValue(v.y), roundedValue(v.z)}); }

OrderedJson vec3Json(const engine::Vector3& v) { return vec3Json(Vec3(v.x, v.y, v.z)); }

std::string colorHex(const engine::Color& c) {
    // Clamping first keeps the result within two hex digits. 0.5 gives 127.5, which rounds to 128
    // and prints as 80. Alpha is dropped.
    auto byte = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

namespace {

// The limit of 4 applies to inner arrays, not to the outer one, so a list of any number of points
// is flat. [[0,1,2],[3,4,5]] is flat; [[1,2,3,4,5]] and any array holding an object are not.
bool isFlat(const OrderedJson& v) {
    if (v.is_array()) {
        for (const auto& e : v)
            if (e.is_structured() && !(e.is_array() && e.size() <= 4 && isFlat(e))) return false;
        return true;
    }
    return !v.is_structured();
}

// Objects one member a line; short arrays of plain values (points, lists of points) on one line.
void writePretty(std::ostream& out, const OrderedJson& v, int indent) {
    const std::string pad(size_t(indent) * 2, ' '), inner(size_t(indent + 1) * 2, ' ');
    if (v.is_object() && !v.empty()) {
        out << "{\n";
        size_t i = 0;
        for (const auto& [key, value] : v.items()) {
            // Dumping the key as a JSON string adds the quotes and escapes.
            out << inner << OrderedJson(key).dump() << ": ";
            writePretty(out, value, indent + 1);
            out << (++i < v.size() ? ",\n" : "\n");
        }
        out << pad << "}";
    } else if (v.is_array() && !v.empty() && !isFlat(v)) {
        out << "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out << inner;
            writePretty(out, v[i], indent + 1);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    } else {
        // Plain values, flat arrays and empty containers end up here, so an empty object prints as
        // {}.
        out << v.dump();
    }
}

}  // namespace

bool writeJsonFile(const std::filesystem::path& path, const OrderedJson& value, std::string& error) {
    std::error_code ec;
    // The error code is ignored on purpose: if the folder is not there, opening the file fails and
    // is reported below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps line ends as a single "\n" on all platforms.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path.string() + ": cannot write";
        return false;
    }
    writePretty(out, value, 0);
    out << "\n";
    if (!out) {
        error = path.string() + ": write failed";
        return false;
    }
    return true;
}

// Parse errors are rethrown with the path in front, because the parser knows only the text. An
// empty file counts as a parse error.
nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace content
