// The node factory is process-wide; the GUI suites release it once at the
// end, as the GUI system does at shutdown, so the leak check sees no block.
#include <gtest/gtest.h>

#include "tvn/gui/GuiNodeFactory.h"

namespace {

class NodeFactoryEnvironment : public testing::Environment {
public:
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new NodeFactoryEnvironment);

} // namespace
