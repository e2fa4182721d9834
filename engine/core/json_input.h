#pragma once
// JSON that comes from outside the build (stored preferences, downloaded answers, caches,
// configuration files): parsed only when it is well-formed and nested no deeper than a limit,
// so hostile text cannot exhaust the stack of any code that walks the value afterwards.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonInputDepth = 64;

namespace detail {

// Accepts everything but an object or array opened deeper than the limit, which ends the scan.
template <class J>
struct JsonDepthCheck : nlohmann::json_sax<J> {
    using Base = nlohmann::json_sax<J>;
    int maxDepth;
    int depth = 0;
    bool tooDeep = false;

    explicit JsonDepthCheck(int limit) : maxDepth(limit) {}
    bool open() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(typename Base::number_integer_t) override { return true; }
    bool number_unsigned(typename Base::number_unsigned_t) override { return true; }
    bool number_float(typename Base::number_float_t, const typename Base::string_t&) override { return true; }
    bool string(typename Base::string_t&) override { return true; }
    bool binary(typename Base::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(typename Base::string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace detail

// The parsed value, or a discarded one with `error` set ("not valid JSON", "nested deeper
// than 64 levels").
template <class J = nlohmann::ordered_json>
J parseJsonInput(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonInputDepth) {
    detail::JsonDepthCheck<J> check(maxDepth);
    if (!J::sax_parse(text.begin(), text.end(), &check)) {
        if (error)
            *error = check.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not valid JSON";
        return J(J::value_t::discarded);
    }
    return J::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace engine
