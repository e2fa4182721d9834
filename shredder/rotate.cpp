/*
 * Scales the turn by the frame time, so the speed in degrees per second does not depend on the
 * frame rate.
 */
#include "shredder/rotate.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace ShredderGame {

void Rotate::update() {
    transform().rotate({0, speed * engine().time().deltaTime(), 0}, engine::Space::Self);
}

}  // namespace ShredderGame
