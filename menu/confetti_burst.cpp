/*
 * Clones the template into moving pieces, each with a random launch velocity, spin and starting
 * angle, and hands them to a coroutine that moves them once a frame and destroys them at the end.
 * Each burst owns its own piece list, so overlapping bursts share only `live_`, which Burst()
 * raises and run() lowers by the same number.
 */
#include "menu/confetti_burst.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

#include <cmath>

namespace ShredderGame {

std::vector<engine::Ref<engine::SceneObject>> ConfettiBurst::Burst() {
    std::vector<engine::Ref<engine::SceneObject>> made;
    if (!pieceTemplate) return made;
    auto* parent = pieceTemplate->parent();
    auto templateRect = pieceTemplate->getComponent<engine::RectTransform>();
    const engine::Vector2 from = templateRect ? templateRect->anchoredPosition : engine::Vector2{0, 0};
    auto& random = engine().random();
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) {
        auto piece = engine().instantiate(pieceTemplate, parent ? &parent->transform() : nullptr);
        if (!piece) continue;
        piece->setActive(true);
        auto rect = piece->getComponent<engine::RectTransform>();
        if (!rect) continue;
        rect->anchoredPosition = from;
        if (!colors.empty())
            if (auto graphic = piece->getComponent<engine::Graphic>())
                graphic->color = colors[size_t(random.range(0, int(colors.size())))];
        // Mostly upwards, fanned out to both sides.
        const float angle = random.range(-1.1f, 1.1f);
        // The angle is measured from straight up, in radians, so sine gives x and cosine gives y.
        // At the limit of 1.1 that is 0.89v sideways and still 0.45v upwards.
        const float v = speed * random.range(0.55f, 1.0f);
        pieces.push_back({rect, {v * std::sin(angle), v * std::cos(angle)}, random.range(-720.0f, 720.0f),
                          random.range(0.0f, 360.0f)});
        made.push_back(piece);
    }
    // The size must be read before the next line moves the vector away.
    live_ += int(pieces.size());
    startSequence(run(std::move(pieces)));
    return made;
}

engine::Sequence ConfettiBurst::run(std::vector<Piece> pieces) {
    for (float t = 0; t < lifetime; t += engine().time().deltaTime()) {
        const float dt = engine().time().deltaTime();
        // Stays at 1 for the first two thirds of the lifetime, then falls linearly: at 1.2 s of
        // 1.6 s it is 3 * 0.25 = 0.75.
        const float fade = std::min(1.0f, 3 * (1 - t / lifetime));
        for (auto& p : pieces) {
            // A piece may have been destroyed by other code since the last frame.
            if (!p.rect) continue;
            // Air drag lets the pieces drift down instead of dropping like stones.
            p.velocity = p.velocity * std::pow(0.25f, dt);
            // Gravity is applied after the drag, scaled by the frame time.
            p.velocity.y -= gravity * dt;
            p.rect->anchoredPosition = p.rect->anchoredPosition + p.velocity * dt;
            p.angle += p.spin * dt;
            // Tumbling: the piece turns in the plane and flips on its long axis.
            const float flip = std::abs(std::cos(p.angle * 0.0349f));
            // The angle is in degrees; the flip factor above turns it into radians at double rate,
            // so the width is full at 0 and 90 degrees and narrowest, 0.35, at 45.
            p.rect->transform().setLocalRotation(engine::Quaternion::euler(0, 0, p.angle));
            p.rect->transform().setLocalScale({0.35f + 0.65f * flip, 1, 1});
            if (auto graphic = p.rect->getComponent<engine::Graphic>()) graphic->color.a = fade;
        }
        co_await engine::nextFrame();
    }
    for (auto& p : pieces)
        if (p.rect) engine::destroy(p.rect->gameObjectRef());
    // The list keeps its length even when pieces vanished early, so this matches what Burst()
    // added.
    live_ -= int(pieces.size());
}

}  // namespace ShredderGame
