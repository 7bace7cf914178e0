// The test main of every test program: each test case runs between fresh
// ZARN_HOME and ZARN_RUNTIME folders that are removed when it ends.

#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {
namespace {

std::unique_ptr<TempPlaces> g_current;

class PlacesListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_current = std::make_unique<TempPlaces>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { g_current.reset(); }
};

} // namespace

const TempPlaces& CurrentPlaces()
{
    return *g_current;
}

} // namespace testing_support

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::PlacesListener);
    return RUN_ALL_TESTS();
}
