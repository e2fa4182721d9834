/*
 * Drops items from the current environment's tray list at a fixed interval, several per burst,
 * taking the entries in turn and placing each copy at random around the drop point.
 */
#include "shredder/sandbox_dropper.h"

#include "engine/core/engine.h"
#include "shredder/breakable.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/rotate.h"

namespace ShredderGame {

void SandboxDropper::update() {
    timer_ -= engine().time().deltaTime();
    if (timer_ > 0) return;
    // The countdown restarts from the full interval, so time past zero is not carried over.
    timer_ = interval;
    for (int i = 0; i < burst; ++i) drop();
}

void SandboxDropper::drop() {
    if (!Environment::instance || Environment::instance->breakables.empty()) return;
    Environment& env = *Environment::instance;
    // Checked for every drop, so a burst stops adding at the limit; zero or less means no limit.
    // Copies are parented to the environment, which is why they are counted.
    if (maxItems > 0 && int(env.gameObject().getComponentsInChildren<Breakable>().size()) >= maxItems) return;
    // The counter advances even when the entry proves unusable, so an empty one costs a single
    // drop and does not block the rotation.
    auto entry = env.breakables[next_++ % env.breakables.size()];
    if (!entry || !entry->itemTemplate) return;
    auto& random = engine().random();
    engine::Vector3 at = dropPoint + engine::Vector3{random.range(-spread, spread), 0, random.range(-spread, spread)};
    auto item = engine().instantiate(entry->itemTemplate->gameObjectRef(), at, random.rotation(), &env.transform());
    if (!item) return;
    // A thrown copy does not spin.
    if (auto spin = item->getComponent<Rotate>()) spin->setEnabled(false);
    ++dropped_;
}

}  // namespace ShredderGame
