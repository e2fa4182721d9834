/*
 * Pins down two input rules of the wire format with tables of cases: how percent escapes are
 * decoded, and which JSON values are accepted. An empty optional means failure in the first table
 * but acceptance in the second.
 */
#include "server/wire_format.h"

#include <gtest/gtest.h>

using namespace server;

TEST(WireFormat, PercentDecoding) {
    struct Case { const char* in; std::optional<std::string> out; };
    const Case cases[] = {
        {"ab%2bcd%2fef%3d", "ab+cd/ef="},
        {"%2B%2F%3D", "+/="},       // either case
        {"plain+text", "plain+text"},  // a raw "+" stays a "+"
        {"%20", " "},
        {"%", std::nullopt},
        {"%2", std::nullopt},
        {"%zz", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(percentDecode(c.in), c.out);
    }
}

// The limits are tested on both sides: 2147483647 passes and 2147483648 does not. A number in
// exponent form such as 1e3 is refused for a different reason than one out of range, and nested
// values are checked too.
TEST(WireFormat, NumbersMustBe32BitIntegersAndTextsHaveNoNul) {
    struct Case { const char* json; std::optional<RejectReason> reason; };
    const Case cases[] = {
        {R"({"a":[1,-2147483648,2147483647],"b":{"c":0}})", std::nullopt},
        {R"({"a":2147483648})", RejectReason::InvalidValue},
        {R"({"a":-2147483649})", RejectReason::InvalidValue},
        {R"({"a":[{"b":1e3}]})", RejectReason::NotRecord},
        {R"({"a":18446744073709551615})", RejectReason::InvalidValue},
        {R"({"msg":"a\u0000b"})", RejectReason::InvalidValue},
        {R"({"msg":"a\u0001b"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::optional<Rejection> rejection = checkWireValues(engine::Json::parse(c.json));
        // Reduces the rejection to its reason, so an accepted document compares equal to an empty
        // optional.
        EXPECT_EQ(rejection ? std::optional(rejection->reason) : std::nullopt, c.reason);
    }
}
