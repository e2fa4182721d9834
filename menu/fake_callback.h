#pragma once
// A debug stand-in for a rewarded video: the popup dialog lets the tester pick the outcome
// (watched or skipped). No part of the game calls it.

#include "engine/core/ref.h"
#include "menu/popup.h"

namespace engine {
class Engine;
}

namespace ShredderGame {

struct FakeCallback {
    // The cached dialog while it exists, else the first active dialog of the loaded scenes.
    static engine::Ref<Popup> popup(engine::Engine& engine);
    static void WatchAd(engine::Engine& engine, Popup::Action adWatched, Popup::Action adSkipped);

private:
    static inline engine::Ref<Popup> _popup;
};

}  // namespace ShredderGame
