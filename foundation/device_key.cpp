/*
 * Derives the cipher key from the engine's device identifier, failing with NoIdentifier when no
 * DeviceInfo service is registered and otherwise returning GenerateKey's result unchanged.
 */
#include "foundation/device_key.h"

#include "engine/core/engine.h"
#include "engine/platform/device_info.h"

namespace ShredderGame {

CipherResult DeviceKey(const engine::Engine& engine) {
    const auto* device = engine.service<engine::DeviceInfo>();
    if (!device) return CipherResult::fail(CipherResult::Failure::NoIdentifier, "no device facts");
    return VelmoraAES::GenerateKey(device->uniqueIdentifier());
}

}  // namespace ShredderGame
