/*
 * Parses the level table's JSON text and then checks it row by row. The first fault found ends the
 * work with null and a message in `error`, so a caller gets either a fully checked table or none.
 */
#include "spiral/helix_levels.h"

namespace Gyrelle {

std::shared_ptr<HelixLevels> HelixLevels::parse(const std::string& text, const std::string& path, std::string& error) {
    HelixLevelRows rows;
    std::string why;
    if (!engine::fromJson(text, rows, &why)) {
        error = path + ": " + why;
        return nullptr;
    }
    auto table = std::make_shared<HelixLevels>();
    table->levels = std::move(rows.levels);
    if (table->levels.empty()) {
        error = path + ": $.levels: the table has no level";
        return nullptr;
    }
    // Rows count from 0 in the messages: a fault in the third row is reported at $.levels[2].
    for (size_t i = 0; i < table->levels.size(); ++i) {
        const HelixLevel& row = table->levels[i];
        const std::string where = path + ": $.levels[" + std::to_string(i) + "]";
        if (row.numberOfPlatforms < Gyrelle::kMinPlatforms || row.numberOfPlatforms > Gyrelle::kMaxPlatforms) {
            error = where + ".numberOfPlatforms: " + std::to_string(row.numberOfPlatforms) + " is outside " +
                    std::to_string(Gyrelle::kMinPlatforms) + " to " + std::to_string(Gyrelle::kMaxPlatforms);
            return nullptr;
        }
        // Compared as an int, so a number outside the enum's range is caught; the count itself is
        // already too large.
        if (int(row.difficulty) < 0 || int(row.difficulty) >= Gyrelle::difficultyCount()) {
            error = where + ".difficulty: " + std::to_string(int(row.difficulty)) + " is no difficulty";
            return nullptr;
        }
    }
    return table;
}

}  // namespace Gyrelle
