// A list as the player uses it: filled and scrolled at once, without a
// relayout in between.
#include <gtest/gtest.h>

#include "ListSceneSupport.h"

namespace list_component_test {

using dravel::test::lists::ListScene;

TEST(ListComponent, FilledListScrollsWithoutRelayout)
{
    ListScene scene;
    // Six rows of 50 in a frame 100 high; three columns of 100 fill its width.
    scene.list->createItems(3, 6, 18);
    scene.list->setScrollPosition(-50.0f, -150.0f);
    float x = 1.0f;
    float y = 1.0f;
    scene.list->getScrollPosition(x, y);
    EXPECT_EQ(y, -150.0f);
    EXPECT_EQ(x, 0.0f) << "the width does not scroll";

    scene.list->setScrollPosition(0.0f, -1000.0f);
    scene.list->getScrollPosition(x, y);
    EXPECT_EQ(y, -200.0f) << "held at the last row";
}

} // namespace list_component_test
