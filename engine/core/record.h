#pragma once
// Plain records as compact JSON: members named like the fields, in declaration order.
// Reading ignores unknown members and leaves missing ones at their default.
//
// A record lists its fields once, in declaration order:
//
//   struct LevelStat {
//       int level = 0;
//       int time_spent = 0;
//       static constexpr auto fields() {
//           return std::make_tuple(engine::field("level", &LevelStat::level),
//                                  engine::field("time_spent", &LevelStat::time_spent));
//       }
//   };
//
// Supported member types: bool, integers, float, double, std::string, enums (as integers),
// std::vector of these, nested records and any type with a JsonCodec specialisation.

#include "engine/core/json_input.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

template <class Owner, class Member>
struct RecordField {
    // A view, not a copy: the text must outlive the field, which string literals do.
    std::string_view name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr RecordField<Owner, Member> field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// Having a static fields() that can be called without arguments is all that makes a type a record;
// no base class or registration is needed.
template <class T>
concept PlainRecord = requires { T::fields(); };

// Collects the first problem met while reading, with its JSON path.
struct JsonReadErrors {
    std::string firstError;
    void report(const std::string& path, const std::string& what) {
        // Keeps the first report, since later ones may only follow from it.
        if (!firstError.empty()) return;
        // Paths built while descending get a "$" root: an empty path becomes "$" and ".level"
        // becomes "$.level". Any other path is used as given.
        std::string where = path.empty() || path[0] == '.' || path[0] == '[' ? "$" + path : path;
        firstError = where + ": " + what;
    }
    bool ok() const { return firstError.empty(); }
};

// A float written as its shortest decimal form (0.1f is "0.1", not 0.10000000149011612).
inline double floatForJson(float value) {
    char buffer[32];
    // Going through text picks the double nearest to the short decimal. Widening the float
    // directly would carry its binary rounding error into the output.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, result.ptr, shortest);
    return shortest;
}

// Left undefined so that an unsupported member type fails to compile instead of being skipped.
template <class T, class Enable = void>
struct JsonCodec;

template <>
struct JsonCodec<bool> {
    static Json write(bool v) { return v; }
    static void read(const Json& j, bool& v, JsonReadErrors& e, const std::string& path) {
        // Integers are accepted as well: 0 is false and anything else is true.
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
        else e.report(path, "expected a boolean");
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json write(T v) { return v; }
    static void read(const Json& j, T& v, JsonReadErrors& e, const std::string& path) {
        // Unsigned must be tested first, because is_number_integer() is also true for unsigned
        // values, and those above the int64_t maximum would not survive the signed read below.
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            // Checks before narrowing, so 300 for a uint8_t is reported rather than wrapped to 44.
            if (u > uint64_t(std::numeric_limits<T>::max())) return e.report(path, "integer out of range");
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0) return e.report(path, "integer out of range");
            } else {
                if (i < int64_t(std::numeric_limits<T>::min())) return e.report(path, "integer out of range");
            }
            if (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<T>::max())) return e.report(path, "integer out of range");
            v = static_cast<T>(i);
        } else if (j.is_number_float()) {
            // A number written with a fraction or exponent is accepted if it is whole: 3.0 reads
            // as 3, while 3.5 is reported.
            double d = j.get<double>();
            if (!(d >= double(std::numeric_limits<T>::min()) && d <= double(std::numeric_limits<T>::max())) ||
                d != double(int64_t(d)))
                return e.report(path, "expected a whole number in range");
            v = static_cast<T>(d);
        } else {
            e.report(path, "expected an integer");
        }
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json write(T v) {
        if constexpr (std::is_same_v<T, float>) return floatForJson(v);
        else return v;
    }
    static void read(const Json& j, T& v, JsonReadErrors& e, const std::string& path) {
        if (j.is_number()) v = j.get<T>();
        else e.report(path, "expected a number");
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static Json write(T v) { return static_cast<Underlying>(v); }
    static void read(const Json& j, T& v, JsonReadErrors& e, const std::string& path) {
        // The number is not compared with the declared enumerators, so code that switches on the
        // value needs to cope with unnamed ones.
        if (j.is_number_integer()) v = static_cast<T>(j.get<Underlying>());
        else e.report(path, "expected an enumeration value");
    }
};

template <>
struct JsonCodec<std::string> {
    static Json write(const std::string& v) { return v; }
    static void read(const Json& j, std::string& v, JsonReadErrors& e, const std::string& path) {
        // Null counts as an empty string here, whereas the number and boolean codecs report it.
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else e.report(path, "expected a string");
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json write(const std::vector<T>& v) {
        Json array = Json::array();
        for (const auto& item : v) array.push_back(JsonCodec<T>::write(item));
        return array;
    }
    static void read(const Json& j, std::vector<T>& v, JsonReadErrors& e, const std::string& path) {
        if (!j.is_array()) {
            e.report(path, "expected an array");
            return;
        }
        // The array replaces the old contents; it is not appended to them.
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element starts from its defaults, and is added even if its read reports an
            // error, so positions keep matching the JSON.
            T item{};
            JsonCodec<T>::read(j[i], item, e, path + "[" + std::to_string(i) + "]");
            v.push_back(std::move(item));
        }
    }
};

template <PlainRecord T>
struct JsonCodec<T> {
    static Json write(const T& record) {
        Json object = Json::object();
        // The fold visits fields from left to right, and ordered_json keeps insertion order;
        // together they give declaration order in the output.
        std::apply([&](const auto&... f) { ((object[std::string(f.name)] = writeMember(record.*(f.member))), ...); },
                   T::fields());
        return object;
    }
    static void read(const Json& j, T& record, JsonReadErrors& e, const std::string& path) {
        if (!j.is_object()) {
            e.report(path, "expected an object");
            return;
        }
        std::apply(
            [&](const auto&... f) {
                ((readMember(j, f.name, record.*(f.member), e, path)), ...);
            },
            T::fields());
    }

private:
    template <class M>
    static Json writeMember(const M& value) { return JsonCodec<M>::write(value); }
    template <class M>
    static void readMember(const Json& j, std::string_view name, M& value, JsonReadErrors& e,
                           const std::string& path) {
        auto it = j.find(std::string(name));
        // Only an absent member keeps its default. A member present as null still goes to its
        // codec, which may report it.
        if (it == j.end()) return;
        JsonCodec<M>::read(*it, value, e, path + "." + std::string(name));
    }
};

// Compact JSON text of a record.
template <class T>
std::string toJson(const T& value) {
    // dump() throws if a string is not valid UTF-8, so the text in records has to be UTF-8.
    return JsonCodec<T>::write(value).dump();
}

// Parses text into a fresh record. Returns false (and leaves `out` untouched) when the text is
// not JSON, is nested deeper than kMaxJsonInputDepth or a member has the wrong type; `error`
// then names the reason or the JSON path.
template <class T>
bool fromJson(std::string_view text, T& out, std::string* error = nullptr) {
    Json j = parseJsonInput<Json>(text, error);
    if (j.is_discarded()) return false;
    T record{};
    JsonReadErrors errors;
    JsonCodec<T>::read(j, record, errors, "");
    if (!errors.ok()) {
        if (error) *error = errors.firstError;
        return false;
    }
    out = std::move(record);
    return true;
}

}  // namespace engine
