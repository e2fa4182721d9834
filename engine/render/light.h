#pragma once
// A directional light (the sun): it shines along its object's forward axis. The renderer uses
// RenderSettings::sun when set, otherwise the brightest enabled light.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/enum_json.h"

namespace engine {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 0 no darkening .. 1 full

    Light() {
        wantsUpdate_ = false;
        wantsFixedUpdate_ = false;
        wantsLateUpdate_ = false;
    }

    void onEnable() override;
    void onDisable() override;
};

template <>
struct EnumNames<LightShadows> {
    static constexpr std::pair<LightShadows, const char*> names[] = {
        {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
};
template <>
struct JsonCodec<LightShadows> : NamedEnumCodec<LightShadows> {};

}  // namespace engine
