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
const Color kSkyTop{0.36f, 0.18f, 0.62f, 1};
const Color kSkyBottom{0.98f, 0.45f, 0.42f, 1};
const Color kColumn{0.96f, 0.93f, 0.86f, 1};
const Color kPlatformA{0.16f, 0.78f, 0.72f, 1};
const Color kPlatformB{0.99f, 0.78f, 0.22f, 1};
const Color kBall{0.98f, 0.2f, 0.36f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kDim{1, 1, 1, 0.35f};
const Color kPanel{0, 0, 0, 0.55f};
const Color kOn{0.35f, 0.85f, 0.4f, 1};
const Color kOff{0.95f, 0.3f, 0.25f, 1};

void quad(OverlayDrawList& out, Vector2 min, Vector2 max, const Color& color) {
    out.addQuad(nullptr, min, max, {0, 0}, {1, 1}, color);
}

// Seven-segment digit with its bottom-left corner at `at`, `w` wide and `2w` tall.
void digit(OverlayDrawList& out, int d, Vector2 at, float w, const Color& color) {
    // Segments a (top), b, c (right), d (bottom), e, f (left), g (middle).
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float t = w * 0.2f, h = 2 * w;
    const unsigned bits = kSegments[std::clamp(d, 0, 9)];
    auto seg = [&](int bit, Vector2 min, Vector2 max) {
        if (bits & (1u << bit)) quad(out, {at.x + min.x, at.y + min.y}, {at.x + max.x, at.y + max.y}, color);
    };
    seg(0, {0, h - t}, {w, h});
    seg(1, {w - t, h / 2}, {w, h});
    seg(2, {w - t, 0}, {w, h / 2});
    seg(3, {0, 0}, {w, t});
    seg(4, {0, 0}, {t, h / 2});
    seg(5, {0, h / 2}, {t, h});
    seg(6, {0, h / 2 - t / 2}, {w, h / 2 + t / 2});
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

void VideoOverlay::drawVideo(OverlayDrawList& out, int width, int height, float unit) const {
    const float w = float(width), h = float(height);
    const float t = float(shownFrames_) / 60.0f;
    quad(out, {0, 0}, {w, h}, kShade);
    // The clip fills the screen's shorter side as a portrait card.
    const float cardW = std::min(w, h * 0.62f), cardH = std::min(h, cardW / 0.56f);
    const Vector2 c0{(w - cardW) / 2, (h - cardH) / 2};
    const int bands = 24;
    for (int i = 0; i < bands; ++i) {
        const float k = float(i) / float(bands - 1);
        const Color col{kSkyBottom.r + (kSkyTop.r - kSkyBottom.r) * k, kSkyBottom.g + (kSkyTop.g - kSkyBottom.g) * k,
                        kSkyBottom.b + (kSkyTop.b - kSkyBottom.b) * k, 1};
        quad(out, {c0.x, c0.y + cardH * float(i) / bands}, {c0.x + cardW, c0.y + cardH * float(i + 1) / bands}, col);
    }
    // The tower: a column with platforms rising past the camera as the ball falls.
    const float cx = c0.x + cardW / 2, colW = cardW * 0.12f;
    quad(out, {cx - colW / 2, c0.y}, {cx + colW / 2, c0.y + cardH}, kColumn);
    const float spacing = cardH * 0.22f, scroll = std::fmod(t * cardH * 0.18f, spacing);
    for (int i = -1; i < 6; ++i) {
        const float y = c0.y + float(i) * spacing + scroll;
        if (y < c0.y || y > c0.y + cardH - spacing * 0.12f) continue;
        // A turning platform: its gap slides round as the tower turns.
        const float turn = std::fmod(t * 0.7f + float(i) * 0.37f, 1.0f);
        const float half = cardW * 0.4f, gapAt = cx - half + turn * 2 * half, gap = cardW * 0.14f;
        const Color& col = i % 2 ? kPlatformA : kPlatformB;
        const float thick = spacing * 0.12f;
        quad(out, {cx - half, y}, {std::max(cx - half, gapAt - gap / 2), y + thick}, col);
        quad(out, {std::min(cx + half, gapAt + gap / 2), y}, {cx + half, y + thick}, col);
    }
    const float bounce = std::abs(std::sin(t * 3.4f));
    const float ball = cardW * 0.09f, by = c0.y + cardH * 0.55f + bounce * cardH * 0.12f, bx = cx + cardW * 0.2f;
    quad(out, {bx - ball / 2, by}, {bx + ball / 2, by + ball}, kBall);
    quad(out, {bx - ball / 2, by - ball * 0.5f * (1 - bounce)}, {bx + ball / 2, by}, {kBall.r, kBall.g, kBall.b, 0.35f});

    // Seconds left and the progress bar.
    const int framesLeft = network_.framesLeft();
    const int seconds = std::max(0, (framesLeft + 59) / 60);
    const float dw = 22 * unit, margin = 16 * unit;
    const std::string text = std::to_string(seconds);
    for (size_t i = 0; i < text.size(); ++i)
        digit(out, text[i] - '0', {margin + float(i) * dw * 1.4f, h - margin - 2 * dw}, dw, kWhite);
    const float total = float(std::max(1, shownFrames_ + framesLeft));
    quad(out, {0, 0}, {w, 6 * unit}, kDim);
    quad(out, {0, 0}, {w * float(shownFrames_) / total, 6 * unit}, kWhite);

    // The close control: a disc-like square with a cross of small steps.
    Vector2 min, max;
    closeRect(width, height, unit, min, max);
    quad(out, min, max, kPanel);
    const int steps = 9;
    const float size = max.x - min.x, inset = size * 0.25f, cell = (size - 2 * inset) / float(steps);
    for (int i = 0; i < steps; ++i) {
        const float x = min.x + inset + float(i) * cell;
        quad(out, {x, min.y + inset + float(i) * cell}, {x + cell * 1.4f, min.y + inset + float(i + 1) * cell}, kWhite);
        quad(out, {x, max.y - inset - float(i + 1) * cell}, {x + cell * 1.4f, max.y - inset - float(i) * cell}, kWhite);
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
                     const Color& color) {
        if (text.empty() || !ui) return;
        TextSettings settings;
        settings.fontSize = fit(text, boxSize, size);
        settings.alignment = align;
        settings.wrap = false;
        TextEngine& engine = textEngine(engine_);
        const TextLayout laid = engine.layout(text, settings, boxMin, boxSize);
        ui->renderResources().syncGlyphPages(engine_);
        UiDrawCommand glyphs;
        glyphs.texture = UiTexture::Glyphs;
        for (const GlyphQuad& q : laid.quads) {
            glyphs.glyphPage = q.page;
            if (const Texture* page = ui->renderResources().textureFor(engine_, glyphs))
                out.addQuad(page, q.min, q.max, q.uvMin, q.uvMax, color);
        }
    };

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
