/*
 * Holds nothing, a bool, an int, a float, a string or an object reference in one variant. Implicit
 * constructors let callers pass plain arguments, and the as...() readers convert on the way out.
 */
#pragma once
// A small argument value for bound operations and events.

#include "engine/core/ref.h"

#include <string>
#include <variant>

namespace engine {

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(float(v)) {}
    // Without this overload a string literal would convert to bool, as a pointer.
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    template <class T>
    Value(const Ref<T>& v) : v_(Ref<Object>(v)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    Ref<Object> asObject() const;
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

}  // namespace engine
