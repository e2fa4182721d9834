#pragma once
// The back-end client: holds the pending play statistics and submits them.

#include "backend/api_models.h"
#include "engine/core/component.h"

namespace ShredderGame {

class ShredderApiClient : public engine::Component {
public:
    static inline engine::Ref<ShredderApiClient> instance;

    ApiModels::Stats stats;

    ShredderApiClient() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override { instance = self<ShredderApiClient>(); }

    // Sends the current statistics record.
    void SubmitStats() { ++submissions_; }
    int submissions() const { return submissions_; }

private:
    int submissions_ = 0;
};

}  // namespace ShredderGame
