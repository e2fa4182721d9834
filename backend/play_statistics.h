#pragma once
// The play-statistics record's life between submissions: a fresh record, and what is left of
// the record once a submission of an earlier copy of it has been accepted.

#include "backend/api_models.h"

#include <string>

namespace engine {
class Engine;
}

namespace ShredderGame {

// A new record: the running version, the "GameId" preference (empty when absent), no entries.
ApiModels::Stats newStats(engine::Engine& engine);

// The record that follows an accepted submission of `sent`, a copy of `current` taken when the
// request went out: it carries `gameId` and only what was added to `current` since (levels left
// and throws counted while the request was under way), so nothing is lost and nothing is sent
// twice.
ApiModels::Stats statsAfterAcceptance(engine::Engine& engine, const ApiModels::Stats& current,
                                      const ApiModels::Stats& sent, std::string gameId);

}  // namespace ShredderGame
