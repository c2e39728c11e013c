// Game code reaches the stores the program placed; forgetting to place one is caught.

#include "StateTestSupport.h"
#include "state/Stores.h"

#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

namespace hunt {
namespace {

TEST(Stores, AreTheEnginesServices) {
    testing::TestEngine t(testing::withStores());
    EXPECT_EQ(&saveStore(), t.engine().findService<SaveStore>());
    EXPECT_EQ(&prefStore(), t.engine().findService<PrefStore>());
    EXPECT_TRUE(saveStore().configured());
}

TEST(Stores, AMissingStoreIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::TestEngine t;
    EXPECT_DEBUG_DEATH(saveStore(), "emplaceService<SaveStore>");
    EXPECT_DEBUG_DEATH(prefStore(), "emplaceService<PrefStore>");
}

}  // namespace
}  // namespace hunt
