#pragma once
// Sound output on OpenAL Soft: one buffer per clip (shared by every voice that plays it) and a
// pool of sources; when all sources are busy the oldest voice is taken over. All voices are
// non-positional (relative to the listener at the origin).

#include "engine/audio/audio_backend.h"

#include <memory>
#include <string>

namespace engine {

// Opens the default device; null (and `error`) when there is none.
std::unique_ptr<AudioBackend> createOpenAlAudioBackend(std::string& error);

}  // namespace engine
