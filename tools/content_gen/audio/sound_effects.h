#pragma once
// The game's sound effects, each from a random stream so that variants differ.

#include "tools/content_gen/audio/synth.h"

#include <string>

namespace content {

Sound breakGlass(RandomStream& random);    // crack, then a shower of high tinkles
Sound breakMetal(RandomStream& random);    // clang of inharmonic plate modes, crumpling aftershocks
Sound breakWood(RandomStream& random);     // sharp crack, short hollow body, splinters
Sound breakPlastic(RandomStream& random);  // snap with a hollow tock, crunchy crackles, a clack
Sound knock(RandomStream& random);         // thud of an object bumping the machine
Sound trayClick(RandomStream& random);     // short soft tick
Sound coinChime(RandomStream& random);     // two bright bell strikes of coins landing in the counter
Sound spiralBounce(RandomStream& random);  // rubbery pop of the ball landing
Sound platformExplosion(RandomStream& random);  // burst of a platform into debris
Sound winJingle(RandomStream& random);     // rising bright arpeggio and chord
Sound loseJingle(RandomStream& random);    // four falling sad notes, the last one wobbling
Sound machineLoop(RandomStream& random, double seconds);  // motor hum, gear whine, grinding; loops seamlessly
Sound videoJingle(RandomStream& random, double seconds);  // bright bell melody over bass and hats; loops seamlessly

// The effect named `kind` ("breakGlass", ..., "machineLoop", "videoJingle"); false when unknown.
bool makeEffect(const std::string& kind, RandomStream& random, double seconds, Sound& out);
// True for the effects made to play in a loop.
bool isLoopEffect(const std::string& kind);

}  // namespace content
