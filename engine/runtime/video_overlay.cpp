#include "engine/runtime/video_overlay.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/text/text_engine.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_render.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

const Color kShade{0.03f, 0.02f, 0.08f, 1};
// The clip's palette: a candy theme of the tower.
const Color kSkyTop{0.70f, 0.53f, 0.92f, 1};
const Color kSkyBottom{1.0f, 0.84f, 0.91f, 1};
const Color kColumn{1.0f, 0.91f, 0.95f, 1};
const Color kPlatform{1.0f, 0.36f, 0.64f, 1};
const Color kBadPlatform{0.23f, 0.12f, 0.29f, 1};
const Color kBall{1.0f, 0.82f, 0.25f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kDim{1, 1, 1, 0.3f};
const Color kRim{1, 1, 1, 0.6f};
const Color kPanel{0.1f, 0.07f, 0.16f, 0.78f};
const Color kOn{0.35f, 0.85f, 0.4f, 1};
const Color kOff{0.95f, 0.3f, 0.25f, 1};
// How much a ring's circle is squashed vertically seen from above.
constexpr float kTilt = 0.3f;
// Pixels over which edges fade out, in place of multisampling.
constexpr float kFeather = 1.2f;

void quad(OverlayDrawList& out, Vector2 min, Vector2 max, const Color& color) {
    out.addQuad(nullptr, min, max, {0, 0}, {1, 1}, color);
}

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
float smoothstep(float x) { return x * x * (3 - 2 * x); }

void tri(OverlayDrawList& out, Vector2 a, Vector2 b, Vector2 c, const Color& ca, const Color& cb, const Color& cc) {
    out.addTriangle({a, {0, 0}, ca}, {b, {0, 0}, cb}, {c, {0, 0}, cc});
}
// A quad a-b-c-d (in order round it) with a colour at each corner.
void quad4(OverlayDrawList& out, Vector2 a, Vector2 b, Vector2 c, Vector2 d, const Color& ca, const Color& cb,
           const Color& cc, const Color& cd) {
    tri(out, a, b, c, ca, cb, cc);
    tri(out, a, c, d, ca, cc, cd);
}

void gradientQuad(OverlayDrawList& out, Vector2 min, Vector2 max, const Color& bottom, const Color& top) {
    quad4(out, min, {min.x, max.y}, max, {max.x, min.y}, bottom, top, top, bottom);
}
void horizontalGradient(OverlayDrawList& out, Vector2 min, Vector2 max, const Color& left, const Color& right) {
    quad4(out, min, {min.x, max.y}, max, {max.x, min.y}, left, left, right, right);
}

Vector2 onEllipse(Vector2 c, Vector2 radii, float angle) {
    return {c.x + radii.x * std::cos(angle), c.y + radii.y * std::sin(angle)};
}

// A filled convex polygon (counter-clockwise) with an edge fading out over kFeather pixels.
void convex(OverlayDrawList& out, const Vector2* points, int count, const Color& color) {
    const Color clear = faded(color, 0);
    for (int i = 1; i + 1 < count; ++i) tri(out, points[0], points[i], points[i + 1], color, color, color);
    auto normal = [&](int i) {
        const Vector2 a = points[i], b = points[(i + 1) % count];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-6f, std::sqrt(dx * dx + dy * dy));
        return Vector2{dy / len, -dx / len};
    };
    auto outer = [&](int i) {
        const Vector2 n0 = normal((i + count - 1) % count), n1 = normal(i);
        const float k = kFeather / std::max(0.2f, 1 + n0.x * n1.x + n0.y * n1.y);
        return Vector2{points[i].x + (n0.x + n1.x) * k, points[i].y + (n0.y + n1.y) * k};
    };
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        quad4(out, points[i], outer(i), outer(j), points[j], color, clear, clear, color);
    }
}

constexpr int kEllipseSides = 40;

// An ellipse: solid with a feathered edge, or with `soft` fading from its centre to nothing.
void ellipse(OverlayDrawList& out, Vector2 c, Vector2 radii, const Color& color, bool soft) {
    Vector2 points[kEllipseSides];
    for (int i = 0; i < kEllipseSides; ++i) points[i] = onEllipse(c, radii, 2 * kPi * float(i) / kEllipseSides);
    if (!soft) return convex(out, points, kEllipseSides, color);
    for (int i = 0; i < kEllipseSides; ++i)
        tri(out, c, points[i], points[(i + 1) % kEllipseSides], color, faded(color, 0), faded(color, 0));
}

// A ball lit from the upper left: light near that side, darker round the far edge.
void shadedDisc(OverlayDrawList& out, Vector2 c, Vector2 radii, const Color& light, const Color& dark) {
    ellipse(out, c, radii, dark, false);
    const Vector2 hot{c.x - radii.x * 0.3f, c.y + radii.y * 0.3f};
    for (int i = 0; i < kEllipseSides; ++i) {
        const float a0 = 2 * kPi * float(i) / kEllipseSides, a1 = 2 * kPi * float(i + 1) / kEllipseSides;
        // Facing the light at 135 degrees: full colour there, the dark tone opposite.
        auto rim = [&](float a) {
            const float k = 0.5f + 0.5f * std::cos(a - 0.75f * kPi);
            return Color{dark.r + (light.r - dark.r) * k * 0.85f, dark.g + (light.g - dark.g) * k * 0.85f,
                         dark.b + (light.b - dark.b) * k * 0.85f, 1};
        };
        tri(out, hot, onEllipse(c, radii, a0), onEllipse(c, radii, a1), light, rim(a0), rim(a1));
    }
}

// A thin ring from angle a0 to a1 (radians, counter-clockwise) with feathered edges.
void arc(OverlayDrawList& out, Vector2 c, float radius, float thickness, float a0, float a1, const Color& color) {
    const int steps = std::max(1, int(48 * (a1 - a0) / (2 * kPi)));
    const float r[4] = {radius - thickness / 2 - kFeather, radius - thickness / 2, radius + thickness / 2,
                        radius + thickness / 2 + kFeather};
    const Color col[4] = {faded(color, 0), color, color, faded(color, 0)};
    for (int i = 0; i < steps; ++i) {
        const float b0 = a0 + (a1 - a0) * float(i) / float(steps), b1 = a0 + (a1 - a0) * float(i + 1) / float(steps);
        for (int k = 0; k < 3; ++k)
            quad4(out, onEllipse(c, {r[k], r[k]}, b0), onEllipse(c, {r[k + 1], r[k + 1]}, b0),
                  onEllipse(c, {r[k + 1], r[k + 1]}, b1), onEllipse(c, {r[k], r[k]}, b1), col[k], col[k + 1],
                  col[k + 1], col[k]);
    }
}

// A bar from p0 to p1, `half` pixels either side of the line, with rounded-looking feathered ends.
void bar(OverlayDrawList& out, Vector2 p0, Vector2 p1, float half, const Color& color) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y, len = std::max(1e-6f, std::sqrt(dx * dx + dy * dy));
    const Vector2 n{-dy / len * half, dx / len * half}, d{dx / len * half * 0.3f, dy / len * half * 0.3f};
    const Vector2 points[6] = {{p0.x - n.x, p0.y - n.y}, {p1.x - n.x, p1.y - n.y}, {p1.x + d.x, p1.y + d.y},
                               {p1.x + n.x, p1.y + n.y}, {p0.x + n.x, p0.y + n.y}, {p0.x - d.x, p0.y - d.y}};
    convex(out, points, 6, color);
}

bool inArc(float angle, float from, float length) {
    float d = std::fmod(angle - from, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    return d < length;
}

// Part of a ring's slab between angles a0 and a1: its top and, where it faces the camera, its
// outer side `depth` pixels tall, darker.
void slab(OverlayDrawList& out, Vector2 c, float inner, float outer, float a0, float a1, float depth, const Color& top,
          bool side) {
    const Vector2 in{inner, inner * kTilt}, out2{outer, outer * kTilt};
    if (side) {
        const Color wall = scaled(top, 0.72f), clear = faded(wall, 0);
        const Vector2 o0 = onEllipse(c, out2, a0), o1 = onEllipse(c, out2, a1);
        const Vector2 b0{o0.x, o0.y - depth}, b1{o1.x, o1.y - depth};
        quad4(out, b0, o0, o1, b1, wall, wall, wall, wall);
        quad4(out, {b0.x, b0.y - kFeather}, b0, b1, {b1.x, b1.y - kFeather}, clear, wall, wall, clear);
    }
    const Vector2 i0 = onEllipse(c, in, a0), i1 = onEllipse(c, in, a1);
    const Vector2 o0 = onEllipse(c, out2, a0), o1 = onEllipse(c, out2, a1);
    // The top is a little lighter towards the camera.
    const Color front = scaled(top, 1.0f - 0.08f * std::sin((a0 + a1) / 2));
    quad4(out, i0, o0, o1, i1, front, front, front, front);
    if (!side) {
        const Color clear = faded(front, 0);
        const Vector2 f{outer + kFeather, (outer + kFeather) * kTilt};
        quad4(out, o0, onEllipse(c, f, a0), onEllipse(c, f, a1), o1, front, clear, clear, front);
    }
}

constexpr int kRingSteps = 48;

// One ring round the column: the half behind it (`front` false) or the half before it, with a gap
// and a dark wedge at the given angles.
void ring(OverlayDrawList& out, Vector2 c, float inner, float outer, float depth, float gapFrom, float gapTo,
          float darkFrom, bool front) {
    const float step = 2 * kPi / kRingSteps;
    for (int i = 0; i < kRingSteps; ++i) {
        const float a0 = float(i) * step, a1 = a0 + step, mid = a0 + step / 2;
        const bool facing = std::sin(mid) < 0;
        if (facing != front || inArc(mid, gapFrom, gapTo - gapFrom)) continue;
        slab(out, c, inner, outer, a0, a1, depth, inArc(mid, darkFrom, 0.7f) ? kBadPlatform : kPlatform, facing);
    }
}

// A shard of a broken ring: the slab between a0 and a1, drawn whole.
void wedge(OverlayDrawList& out, Vector2 c, float inner, float outer, float a0, float a1, float depth, const Color& color) {
    const int steps = 4;
    for (int i = 0; i < steps; ++i) {
        const float b0 = a0 + (a1 - a0) * float(i) / steps, b1 = a0 + (a1 - a0) * float(i + 1) / steps;
        slab(out, c, inner, outer, b0, b1, depth, color, std::sin((b0 + b1) / 2) < 0);
    }
}

bool inside(Vector2 p, Vector2 min, Vector2 max, float slack) {
    return p.x >= min.x - slack && p.x <= max.x + slack && p.y >= min.y - slack && p.y <= max.y + slack;
}

// The test suite's layout in points: a title, four rows and the close button below them.
constexpr float kSuiteTop = 40, kSuiteTitle = 56, kSuiteRow = 76, kSuiteGap = 20, kSuiteButton = 52;
constexpr int kSuiteRows = 4;
constexpr float kSuiteHeight = kSuiteTop + kSuiteTitle + kSuiteRows * kSuiteRow + kSuiteGap + kSuiteButton + 40;

// Pixels per point of the test suite: the overlay's, smaller where the screen is too short for it.
float suiteUnit(int height, float unit) { return std::min(unit, float(height) / kSuiteHeight); }

// The suite's panel: centred, at most 480 points wide.
void suitePanel(int width, float unit, float& left, float& right) {
    const float panel = std::min(float(width) - 32 * unit, 480 * unit);
    left = (float(width) - panel) / 2;
    right = left + panel;
}

}  // namespace

float VideoOverlay::unitFor(int width, int height, float dpi) {
    return std::max({1.0f, dpi / 160.0f, float(std::min(width, height)) / 360.0f});
}

void VideoOverlay::closeRect(int width, int height, float unit, Vector2& min, Vector2& max) {
    const float size = 44 * unit, margin = 16 * unit;
    max = {float(width) - margin, float(height) - margin};
    min = {max.x - size, max.y - size};
}

void VideoOverlay::testSuiteCloseRect(int width, int height, float unit, Vector2& min, Vector2& max) {
    const float u = suiteUnit(height, unit);
    const float top = float(height) - (kSuiteTop + kSuiteTitle + kSuiteRows * kSuiteRow + kSuiteGap) * u;
    const float half = 110 * u, cx = float(width) / 2;
    min = {cx - half, top - kSuiteButton * u};
    max = {cx + half, top};
}

void VideoOverlay::beginFrame() {
    const bool covering = network_.showing() || network_.testSuiteOpen();
    if (input_) input_->setCaptured(covering);
    shownFrames_ = network_.showing() ? shownFrames_ + 1 : 0;
    if (!covering || !input_) return;
    const Screen& screen = Screen::of(engine_);
    const float unit = unitFor(screen.width, screen.height, screen.dpi);
    // A little slack around the controls: they are small on a phone.
    const float slack = 12 * unit;
    for (const Touch& touch : input_->capturedTouches()) {
        if (touch.phase != TouchPhase::Ended) continue;
        Vector2 min, max;
        if (network_.testSuiteOpen()) {
            testSuiteCloseRect(screen.width, screen.height, unit, min, max);
            if (inside(touch.position, min, max, slack)) network_.closeTestSuite();
            continue;
        }
        closeRect(screen.width, screen.height, unit, min, max);
        if (inside(touch.position, min, max, slack)) network_.closeVideo();
    }
}

void VideoOverlay::syncSound() {
    if (!network_.showing()) {
        stopSound();
        return;
    }
    AudioSystem* audio = AudioSystem::of(engine_);
    if (!audio) return;
    const float volume = network_.applicationVolume();
    if (voice_ && audio->backend().isPlaying(voice_)) {
        if (volume != voiceVolume_) audio->backend().update(voice_, {volume, 1, true});
        voiceVolume_ = volume;
        return;
    }
    if (soundMissing_) return;
    if (!clip_) {
        std::string error;
        clip_ = engine_.assets().load<AudioClip>(kSoundClip, &error);
        if (!clip_) {
            log::warning("Video overlay: " + error + "; the video plays without sound");
            soundMissing_ = true;
            return;
        }
    }
    voice_ = audio->backend().play(*clip_, {volume, 1, true});
    voiceVolume_ = volume;
}

void VideoOverlay::stopSound() {
    if (!voice_) return;
    if (AudioSystem* audio = AudioSystem::of(engine_)) audio->backend().stop(voice_);
    voice_ = 0;
}

void VideoOverlay::draw() {
    if (!network_.showing() && !network_.testSuiteOpen()) return;
    RenderSystem* renderer = RenderSystem::of(engine_);
    if (!renderer) return;
    const Screen& screen = Screen::of(engine_);
    const float unit = unitFor(screen.width, screen.height, screen.dpi);
    if (network_.showing()) drawVideo(renderer->overlay(), screen.width, screen.height, unit);
    else drawTestSuite(renderer->overlay(), screen.width, screen.height, unit);
}

void VideoOverlay::drawVideo(OverlayDrawList& out, int width, int height, float unit) {
    const float w = float(width), h = float(height);
    const float t = float(shownFrames_) / 60.0f;
    quad(out, {0, 0}, {w, h}, kShade);
    // The clip fills the screen's shorter side as a portrait card.
    const float cardW = std::min(w, h * 0.62f), cardH = std::min(h, cardW / 0.56f);
    const Vector2 c0{(w - cardW) / 2, (h - cardH) / 2};
    gradientQuad(out, c0, {c0.x + cardW, c0.y + cardH}, kSkyBottom, kSkyTop);

    // The tower seen from a little above: rings are ellipses squashed by kTilt round a shaded
    // column. Every bounce the ball smashes the ring under it and the tower eases up by one ring.
    const float cx = c0.x + cardW / 2, colR = cardW * 0.085f, ringR = cardW * 0.36f, depth = cardH * 0.022f;
    const float spacing = cardH * 0.2f, period = 0.9f, bounceHeight = cardH * 0.13f;
    const int passed = int(t / period);
    const float phase = t / period - float(passed);
    const float contactY = c0.y + cardH * 0.52f;
    const float ballAngle = -1.25f, ballRing = (colR + ringR) / 2;
    const float ringAtContact = contactY - kTilt * ballRing * std::sin(ballAngle);
    auto ringY = [&](int n) { return ringAtContact + (float(passed) + smoothstep(phase) - float(n)) * spacing; };
    constexpr float kSpin = 0.9f;  // radians a second
    const float turn = t * kSpin;
    // The gap and the dark wedge turn with the tower; rings differ by about a quarter turn, and
    // each ring's gap is away from the ball when the ball lands on it (at t = n * period).
    constexpr float kGap = 0.9f, kClear = 0.2f;
    auto gapOf = [&](int n) {
        const float land = turn - float(n) * period * kSpin;
        return land + ballAngle + kClear + std::fmod(float(n) * 1.7f, 2 * kPi - kGap - 2 * kClear);
    };
    auto drawRings = [&](bool front) {
        for (int n = passed + 1; n < passed + 7; ++n) {
            const float y = ringY(n);
            if (y < c0.y - spacing || y > c0.y + cardH) continue;
            const float gapAt = gapOf(n);
            ring(out, {cx, y}, colR, ringR, depth, gapAt, gapAt + kGap, gapAt + 2.6f, front);
        }
    };
    drawRings(false);
    // The column, lit from the left; below the card only.
    const float colTop = c0.y + cardH, colBottom = c0.y;
    const Color edge = scaled(kColumn, 0.62f), lit = kColumn, far = scaled(kColumn, 0.5f);
    const float litX = cx - colR * 0.35f;
    horizontalGradient(out, {cx - colR, colBottom}, {litX, colTop}, edge, lit);
    horizontalGradient(out, {litX, colBottom}, {cx + colR, colTop}, lit, far);
    drawRings(true);

    // Shards of the rings just passed: wedges flying out and falling as they fade.
    for (int n = std::max(0, passed - 1); n <= passed; ++n) {
        const float age = t - float(n) * period;
        if (age < 0 || age > 0.8f) continue;
        const float fade = 1 - age / 0.8f, y = ringAtContact + (float(passed) + smoothstep(phase) - float(n)) * spacing;
        const float gapAt = gapOf(n);
        constexpr int kPieces = 5;
        for (int i = 0; i < kPieces; ++i) {
            const float a0 = gapAt + kGap + float(i) * (2 * kPi - kGap) / kPieces;
            const float a1 = a0 + (2 * kPi - kGap) / kPieces - 0.08f, mid = (a0 + a1) / 2;
            const float fly = ringR * 1.6f * age;
            const Vector2 at{cx + std::cos(mid) * fly, y + kTilt * std::sin(mid) * fly - cardH * 0.9f * age * age};
            wedge(out, at, colR * 1.2f, ringR * (1 - 0.2f * age), a0, a1, depth, faded(i == 1 ? kBadPlatform : kPlatform, fade));
        }
    }

    // The ball: a parabola between two contacts, squashed at them, with a soft shadow on the
    // nearest ring below whose gap is not under it.
    const float lift = 4 * phase * (1 - phase);
    const float squash = std::max(0.0f, 1 - std::min(phase, 1 - phase) / 0.1f);
    const float ballR = cardW * 0.05f, bx = cx + ballRing * std::cos(ballAngle);
    int shadowRing = passed + 1;
    while (shadowRing < passed + 6 && inArc(ballAngle, gapOf(shadowRing), kGap)) ++shadowRing;
    const float shadowY = ringY(shadowRing) + kTilt * ballRing * std::sin(ballAngle);
    const float shadowK = 1 - 0.6f * std::clamp((contactY + lift * bounceHeight - shadowY) / (spacing + bounceHeight), 0.0f, 1.0f);
    ellipse(out, {bx, shadowY}, {ballR * 1.1f * shadowK, ballR * 0.38f * shadowK}, {0.25f, 0.05f, 0.2f, 0.45f * shadowK},
            true);
    const Vector2 radii{ballR * (1 + 0.22f * squash), ballR * (1 - 0.3f * squash)};
    const Vector2 centre{bx, contactY + radii.y + lift * bounceHeight};
    shadedDisc(out, centre, radii, kBall, scaled(kBall, 0.62f));
    ellipse(out, {centre.x - radii.x * 0.35f, centre.y + radii.y * 0.4f}, {radii.x * 0.34f, radii.y * 0.24f},
            {1, 1, 1, 0.85f}, true);

    // Shards fly past the card's edges: the margins are shaded again over them.
    quad(out, {0, 0}, {c0.x, h}, kShade);
    quad(out, {c0.x + cardW, 0}, {w, h}, kShade);
    quad(out, {c0.x, 0}, {c0.x + cardW, c0.y}, kShade);
    quad(out, {c0.x, c0.y + cardH}, {c0.x + cardW, h}, kShade);

    // The seconds left in a round badge with a thin ring of the time left.
    const int framesLeft = network_.framesLeft();
    const int seconds = std::max(0, (framesLeft + 59) / 60);
    const float margin = 16 * unit, badge = 26 * unit;
    const Vector2 bc{margin + badge, h - margin - badge};
    ellipse(out, bc, {badge, badge}, kPanel, false);
    const float total = float(std::max(1, shownFrames_ + framesLeft));
    arc(out, bc, badge - 4 * unit, 2.5f * unit, 0, 2 * kPi, kDim);
    const float left = 2 * kPi * float(framesLeft) / total;
    if (left > 0) arc(out, bc, badge - 4 * unit, 2.5f * unit, kPi / 2 - left, kPi / 2, kWhite);
    writeText(out, std::to_string(seconds), {bc.x - badge, bc.y - badge}, {2 * badge, 2 * badge}, 26 * unit,
              TextAnchor::MiddleCenter, kWhite);

    // The close control: a dark disc with a light rim (it may sit on the dark margin) and a
    // cross of two bars.
    Vector2 min, max;
    closeRect(width, height, unit, min, max);
    const Vector2 cc{(min.x + max.x) / 2, (min.y + max.y) / 2};
    const float cr = (max.x - min.x) / 2;
    ellipse(out, cc, {cr, cr}, kPanel, false);
    arc(out, cc, cr - 1.5f * unit, 1.5f * unit, 0, 2 * kPi, kRim);
    const float arm = cr * 0.36f, half = 1.6f * unit;
    bar(out, {cc.x - arm, cc.y - arm}, {cc.x + arm, cc.y + arm}, half, kWhite);
    bar(out, {cc.x - arm, cc.y + arm}, {cc.x + arm, cc.y - arm}, half, kWhite);
}

void VideoOverlay::writeText(OverlayDrawList& out, const std::string& text, Vector2 boxMin, Vector2 boxSize, float size,
                             TextAnchor align, const Color& color) {
    UiSystem* ui = UiSystem::of(engine_);
    if (text.empty() || !ui) return;
    TextEngine& engine = textEngine(engine_);
    TextSettings settings;
    settings.fontSize = size;
    settings.wrap = false;
    settings.fontSize = engine.fittingFontSize(text, settings, boxSize, size * 0.5f);
    settings.alignment = align;
    const TextLayout laid = engine.layout(text, settings, boxMin, boxSize);
    ui->renderResources().syncGlyphPages(engine_);
    UiDrawCommand glyphs;
    glyphs.texture = UiTexture::Glyphs;
    for (const GlyphQuad& q : laid.quads) {
        glyphs.glyphPage = q.page;
        if (const Texture* page = ui->renderResources().textureFor(engine_, glyphs))
            out.addQuad(page, q.min, q.max, q.uvMin, q.uvMax, color);
    }
}

void VideoOverlay::drawTestSuite(OverlayDrawList& out, int width, int height, float overlayUnit) {
    const TestSuiteTexts& texts = network_.testSuiteTexts();
    const float w = float(width), h = float(height), u = suiteUnit(height, overlayUnit);
    quad(out, {0, 0}, {w, h}, {0.08f, 0.09f, 0.12f, 0.94f});
    float left = 0, right = 0;
    suitePanel(width, u, left, right);

    UiSystem* ui = UiSystem::of(engine_);
    // Text in a box (pixels, origin bottom-left); nothing without the UI's glyph textures.
    // The largest size up to `size` at which the text fits its box on one row.
    auto fit = [&](const std::string& text, Vector2 boxSize, float size) {
        if (text.empty() || !ui) return size;
        TextSettings settings;
        settings.fontSize = size;
        settings.wrap = false;
        return textEngine(engine_).fittingFontSize(text, settings, boxSize, size * 0.5f);
    };
    auto write = [&](const std::string& text, Vector2 boxMin, Vector2 boxSize, float size, TextAnchor align,
                     const Color& color) { writeText(out, text, boxMin, boxSize, size, align, color); };

    float y = h - kSuiteTop * u;
    write(texts.title, {left, y - kSuiteTitle * u}, {right - left, kSuiteTitle * u}, 28 * u, TextAnchor::MiddleCenter,
          kWhite);
    y -= kSuiteTitle * u;

    // One row each: a status light, the name with its identifier below, the state on the right.
    // Every name has one size, and every state, the largest at which the longest fits.
    const float pad = 14 * u, light = 16 * u, rowHeight = (kSuiteRow - 8) * u;
    const float textLeft = left + 2 * pad + light, stateWidth = (right - left) * 0.34f;
    const float nameWidth = right - pad - stateWidth - textLeft;
    float nameSize = 19 * u, stateSize = 16 * u;
    for (const std::string* name : {&texts.network, &texts.firstPartner, &texts.secondPartner, &texts.rewardedVideo})
        nameSize = std::min(nameSize, fit(*name, {nameWidth, rowHeight * 0.58f}, 19 * u));
    for (const std::string* state : {&texts.initialized, &texts.notInitialized, &texts.loaded, &texts.notLoaded})
        stateSize = std::min(stateSize, fit(*state, {stateWidth, rowHeight}, 16 * u));
    auto row = [&](const std::string& name, const std::string& identifier, bool on, const std::string& onText,
                   const std::string& offText) {
        const float top = y, bottom = y - rowHeight;
        quad(out, {left, bottom}, {right, top}, kPanel);
        const float mid = (top + bottom) / 2;
        quad(out, {left + pad, mid - light / 2}, {left + pad + light, mid + light / 2}, on ? kOn : kOff);
        const float nameHeight = identifier.empty() ? rowHeight : rowHeight * 0.58f;
        write(name, {textLeft, top - nameHeight}, {nameWidth, nameHeight}, nameSize,
              identifier.empty() ? TextAnchor::MiddleLeft : TextAnchor::LowerLeft, kWhite);
        write(identifier, {textLeft, bottom}, {nameWidth, rowHeight - nameHeight}, std::min(13 * u, nameSize * 0.8f),
              TextAnchor::MiddleLeft,
              {1, 1, 1, 0.6f});
        write(on ? onText : offText, {right - pad - stateWidth, bottom}, {stateWidth, rowHeight}, stateSize,
              TextAnchor::MiddleRight, on ? kOn : kOff);
        y -= kSuiteRow * u;
    };
    const auto& partners = network_.partners();
    row(texts.network, network_.appId(), network_.initialized(), texts.initialized, texts.notInitialized);
    row(texts.firstPartner, partners[0].adUnitId, partners[0].initialized, texts.initialized, texts.notInitialized);
    row(texts.secondPartner, partners[1].adUnitId, partners[1].initialized, texts.initialized, texts.notInitialized);
    row(texts.rewardedVideo, network_.lastAdUnitId(), network_.isLoaded(), texts.loaded, texts.notLoaded);

    Vector2 min, max;
    testSuiteCloseRect(width, height, overlayUnit, min, max);
    quad(out, min, max, kWhite);
    write(texts.close, min, {max.x - min.x, max.y - min.y}, 20 * u, TextAnchor::MiddleCenter, kShade);
}

}  // namespace engine
