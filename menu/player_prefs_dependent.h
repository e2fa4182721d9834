#pragma once
// Tests one preference entry once, when it starts, and fires onValid or onInvalid, so a scene
// can react to stored state without code. Exactly one notification fires for `Exist`, for any
// numeric test and for `Equal` on text; `GreaterThan` and `LessThan` on text fire nothing.
// Numbers (integers too) are compared as 32-bit floats. A `value` that is no number ends a
// numeric test after the existence step, with a log line.

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <string>

namespace ShredderGame {

class PlayerPrefsDependent : public engine::Component {
public:
    enum class ValueType : int32_t { Int = 0, Float = 1, String = 2 };
    enum class Condition : int32_t { Exist = 0, Equal = 1, GreaterThan = 2, LessThan = 3 };

    ValueType valueType = ValueType::Int;
    Condition condition = Condition::Exist;
    std::string key;
    std::string value;
    engine::Event<> onValid;
    engine::Event<> onInvalid;

    PlayerPrefsDependent() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void start() override { TestChanges(); }

private:
    void TestChanges();
    void HandleGeneric();
    void HandleInt(int prefValue, int testValue);
    void HandleFloat(float prefValue, float testValue);
    void HandleString(const std::string& prefValue, const std::string& testValue);
    void fire(bool valid);
};

}  // namespace ShredderGame
