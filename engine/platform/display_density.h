#pragma once
// The pixel density of a display, in dots per inch: SDL's horizontal and vertical densities
// averaged when its video part runs and reports them, otherwise kFallbackDpi. Virtual displays
// (Xvfb, the dummy driver) and some desktops report nothing usable; 160 is the baseline density
// phone layouts are made for, so physical sizes stay phone-like there. Read anew on every call.

namespace engine {

constexpr float kFallbackDpi = 160;

float displayDensity(int displayIndex = 0);

}  // namespace engine
