// The node factory is process-wide and made by the GUI system at start-up.
// Every GUI test starts with one (a test that shut a GUI system down has
// released it); the suites release it once at the end, as the GUI system
// does at shutdown, so the leak check sees no block.
#include <gtest/gtest.h>

#include "../../../tvngui/src/node/GuiNodeFactory.h"

namespace {

class NodeFactoryEnvironment : public testing::Environment {
public:
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};

class NodeFactoryEachTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { tvn::gui::GuiNodeFactory::createInstance(); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new NodeFactoryEnvironment);

[[maybe_unused]] const bool eachTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new NodeFactoryEachTest);
    return true;
}();

} // namespace
