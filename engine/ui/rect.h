/*
 * Stores a corner and a size and works out far edges and centre on demand, so nothing can fall out
 * of step; widths and heights are taken as given, without a check for negative values.
 */
#pragma once
// An axis-aligned rectangle: lower-left corner and size (y up).

#include "engine/core/math.h"

#include <algorithm>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect fromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // All four edges count as inside, so a point on the border shared by two neighbours is in
    // both.
    bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;

    // The overlap of two rectangles (zero size when they do not overlap).
    static Rect intersection(const Rect& a, const Rect& b) {
        Vector2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
        Vector2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
        // Each axis is clamped by itself: spans 0 to 10 and 20 to 30 give lo 20 and hi 10, so hi
        // becomes 20 and the width 0.
        if (hi.x < lo.x) hi.x = lo.x;
        if (hi.y < lo.y) hi.y = lo.y;
        return fromMinMax(lo, hi);
    }
};

}  // namespace engine
