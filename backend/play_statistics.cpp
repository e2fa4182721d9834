/*
 * Works out what is still to be sent once the back end has accepted a copy of the record. A fresh
 * record supplies the version, the answered game id replaces its own, and the sent copy is
 * subtracted from the current record. The subtraction goes by position, so it is made only while
 * the current lists still look like grown versions of the sent ones.
 */
#include "backend/play_statistics.h"

#include "engine/core/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"

namespace ShredderGame {

namespace {

// True when `current` is `sent` with entries appended and counts raised, as play makes it.
bool grewFrom(const ApiModels::Stats& current, const ApiModels::Stats& sent) {
    // A shorter list cannot have grown from the sent one; this also keeps the indexing below in
    // bounds. Level entries are compared by number only.
    if (current.level_stat.size() < sent.level_stat.size() || current.object_stat.size() < sent.object_stat.size())
        return false;
    for (size_t i = 0; i < sent.object_stat.size(); ++i) {
        const auto& now = current.object_stat[i];
        const auto& then = sent.object_stat[i];
        if (now.object_code != then.object_code || now.level != then.level || now.count < then.count) return false;
    }
    return true;
}

std::string runningVersion(engine::Engine& engine) {
    if (auto* device = engine.service<engine::DeviceInfo>()) return device->applicationVersion();
    return engine::applicationVersionOfBuild();
}

}  // namespace

ApiModels::Stats newStats(engine::Engine& engine) {
    ApiModels::Stats stats;
    stats.app_version = runningVersion(engine);
    if (auto* prefs = engine.service<engine::PreferenceStore>()) stats.game_id = prefs->getString("GameId", "");
    return stats;
}

ApiModels::Stats statsAfterAcceptance(engine::Engine& engine, const ApiModels::Stats& current,
                                      const ApiModels::Stats& sent, std::string gameId) {
    ApiModels::Stats next = newStats(engine);
    next.game_id = std::move(gameId);
    if (!grewFrom(current, sent)) {
        // The record was replaced meanwhile: none of it went out.
        next.level_stat = current.level_stat;
        next.object_stat = current.object_stat;
        return next;
    }
    // Entries beyond the sent length are the new ones: with 3 sent and 5 now, indices 3 and 4
    // carry over.
    for (size_t i = sent.level_stat.size(); i < current.level_stat.size(); ++i)
        next.level_stat.push_back(current.level_stat[i]);
    for (size_t i = 0; i < current.object_stat.size(); ++i) {
        ApiModels::Stats::ObjectStat line = current.object_stat[i];
        // A count of 7 with 4 sent leaves 3; an unchanged line falls to 0 and is left out. Lines
        // appended since keep their full count.
        if (i < sent.object_stat.size()) line.count -= sent.object_stat[i].count;
        if (line.count > 0) next.object_stat.push_back(std::move(line));
    }
    return next;
}

}  // namespace ShredderGame
