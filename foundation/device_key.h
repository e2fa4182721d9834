#pragma once
// The device key of stored progress and back-end requests: VelmoraAES::GenerateKey over the
// identifier of the device the engine runs on (its engine::DeviceInfo service).

#include "foundation/velmora_aes.h"

namespace engine {
class Engine;
}

namespace ShredderGame {

// Fails when the engine has no device facts or the identifier is too short for a key.
CipherResult DeviceKey(const engine::Engine& engine);

}  // namespace ShredderGame
