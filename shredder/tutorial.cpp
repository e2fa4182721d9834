#include "shredder/tutorial.h"

namespace ShredderGame {

void Tutorial::DragObject() { state = State::Drag; }

void Tutorial::TapShredder() { state = State::Tap; }

}  // namespace ShredderGame
