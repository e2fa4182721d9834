/*
 * Plain data records that describe themselves: each has a static fields() pairing JSON names with
 * member pointers, from which the record code can work without an object. Records nest by using
 * another record, or a vector of them, as a member. A new member also needs its entry in fields(),
 * or it stays out of the JSON.
 */
#pragma once
// The back end's JSON records, shared by the game's client and the back-end service. Members are
// written in declaration order as compact JSON (engine/core/record.h).

#include "engine/core/record.h"

#include <string>
#include <tuple>
#include <vector>

namespace ShredderGame::ApiModels {

struct DeviceHeader {
    std::string device_id;
    static constexpr auto fields() { return std::make_tuple(engine::field("device_id", &DeviceHeader::device_id)); }
};

struct DeviceBody {
    std::string device_name;
    static constexpr auto fields() { return std::make_tuple(engine::field("device_name", &DeviceBody::device_name)); }
};

struct FeedbackBody {
    std::string rating;
    std::string msg;
    std::string app_version;
    static constexpr auto fields() {
        return std::make_tuple(engine::field("rating", &FeedbackBody::rating), engine::field("msg", &FeedbackBody::msg),
                               engine::field("app_version", &FeedbackBody::app_version));
    }
};

// The play statistics that ShredderApiClient holds. Both lists start empty and carry the level in
// each entry, so an entry's position says nothing about its level.
struct Stats {
    // Level 3 with a time of 40 becomes {"level":3,"time_spent":40}.
    struct LevelStat {
        int level = 0;
        int time_spent = 0;
        static constexpr auto fields() {
            return std::make_tuple(engine::field("level", &LevelStat::level),
                                   engine::field("time_spent", &LevelStat::time_spent));
        }
    };

    // One count per level and object code. Nothing here prevents two entries with the same pair;
    // whoever fills the list has to merge them.
    struct ObjectStat {
        int level = 0;
        std::string object_code;
        int count = 0;
        static constexpr auto fields() {
            return std::make_tuple(engine::field("level", &ObjectStat::level),
                                   engine::field("object_code", &ObjectStat::object_code),
                                   engine::field("count", &ObjectStat::count));
        }
    };

    // A record of its own so that the identifier sits inside an object under "data" in the
    // response.
    struct GameId {
        std::string game_id;
        static constexpr auto fields() { return std::make_tuple(engine::field("game_id", &GameId::game_id)); }
    };

    // Nested shape, for example {"status":1,"data":{"game_id":"g7"}}. With the defaults, status is
    // 0 and the identifier empty.
    struct StatResponse {
        int status = 0;
        GameId data;
        static constexpr auto fields() {
            return std::make_tuple(engine::field("status", &StatResponse::status),
                                   engine::field("data", &StatResponse::data));
        }
    };

    // Declared by the model; no request sends it.
    struct Body {
        std::string game_id;
        // A string here, while Stats has a list of records under the same key; the two shapes are
        // not interchangeable.
        std::string level_stat;
        std::string app_version;
        static constexpr auto fields() {
            return std::make_tuple(engine::field("game_id", &Body::game_id),
                                   engine::field("level_stat", &Body::level_stat),
                                   engine::field("app_version", &Body::app_version));
        }
    };

    std::string app_version;
    std::string game_id;
    std::vector<LevelStat> level_stat;
    std::vector<ObjectStat> object_stat;
    static constexpr auto fields() {
        return std::make_tuple(engine::field("app_version", &Stats::app_version),
                               engine::field("game_id", &Stats::game_id),
                               engine::field("level_stat", &Stats::level_stat),
                               engine::field("object_stat", &Stats::object_stat));
    }
};

// Declared by the model; no request sends them.
struct ObjectElement {
    std::string name;
    std::string code;
    int level = 0;
    static constexpr auto fields() {
        return std::make_tuple(engine::field("name", &ObjectElement::name), engine::field("code", &ObjectElement::code),
                               engine::field("level", &ObjectElement::level));
    }
};

struct ObjectDb {
    // Wraps the list in an object under "objects" instead of a bare array: one element gives
    // {"objects":[{"name":"Box","code":"b1","level":2}]}.
    std::vector<ObjectElement> objects;
    static constexpr auto fields() { return std::make_tuple(engine::field("objects", &ObjectDb::objects)); }
};

}  // namespace ShredderGame::ApiModels
