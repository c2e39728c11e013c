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

TEST(Stores, AMissingStoreStopsTheRunNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::TestEngine t;
    t.engine().removeService<SaveStore>();
    t.engine().removeService<PrefStore>();
    // In every build, not only where asserts are on: a store made on the spot would save nothing.
    EXPECT_DEATH(saveStore(), "no hunt::SaveStore service was placed.*emplaceService<hunt::SaveStore>");
    EXPECT_DEATH(prefStore(), "no hunt::PrefStore service was placed");
    EXPECT_EQ(t.engine().findService<SaveStore>(), nullptr) << "and nothing was placed on the way";
}

}  // namespace
}  // namespace hunt
