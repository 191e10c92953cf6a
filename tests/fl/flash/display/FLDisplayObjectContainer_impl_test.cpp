// The display list: the stage, adding, moving and removing children with
// their events, broadcasts, refused cycles, the root and stage of an
// object, the tree dump, and quiet frames that take no block.
#include "dravel/flcore/FLDisplayObjectContainer_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../FlEventLog.h"
#include "CapturingSink.h"
#include "PeakAllocationProbe.h"
#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLStage_impl.h"
#include "dravel/flcore/fl_trace.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::display::FLDisplayObject_impl;
using fl::flash::display::FLDisplayObjectContainer_impl;
using fl::flash::display::FLStage3D_impl;
using fl::flash::display::FLStage_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// A plain display object, used where a test needs a child that has no children of its own.
fl_shared_ptr<FLDisplayObject_impl> makeLeaf()
{
    return fl_make_shared<FLDisplayObject_impl>();
}

fl_shared_ptr<FLDisplayObjectContainer_impl> makeContainer()
{
    return fl_make_shared<FLDisplayObjectContainer_impl>();
}

class FlDisplay : public ::testing::Test {
protected:
    // The events of the display list, heard at `at` under `name`.
    void listenToListEvents(FLDisplayObject_impl& at, const std::string& name)
    {
        // Each entry reads as name, space, event type, such as "p added", so one log can show the
        // order of events across several objects.
        for (const FLString* type :
             {&FlEvent::kAdded, &FlEvent::kAddedToStage, &FlEvent::kRemoved, &FlEvent::kRemovedFromStage}) {
            listen(at, *type, log_.listener(name + " " + type->text()));
        }
    }

    // Declared first, so the start-up pairs have run before the stage is made and the shut-down
    // pairs run after it is gone.
    FlRuntimeLife life_;
    // Declared before the stage because listeners on the stage's objects point back to this log;
    // members are destroyed in reverse order, so the log goes after the stage.
    FlEventLog log_;
    fl_shared_ptr<FLStage_impl> stage_ = fl_make_shared<FLStage_impl>(1280, 720);
};

TEST_F(FlDisplay, StageConstruction)
{
    EXPECT_EQ(stage_->width(), 1280.0);
    EXPECT_EQ(stage_->height(), 720.0);
    EXPECT_EQ(stage_->frameRate(), 30.0);
    EXPECT_EQ(stage_->name().text(), "flash_Stage");
    EXPECT_TRUE(stage_->children().empty());
    EXPECT_EQ(stage_->toString().text(), "[object dravel::fl::flash::display::FLStage_impl]");
    EXPECT_EQ(stage_->typeOf().text(), "object");
    EXPECT_FALSE(stage_->getDrawableSource());
    ASSERT_TRUE(FLStage3D_impl::globalList());
    // The list belongs to the process, not to one stage: making a second stage below leaves its
    // size at 1.
    EXPECT_EQ(FLStage3D_impl::globalList()->size(), 1u);
    const auto second = fl_make_shared<FLStage_impl>(1, 1);
    EXPECT_EQ(FLStage3D_impl::globalList()->size(), 1u);

    // Every object on the stage shares its loader info; off it there is none.
    ASSERT_TRUE(stage_->getLoaderInfo());
    const auto leaf = makeLeaf();
    const auto container = makeContainer();
    container->addChild(leaf);
    // Off the stage the root is the topmost ancestor, here the container. Once that container
    // joins the stage, the stage becomes the root.
    EXPECT_EQ(leaf->getRoot(), container);
    EXPECT_FALSE(leaf->getStage());
    EXPECT_FALSE(leaf->getLoaderInfo());
    stage_->addChild(container);
    EXPECT_EQ(leaf->getRoot(), stage_);
    EXPECT_EQ(leaf->getStage(), stage_);
    EXPECT_EQ(leaf->getLoaderInfo(), stage_->getLoaderInfo());
    EXPECT_EQ(stage_->getRoot(), stage_);
}

TEST_F(FlDisplay, AddChildAtIndicesAndEvents)
{
    const auto p = makeLeaf();
    const auto q = makeLeaf();
    listenToListEvents(*p, "p");
    listenToListEvents(*q, "q");
    stage_->addChild(p);
    EXPECT_EQ(p->parent(), stage_);
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"p added", "p addedToStage"}));

    const auto front = makeLeaf();
    stage_->addChildAt(front, 0);
    // Index 2 equals the number of children at this point, front and p, so q goes to the end.
    stage_->addChildAt(q, 2);
    EXPECT_EQ(stage_->children(), (FLDisplayObjectContainer_impl::ChildList{front, p, q}));

    log_.heard.clear();
    const auto outside = makeLeaf();
    listenToListEvents(*outside, "outside");
    // Valid indices run from 0 to the count, here 3, so -1 and 4 are both refused. A refused call
    // still returns the container, leaves the list as it was and gives the child no parent. The
    // full log check at the end of the test also proves that `outside` heard nothing.
    EXPECT_EQ(stage_->addChildAt(outside, -1), stage_);
    EXPECT_EQ(stage_->addChildAt(outside, 4), stage_);
    EXPECT_EQ(stage_->children().size(), 3u);
    EXPECT_FALSE(outside->parent());

    // Off a stage only "added"; a container's subtree hears "addedToStage".
    const auto group = makeContainer();
    const auto inner = makeLeaf();
    listenToListEvents(*group, "group");
    listenToListEvents(*inner, "inner");
    // The group is not on the stage yet, so inner hears only "added". Its "addedToStage" comes
    // when the group joins, after the group's own.
    group->addChild(inner);
    stage_->addChild(group);
    EXPECT_EQ(log_.names(),
              (std::vector<std::string>{"inner added", "group added", "group addedToStage", "inner addedToStage"}));
}

TEST_F(FlDisplay, MoveChildNoEvents)
{
    const auto p = makeLeaf();
    const auto q = makeLeaf();
    const auto r = makeLeaf();
    for (const auto& child : {p, q, r}) stage_->addChild(child);
    // Listeners are attached only after the children are added, so whatever the log holds must
    // come from the moves.
    for (const auto& child : {p, q, r}) listenToListEvents(*child, "child");
    using List = FLDisplayObjectContainer_impl::ChildList;
    // Each move starts from the list the previous one left. The index is the child's place after
    // it has been taken out: moving p to 2 in p, q, r first leaves q, r and then gives q, r, p.
    const struct {
        fl_shared_ptr<FLDisplayObject_impl> child;
        std::int32_t index;
        List after;
    } moves[] = {
        {p, 2, {q, r, p}}, {p, 0, {p, q, r}}, {r, 0, {r, p, q}}, {r, 3, {p, q, r}}, // the count itself: to the end
        {q, 1, {p, q, r}},
    };
    for (const auto& move : moves) {
        stage_->addChildAt(move.child, move.index);
        EXPECT_EQ(stage_->children(), move.after) << "index " << move.index;
    }
    EXPECT_TRUE(log_.heard.empty());
}

TEST_F(FlDisplay, RemovalEvents)
{
    // Removing by index from an empty list gives an empty pointer.
    EXPECT_FALSE(stage_->removeChildAt(0, false));
    const auto stranger = makeLeaf();
    listenToListEvents(*stranger, "stranger");
    // Removing an object that is not a child hands it back and sends no event.
    EXPECT_EQ(stage_->removeChild(stranger, false), stranger);
    EXPECT_TRUE(log_.heard.empty());

    const auto from = makeContainer();
    const auto to = makeContainer();
    const auto child = makeLeaf();
    stage_->addChild(from);
    stage_->addChild(to);
    from->addChild(child);
    // Attached after the child is in `from`, so the log starts with the move and not with the
    // first adding.
    listenToListEvents(*child, "child");
    std::vector<bool> listedAndParented;
    // Records whether the child is still in the list of `from` and still has it as parent while
    // "removed" is being heard. The event must go out before the links are cut.
    listen(*child, FlEvent::kRemoved, log_.listener("check", [&](FlEvent&) {
        listedAndParented.push_back(from->children().size() == 1 && child->parent() == from);
    }));
    // Moving between containers on the stage: out of the first, into the
    // second.
    to->addChild(child);
    // Both containers are on the same stage, yet the move counts as leaving and entering it, so
    // the two stage events are sent as well.
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"child removed", "check", "child removedFromStage", "child added",
                                                      "child addedToStage"}));
    // Has to be checked here: the later removal from `to` runs the same listener, which then finds
    // `from` empty and appends false.
    EXPECT_EQ(listedAndParented, std::vector<bool>{true});
    EXPECT_TRUE(from->children().empty());
    EXPECT_EQ(child->parent(), to);

    // A container leaving the stage takes its subtree along; off the stage
    // there is no "removedFromStage".
    log_.heard.clear();
    stage_->removeChild(to, false);
    // The child's own parent has not changed, so it hears no "removed", only that the stage is
    // gone.
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"child removedFromStage"}));
    log_.heard.clear();
    EXPECT_EQ(to->removeChildAt(0, false), child);
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"child removed", "check"}));
    EXPECT_FALSE(child->parent());
}

TEST_F(FlDisplay, BroadcastSkipsSilentChild)
{
    // Has no listeners and stands before `second`, so the broadcast has to go past it to reach the
    // rest.
    const auto silent = makeLeaf();
    const auto second = makeContainer();
    const auto deep = makeLeaf();
    stage_->addChild(silent);
    stage_->addChild(second);
    second->addChild(deep);
    const auto stop = [](FlEvent& event) { event.stopImmediatePropagation(); };
    listen(*stage_, FlEvent::kEnterFrame, log_.listener("stage", stop));
    listen(*deep, FlEvent::kEnterFrame, log_.listener("deep"));
    listen(*second, FlEvent::kEnterFrame, log_.listener("second"));
    const fl_shared_ptr<FlEvent> enterFrame = makeEvent(FlEvent::kEnterFrame);
    // The broadcast goes from parent to children: `second` hears it before `deep`, although `deep`
    // was given its listener first.
    stage_->broadcastEvent(enterFrame);
    // A stop flag of one receiver keeps the event from no other.
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"stage", "second", "deep"}));
    ASSERT_EQ(log_.heard.size(), 3u);
    // One event object serves all receivers, and its target is set anew for each: here the
    // container, not the stage that started the broadcast.
    EXPECT_EQ(log_.heard[1].target, second.get());

    log_.heard.clear();
    try {
        // A bubbling event is refused by a thrown argument error before any listener hears it,
        // which the empty log below confirms.
        stage_->broadcastEvent(makeEvent(FlEvent::kEnterFrame, true));
        ADD_FAILURE() << "a bubbling broadcast went through";
    } catch (const fl_shared_ptr<fl::FLError_impl>& error) {
        EXPECT_EQ(error->toString().text(), "ArgumentError: Broadcast of bubbling events is prohibited");
    }
    EXPECT_TRUE(log_.heard.empty());
}

TEST_F(FlDisplay, RefusesCyclesAndNullChild)
{
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    const auto outer = makeContainer();
    const auto middle = makeContainer();
    outer->addChild(middle);
    // Three refusals: the parent of `middle`, which would close a cycle, `middle` itself, and an
    // empty pointer. The casts give the list a single element type.
    for (const auto& refused : {fl_shared_ptr<FLDisplayObject_impl>(outer), fl_shared_ptr<FLDisplayObject_impl>(middle),
                                fl_shared_ptr<FLDisplayObject_impl>()}) {
        // Cleared each time, so every refused call has to log an assertion of its own. The call
        // then returns normally with the container.
        sink.clear();
        EXPECT_EQ(middle->addChildAt(refused, 0), middle);
        EXPECT_TRUE(sink.contains("<dravel assertion failed>"));
    }
    EXPECT_TRUE(middle->children().empty());
    EXPECT_EQ(outer->children(), FLDisplayObjectContainer_impl::ChildList{middle});
    EXPECT_EQ(middle->getRoot(), outer);
}

TEST_F(FlDisplay, DumpTree)
{
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // The dump is written through the trace streams, and lines traced while none exist are
    // dropped.
    fl::createTraceStreams();
    CapturingSink sink;
    const auto group = makeContainer();
    stage_->addChild(group);
    group->addChild(makeLeaf());
    stage_->addChild(makeLeaf());
    // Passed by reference and used as the number of leading spaces. It comes back as 3, one more
    // than it went in. The leaf inside the group is printed at 4, but the group's sibling after it
    // is at 3 again.
    std::int32_t depth = 2;
    stage_->dumpTree(depth);
    fl::destroyTraceStreams();
    EXPECT_EQ(depth, 3);
    // The group shows ref=2 for the local pointer and the stage's list, while the leaves made in
    // place have only their list. The stage stays at 1 although it has children, so a child's link
    // to its parent adds no reference. A name never set prints as "null".
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{
                  "  name=\"flash_Stage\", type=dravel::fl::flash::display::FLStage_impl, ref=1\n",
                  "   name=\"null\", type=dravel::fl::flash::display::FLDisplayObjectContainer_impl, ref=2\n",
                  "    name=\"null\", type=dravel::fl::flash::display::FLDisplayObject_impl, ref=1\n",
                  "   name=\"null\", type=dravel::fl::flash::display::FLDisplayObject_impl, ref=1\n",
              }));
}

TEST_F(FlDisplay, QuietFramesTakeNoBlock)
{
    const auto dispatcher = fl_make_shared<fl::flash::events::FLEventDispatcher_impl>();
    // Both events are made before the probe, so their own blocks are not measured.
    const fl_shared_ptr<FlEvent> enterFrame = makeEvent(FlEvent::kEnterFrame);
    const fl_shared_ptr<FlEvent> key = makeEvent(FlEvent::kChange, true);
    PeakAllocationProbe probe;
    // Checked first because growth is measured against the peak: blocks taken while below an
    // earlier peak might not show.
    ASSERT_TRUE(probe.isAtPeak());
    for (int frame = 0; frame < 3; ++frame) {
        stage_->broadcastEvent(enterFrame);
        // With no listener registered, dispatching still returns true.
        EXPECT_TRUE(dispatcher->dispatchEvent(enterFrame));
        EXPECT_TRUE(stage_->dispatchEvent(key));
    }
    EXPECT_EQ(probe.peakGrowth(), 0);
}

} // namespace
} // namespace dravel::test
