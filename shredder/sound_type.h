#pragma once

#include <cstdint>

namespace ShredderGame {

// Material sound category of a breakable item; the value indexes the sound manager's lists.
enum class SoundType : int32_t { Plastic = 0, Metal = 1, Glass = 2, Wood = 3 };

}  // namespace ShredderGame
