// The registry of start-up and shut-down pairs: first to last both ways, at
// every runtime life, and a full registry that drops what does not fit.
#include "dravel/flcore/fl_ctor_dtor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"

namespace dravel::flcore {
namespace {

std::vector<std::string>& ctorDtorCalls()
{
    static std::vector<std::string> recorded;
    return recorded;
}

struct OrderTag;
using OrderRegistry = basic_fl_ctor_dtor<OrderTag>;

// Registered while the static objects are initialised, as the runtime's own
// pairs are.
const OrderRegistry::registration registeredFirst([] { ctorDtorCalls().push_back("c1"); },
                                                  [] { ctorDtorCalls().push_back("d1"); });
const OrderRegistry::registration registeredSecond(nullptr, [] { ctorDtorCalls().push_back("d2"); });
const OrderRegistry::registration registeredThird([] { ctorDtorCalls().push_back("c3"); }, nullptr);

TEST(FlCtorDtor, RunsFirstToLastEveryLife)
{
    ctorDtorCalls().clear();
    ASSERT_EQ(OrderRegistry::size(), 3u);
    for (int life = 0; life < 2; ++life) {
        OrderRegistry::runConstructors();
        OrderRegistry::runDestructors();
    }
    EXPECT_EQ(ctorDtorCalls(), (std::vector<std::string>{"c1", "c3", "d1", "d2", "c1", "c3", "d1", "d2"}));
}

int fullRegistryRuns = 0;
bool droppedPairRan = false;

TEST(FlCtorDtor, FullRegistryDropsPair)
{
    struct FullTag;
    using Full = basic_fl_ctor_dtor<FullTag>;
    test::CapturingSink log;
    fullRegistryRuns = 0;
    // Filled once a process: a repeated run finds it full already.
    while (Full::size() < Full::CTOR_DTOR_LIST_MAX) Full::add([] { ++fullRegistryRuns; }, nullptr);
    EXPECT_FALSE(log.contains("assertion failed"));

    Full::add([] { droppedPairRan = true; }, [] { droppedPairRan = true; });
    EXPECT_TRUE(log.contains("sCtorDtorListEnd < sCtorDtorListBegin + CTOR_DTOR_LIST_MAX <dravel assertion failed>"));
    EXPECT_EQ(Full::size(), Full::CTOR_DTOR_LIST_MAX);

    Full::runConstructors();
    Full::runDestructors();
    EXPECT_EQ(fullRegistryRuns, 1024);
    EXPECT_FALSE(droppedPairRan);
}

} // namespace
} // namespace dravel::flcore
