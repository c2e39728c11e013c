// Text from outside becomes JSON one way: comments allowed, nesting limited, errors that say where
// and never quote the text.

#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace hunt {
namespace {

TEST(JsonText, ReadsWhatNlohmannReadsKeepingTheOrderAndSkippingComments) {
    const nlohmann::ordered_json v = parseJsonText(R"(// a scene
        {"z": 1, /* inline */ "a": [true, null, -2, 18446744073709551615, 0.5, "é"], "m": {}})");
    EXPECT_EQ(v.dump(), R"({"z":1,"a":[true,null,-2,18446744073709551615,0.5,"é"],"m":{}})");
    EXPECT_EQ(parseJsonText(R"({"k": 1, "k": 2})")["k"], 2) << "the last of a repeated key";
    // The deepest nesting still accepted. Each bracket comes back out of `dump()`, hence twice the
    // depth in characters; one level more is a TooDeep case below.
    EXPECT_EQ(parseJsonText(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')).dump().size(),
              2 * kMaxJsonDepth);
}

TEST(JsonText, ErrorsSayWhereAndWhatWithoutTheText) {
    struct Case {
        std::string text;
        JsonSyntaxError::Kind kind;
        std::size_t line, column;
    };
    using Kind = JsonSyntaxError::Kind;
    // Lines and columns count from 1 and point at the offending character, or just past the end
    // when text is missing: the unclosed object has 23 characters and fails at column 24. In the
    // last case the brackets inside the string don't count, but the outer object uses up a level,
    // so the array that goes too deep is number kMaxJsonDepth, at column 18 + kMaxJsonDepth.
    const Case cases[] = {
        {"{\"password\": \"Hidden-1\",\n \"x\": Hidden-2}", Kind::Syntax, 2, 7},
        {"{\"password\": \"Hidden-1\"", Kind::Syntax, 1, 24},
        {"[1, 2] Hidden", Kind::Syntax, 1, 8},
        {"{\"a\": \"Hidden\xff\"}", Kind::Syntax, 1, 14},
        {"\n\n  [1e400]", Kind::NumberOutOfRange, 3, 4},
        {"[-1e999, \"Hidden\"]", Kind::NumberOutOfRange, 1, 2},
        {std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), Kind::TooDeep, 1,
         kMaxJsonDepth + 1},
        {"{\"s\": \"[[[\", \"v\": " + std::string(100000, '['), Kind::TooDeep, 1, 18 + kMaxJsonDepth},
    };
    for (const Case& c : cases) {
        // Shortened because one case holds 100000 brackets.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::optional<JsonSyntaxError> error;
        EXPECT_FALSE(tryParseJsonText(c.text, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind) << error->what();
        EXPECT_EQ(error->line, c.line) << error->what();
        EXPECT_EQ(error->column, c.column) << error->what();
        // "Hidden" marks content in the inputs, so finding it in a message would mean the text was
        // quoted.
        EXPECT_EQ(std::string(error->what()).find("Hidden"), std::string::npos) << error->what();
        EXPECT_THROW(parseJsonText(c.text), JsonSyntaxError);
    }
}

}  // namespace
}  // namespace hunt
