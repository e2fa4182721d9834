/*
 * Finds the popup dialog, keeps a reference to it and shows it with two buttons, one for each
 * outcome of the simulated ad.
 */
#include "menu/fake_callback.h"

#include "engine/core/engine.h"

namespace ShredderGame {

engine::Ref<Popup> FakeCallback::popup(engine::Engine& engine) {
    if (!_popup) _popup = engine.findObjectOfType<Popup>();
    return _popup;
}

void FakeCallback::WatchAd(engine::Engine& engine, Popup::Action adWatched, Popup::Action adSkipped) {
    auto dialog = popup(engine);
    // Without a dialog neither action is run.
    if (!dialog) return;
    dialog->ShowPopup("Fake ad watch", "Select which scenario you want to test", "Watched ad", "Skipped ad",
                      std::move(adWatched), std::move(adSkipped), nullptr);
}

}  // namespace ShredderGame
