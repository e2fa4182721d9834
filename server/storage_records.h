#pragma once
// What the service stores and what the dashboard reads back.

#include "backend/api_models.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct DeviceRegistration {
    std::string deviceId;
    std::string platform;
    std::string deviceName;
    int64_t receivedAt = 0;  // Unix seconds
};

struct FeedbackEntry {
    std::string deviceId;
    std::string platform;
    int rating = 0;
    std::string message;
    std::string appVersion;
    int64_t receivedAt = 0;
};

struct StatsSubmission {
    std::string deviceId;
    std::string platform;
    std::string appVersion;
    std::string submittedGameId;  // what the client sent ("" before it had one)
    std::string newGameId;        // given to the device if it has none yet
    std::vector<ShredderGame::ApiModels::Stats::LevelStat> levels;
    std::vector<ShredderGame::ApiModels::Stats::ObjectStat> objects;
    int64_t receivedAt = 0;
    std::string receivedDay;  // "YYYY-MM-DD", UTC
};

struct StoredCounts {
    int64_t devices = 0;
    int64_t feedback = 0;
    int64_t submissions = 0;
    int64_t levelRows = 0;
    int64_t objectRows = 0;
    int64_t gameIds = 0;
};

struct DashboardSummary {
    struct Day {
        std::string day;
        int64_t players = 0;   // devices that sent statistics that day
        int64_t sessions = 0;  // statistics submissions that day
    };
    struct LevelTime {
        int level = 0;
        int64_t seconds = 0;
        int64_t visits = 0;
    };
    struct ThrownObject {
        int level = 0;
        std::string objectCode;
        int64_t count = 0;
    };
    struct RatingCount {
        int rating = 0;
        int64_t count = 0;
    };
    struct Feedback {
        int64_t receivedAt = 0;
        int rating = 0;
        std::string message;
        std::string appVersion;
        std::string platform;
    };
    std::vector<Day> days;
    std::vector<LevelTime> levels;
    std::vector<ThrownObject> topObjects;  // the most thrown per level, level by level
    std::vector<RatingCount> ratings;
    std::vector<Feedback> latestFeedback;  // newest first
    int64_t devices = 0;
};

}  // namespace server
