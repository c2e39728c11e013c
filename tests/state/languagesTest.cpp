// A sentence comes out in the saved language, chosen by exact comparison in a fixed order, with
// Portuguese for everything else, no code at all included, and never another language in its place.

#include "StateTestSupport.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/languages.h"

#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hunt {
namespace {

const languages kHello{"Hello", "こんにちは", "Hallo", "Bonjour", "Привет", "Olá", "Hola"};

struct CodeCase {
    std::optional<std::string> saved;  // nullopt: never saved
    std::string expected;
};

class CurSentenceTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CurSentenceTest, PicksTheFieldOfTheSavedCode) {
    testing::TestEngine t(testing::withStores());
    if (GetParam().saved) saveStore().saveString(keys::language, *GetParam().saved);
    EXPECT_EQ(kHello.curSentence(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryCodeAndOddOnes, CurSentenceTest,
                         ::testing::Values(CodeCase{"english", "Hello"}, CodeCase{"japanese", "こんにちは"},
                                           CodeCase{"german", "Hallo"}, CodeCase{"french", "Bonjour"},
                                           CodeCase{"russian", "Привет"}, CodeCase{"spanish", "Hola"},
                                           CodeCase{"portuguese", "Olá"},
                                           // Everything below falls through to Portuguese.
                                           CodeCase{std::nullopt, "Olá"}, CodeCase{"English", "Olá"},
                                           CodeCase{"GERMAN", "Olá"}, CodeCase{" english", "Olá"},
                                           CodeCase{"", "Olá"}, CodeCase{"klingon", "Olá"},
                                           CodeCase{"en", "Olá"}));

TEST(CurSentence, AnEmptyFieldIsShownEmptyWithoutFallingBack) {
    testing::TestEngine t(testing::withStores());
    languages onlyEnglish;
    onlyEnglish.english = "Only in English";
    saveStore().saveString(keys::language, "german");
    EXPECT_EQ(onlyEnglish.curSentence(), "");
    saveStore().saveString(keys::language, "english");
    EXPECT_EQ(onlyEnglish.curSentence(), "Only in English");
    // With nothing saved Portuguese is asked for, and it is empty too.
    saveStore().deleteAll();
    EXPECT_EQ(onlyEnglish.curSentence(), "");
}

TEST(CurSentence, ReadsTheSavedLanguageAnewOnEachCall) {
    testing::TestEngine t(testing::withStores());
    saveStore().saveString(keys::language, "french");
    EXPECT_EQ(kHello.curSentence(), "Bonjour");
    saveStore().saveString(keys::language, "russian");
    EXPECT_EQ(kHello.curSentence(), "Привет");
}

TEST(CurSentence, ALanguageSavedUnderAnotherTypeReadsAsNoLanguage) {
    testing::TestEngine t(testing::withStores());
    saveStore().saveInt(keys::language, 0);
    EXPECT_EQ(kHello.curSentence(), "Olá");
}

}  // namespace
}  // namespace hunt
