#pragma once
// Declares for the editing tools that a numeric setting runs from `min` to `max` in steps of
// `step`. Attached to a field when its type is registered; nothing reads it at run time.

#include "engine/core/reflection.h"

#include <cstdint>

namespace Gyrelle {

struct RangeIncrementAttribute : engine::FieldAttribute {
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 0;
    RangeIncrementAttribute(int32_t min_, int32_t max_, int32_t step_) : min(min_), max(max_), step(step_) {}
};

}  // namespace Gyrelle
