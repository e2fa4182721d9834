/*
 * Gives default-constructed Objects increasing ids from one shared counter.
 */
#include "engine/core/ref.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so objects constructed on different threads get distinct ids.
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

}  // namespace engine
