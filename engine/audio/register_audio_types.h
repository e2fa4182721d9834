#pragma once
// Registers AudioSource and the AudioClip loader (clips by content path).

namespace engine {
class TypeRegistry;
void registerAudioTypes(TypeRegistry& registry);
}  // namespace engine
