/*
 * Checks CompileLogFormat, which returns either a CLogFormat or an error string. The "combined"
 * name and a default-constructed CLogFormat must both give the combined parser, and refused
 * formats must yield exact messages. A compiled format also answers which request headers it keeps
 * and whether it needs a client address.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "logformat/LogFormat.h"

namespace {

TEST(LogFormatTest, CombinedIsTheDefaultParser) {
    const auto format = CompileLogFormat("combined");
    ASSERT_TRUE(std::holds_alternative<CLogFormat>(format));
    EXPECT_TRUE(std::get<CLogFormat>(format).IsCombined());
    EXPECT_TRUE(CLogFormat().IsCombined());
}

// Positions count from 1 after the prefix: in "%h %Z" the %Z starts at 4, and in "$remote_addr
// ${status" the "${" starts at 14 because "$remote_addr " is 13 characters. Names are matched case
// by case, so "Combined" is refused.
TEST(LogFormatTest, FormatsThatCannotBeReadNameWhatIsWrong) {
    const struct {
        std::string value, error;
    } cases[] = {
        {"apache:%h %Z", "unknown directive '%Z' at position 4"},
        {"apache:%h %{Referer", "unclosed '%{' at position 4"},
        {"apache:%h %", "unknown directive '%' at position 4"},
        {"apache:%h %{%Q}t", "unknown time conversion '%Q' in '%{%Q}t' at position 4"},
        {"apache:", "the format is empty"},
        {"nginx:", "the format is empty"},
        {R"(apache:%l %u %t "%r")", "the format names no client address (%h, %a or $remote_addr)"},
        {"nginx:$remote_user [$time_local]",
         "the format names no client address (%h, %a or $remote_addr)"},
        {"nginx:$remote_addr ${status", "unknown variable '${status' at position 14"},
        {"nginx:$remote_addr $ x", "unknown variable '$' at position 14"},
        {"apache:%h%u", "'%u' at position 3 follows '%h' with nothing between them to tell where "
                        "one ends"},
        {"Combined",
         "'Combined' is not one of auto, combined, common, vhost_common, vhost_combined, w3c, "
         "or apache:... / nginx:..."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        const auto format = CompileLogFormat(test.value);
        ASSERT_TRUE(std::holds_alternative<std::string>(format));
        EXPECT_EQ(std::get<std::string>(format), test.error);
    }
}

// Only acceptance is checked: conditions, %<s, %{c}a, %% and an escaped tab all compile, but what
// they put into a record is not compared.
TEST(LogFormatTest, StatusConditionsAndModifiersAreRead) {
    for (const std::string value :
         {"apache:%h %!200,304u %400,501{Referer}i %<s %{c}a %%", "apache:%h %{ms}T %>s\\t%b"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(std::holds_alternative<CLogFormat>(CompileLogFormat(value)));
    }
}

// $is_args reaches for the variable after it; at the format's end there is none to read, and
// the format is read (or refused in words), not thrown out of.
TEST(LogFormatTest, IsArgsAtTheEndIsReadNotThrownOut) {
    EXPECT_TRUE(
        std::holds_alternative<CLogFormat>(CompileLogFormat("nginx:$remote_addr $is_args")));
    std::variant<CLogFormat, std::string> result;
    // Preceded by $uri, a final $is_args makes the format refused with a message, unlike the case
    // above where it compiles.
    EXPECT_NO_THROW(result = CompileLogFormat("nginx:$remote_addr $uri$is_args"));
    EXPECT_TRUE(std::holds_alternative<std::string>(result));
}

// Header names compare in one spelling: case and '-' versus '_' do not matter, and
// "$http_x_real_ip" matches HeaderKey("x_real_ip"). Response headers, variables without $http_ and
// Referer, which the record stores itself, are not kept. HasField(HostHeader) must agree with
// KeepHeader in every case.
TEST(LogFormatTest, AHeaderFieldIsKeptByItsNameInAnySpelling) {
    const struct {
        std::string format, key;
        bool kept;
    } cases[] = {
        {R"(apache:%h "%{X-Forwarded-For}i")", HeaderKey("X-Forwarded-For"), true},
        {R"(apache:%h "%{x_forwarded_for}i")", HeaderKey("X-FORWARDED-FOR"), true},
        {R"(nginx:$remote_addr "$http_x_forwarded_for")", HeaderKey("X-Forwarded-For"), true},
        {R"(nginx:$remote_addr "$http_x_real_ip")", HeaderKey("x_real_ip"), true},
        {R"(apache:%h "%{X-Real-IP}i")", HeaderKey("X-Forwarded-For"), false},
        {R"(apache:%h "%{X-Forwarded-For}o")", HeaderKey("X-Forwarded-For"), false},
        {R"(nginx:$remote_addr "$x_forwarded_for")", HeaderKey("X-Forwarded-For"), false},
        // A header the record has a place for stays there.
        {R"(apache:%h "%{Referer}i")", HeaderKey("Referer"), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.format + " " + test.key);
        auto format = std::get<CLogFormat>(CompileLogFormat(test.format));
        EXPECT_EQ(format.KeepHeader(test.key), test.kept);
        EXPECT_EQ(format.HasField(FieldTarget::HostHeader), test.kept);
    }
}

// Passing true lets a format without %h, %a or $remote_addr compile when it keeps a request
// header; without it the same format is refused.
TEST(LogFormatTest, AHostFromAHeaderNeedsNoClientAddress) {
    EXPECT_TRUE(std::holds_alternative<CLogFormat>(
        CompileLogFormat(R"(apache:%t "%{X-Forwarded-For}i")", true)));
    EXPECT_TRUE(std::holds_alternative<std::string>(
        CompileLogFormat(R"(apache:%t "%{X-Forwarded-For}i")")));
}

} // namespace
