#pragma once
// The level table of the spiral game: one row per level, its platform count and difficulty.
// A content asset (JSON: {"levels": [{"numberOfPlatforms": 10, "difficulty": 0}, ...]}); the
// loader refuses an empty table and rows outside the tower's ranges, naming the row.

#include "engine/core/asset.h"
#include "engine/core/record.h"
#include "spiral/gyrelle.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Gyrelle {

struct HelixLevel {
    int32_t numberOfPlatforms = 1;
    Gyrelle::Difficulty difficulty = Gyrelle::Difficulty::Boring;
    static constexpr auto fields() {
        return std::make_tuple(engine::field("numberOfPlatforms", &HelixLevel::numberOfPlatforms),
                               engine::field("difficulty", &HelixLevel::difficulty));
    }
};

// The rows as read from the table's file.
struct HelixLevelRows {
    std::vector<HelixLevel> levels;
    static constexpr auto fields() { return std::make_tuple(engine::field("levels", &HelixLevelRows::levels)); }
};

class HelixLevels : public engine::Asset {
public:
    std::vector<HelixLevel> levels;

    const HelixLevel& operator[](int32_t i) const { return levels[size_t(i)]; }
    int32_t levelCount() const { return int32_t(levels.size()); }

    // The table in `text`; an error naming the file and the row otherwise.
    static std::shared_ptr<HelixLevels> parse(const std::string& text, const std::string& path, std::string& error);
};

}  // namespace Gyrelle
