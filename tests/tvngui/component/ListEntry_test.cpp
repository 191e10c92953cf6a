// A list's entry animation: items in the frame enter one per delay time
// from the first visible one, the list switched off meanwhile, and the
// listeners told when the last has arrived.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ListSceneSupport.h"

namespace {
namespace list_entry_test {

using dravel::test::lists::ListRecorder;
using dravel::test::lists::ListScene;
using tvn::gui::ListComponentNode;

// The items that have started entering.
std::vector<std::int32_t> startedItems(ListScene& scene)
{
    std::vector<std::int32_t> started;
    for (std::int32_t i = 0; i < scene.list->getItemCount(); ++i) {
        if (scene.item(i).isSlideActive()) {
            started.push_back(i);
        }
    }
    return started;
}

TEST(ListEntry, StaggerFromFirstVisible)
{
    ListScene scene;
    ListRecorder recorder;
    scene.list->addBehavior(&recorder);
    scene.list->createItems(3, 4, 12);
    // Items have no "in_item_start": only a styled show starts the entry.
    EXPECT_EQ(scene.list->getEntryState(), ListComponentNode::kEntryIdle);
    scene.list->noticeShowStyle(1);
    EXPECT_EQ(scene.list->getEntryState(), ListComponentNode::kEntryStarting);
    EXPECT_TRUE(scene.item(0).isHiddenByList());

    // Frames of 0.05 s: the first (state 1) binds the range, then item k
    // starts in frame 1 + 2k.
    constexpr float kDt = 0.05f;
    scene.frame(kDt);
    EXPECT_TRUE(startedItems(scene).empty());
    EXPECT_EQ(scene.list->getFlags() & ListComponentNode::kEntryDisabledFlag, ListComponentNode::kEntryDisabledFlag);
    std::vector<std::int32_t> expected;
    for (std::int32_t k = 0; k < 6; ++k) {
        scene.frame(kDt);
        expected.push_back(k);
        EXPECT_EQ(startedItems(scene), expected) << "item " << k << " starts 0.1 s after the one before";
        EXPECT_FALSE(scene.item(k).isHiddenByList());
        if (k < 5) {
            scene.frame(kDt);
            EXPECT_EQ(startedItems(scene), expected);
        }
    }
    EXPECT_TRUE(scene.item(6).isHiddenByList()) << "only the six items in the frame enter";
    EXPECT_TRUE(recorder.events.empty());

    // The last slide takes 0.2 s; then one frame finishes.
    for (int i = 0; i < 4 && recorder.events.empty(); ++i) {
        scene.frame(kDt);
    }
    EXPECT_TRUE(scene.item(5).isSlideDone());
    EXPECT_TRUE(recorder.events.empty());
    scene.frame(kDt);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"entry-finished"}));
    EXPECT_EQ(scene.list->getEntryState(), ListComponentNode::kEntryIdle);
    EXPECT_EQ(scene.list->getFlags() & ListComponentNode::kEntryDisabledFlag, 0);
    EXPECT_FALSE(scene.item(6).isHiddenByList());
}

TEST(ListEntry, AnimationInputKeepsListEnabled)
{
    ListScene scene;
    scene.manager->setAnimationInputEnabled(true);
    scene.list->createItems(3, 1, 3);
    scene.list->noticeShowStyle(1);
    scene.frame(0.05f);
    EXPECT_EQ(scene.list->getEntryState(), ListComponentNode::kEntryRunning);
    EXPECT_EQ(scene.list->getFlags() & ListComponentNode::kEntryDisabledFlag, 0);
}

TEST(ListEntry, ShowWithoutStyleStartsNothing)
{
    ListScene scene;
    scene.list->createItems(3, 1, 3);
    scene.list->noticeShowStyle(ListComponentNode::kNoShowStyle);
    EXPECT_EQ(scene.list->getEntryState(), ListComponentNode::kEntryIdle);
    EXPECT_FALSE(scene.item(0).isHiddenByList());
}

} // namespace list_entry_test
} // namespace
