#pragma once
// Carousel lists for tests: a list loaded from gui/carousel/*.gut on a
// widget designed 1280 x 720 (so the flick speed scale is 30), wired by one
// relayout, with a listener and a monitor recording what it reports, frames
// of 1/60 s and a finger on its touch surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/AttachmentListComponentNode.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiMonitor.h"
#include "../../../tvngui/src/component/ListItemComponentNode.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test::carousel {

// How near a slot counts as on it after eased motion.
inline constexpr float kSlotTolerance = 1e-4f;

// What the list tells its listener and the monitors, as short lines
// ("selected 2", "monitor decided 0").
class CarouselRecorder : public tvn::gui::IGuiAttachmentListBehavior, public tvn::gui::IGuiMonitor {
public:
    void onListItemSetup(tvn::gui::ListItemComponentNode* item) override { add("setup", item); }
    void onListItemDecided(tvn::gui::ListItemComponentNode* item) override { add("decided", item); }
    void onListItemSelected(tvn::gui::ListItemComponentNode* item) override { add("selected", item); }

    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onListItemPressed(tvn::gui::IGuiAttachmentListComponent* /*list*/, tvn::gui::IGuiNode* item,
                           std::int32_t /*x*/, std::int32_t /*y*/) override
    {
        add("monitor pressed", item);
    }
    void onListItemDecided(tvn::gui::IGuiAttachmentListComponent* /*list*/, tvn::gui::IGuiNode* item,
                           std::int32_t /*x*/, std::int32_t /*y*/) override
    {
        add("monitor decided", item);
    }
    void onListItemSelected(tvn::gui::IGuiAttachmentListComponent* /*list*/, tvn::gui::IGuiNode* item) override
    {
        add("monitor selected", item);
    }

    std::vector<std::string> events;

private:
    void add(const char* what, tvn::gui::IGuiNode* node)
    {
        tvn::gui::GuiNode* base = node != nullptr ? node->getNode() : nullptr;
        tvn::gui::ListItemComponentNode* item = base != nullptr ? base->asListItemComponent() : nullptr;
        add(what, item);
    }
    void add(const char* what, tvn::gui::ListItemComponentNode* item)
    {
        events.push_back(std::string(what) + " " + std::to_string(item != nullptr ? item->getIndex() : -1));
    }
};

struct CarouselScene : ComponentScene {
    static constexpr float kStep = 1.0f / 60.0f;

    std::shared_ptr<CarouselRecorder> recorder = std::make_shared<CarouselRecorder>();
    std::unique_ptr<tvn::gui::AttachmentListComponentNode> list;

    // `fixture` under gui/carousel; the default items are made unless
    // `setup` is off.
    explicit CarouselScene(const char* fixture, bool setup = true)
    {
        widget->getTransform().setDesignSize(1280.0f, 720.0f, {16.0f, 9.0f});
        manager->addMonitor(recorder);
        list = make("AttachmentListComponentNode", readFixture(std::string("gui/carousel/") + fixture),
                    &tvn::gui::GuiNode::asAttachmentListComponent);
        if (list == nullptr) {
            return;
        }
        list->relayoutRecursive();
        list->addBehavior(recorder.get());
        if (setup) {
            list->setupDefaultItems();
        }
    }

    float slot(std::int32_t index) const { return list->getItemSlot(index); }
    // How far item `index` is from slot `expected` around the carousel: an
    // eased step may end a hair below the slot, on the one before it.
    float slotOffset(std::int32_t index, float expected) const
    {
        const float slots = static_cast<float>(list->getLastPosition() + 1);
        const float offset = std::fmod(std::fabs(slot(index) - expected), slots);
        return std::min(offset, slots - offset);
    }
    // The selected item's index, −1 without one.
    std::int32_t selected() const
    {
        return list->getCurrentItem() != nullptr ? list->getCurrentItem()->getIndex() : -1;
    }
    tvn::gui::ListItemComponentNode& item(std::int32_t index) const { return *list->getItemNode(index); }
    tvn::gui::CollisionNode& surface() const { return *list->getCollisionArea(); }

    void frame(float dt = kStep)
    {
        list->preUpdateRecursive(dt, true);
        list->updateRecursive(dt, true);
        manager->getTouchManager()->endFrame();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // A finger pressed at (x, y), moved `steps` times by (dx, dy) a frame
    // and lifted there, without frames in between.
    void swipe(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, int steps)
    {
        dravel::test::touchPress(surface(), x, y);
        for (int i = 0; i < steps; ++i) {
            x += dx;
            y += dy;
            dravel::test::touchMove(surface(), x, y, kStep);
        }
        dravel::test::touchRelease(surface(), x, y, kStep);
    }
};

// A click on the hit area of the list's button `name`.
struct ButtonClick {
    CarouselScene& scene;
    const char* name;

    void operator()() const
    {
        tvn::gui::GuiNode* child = scene.list->findChildByKey(orlet::OlQID(name));
        tvn::gui::ButtonComponentNode* button = child != nullptr ? child->asButtonComponent() : nullptr;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->getCollisionNode(), nullptr) << name;
        button->getCollisionNode()->click();
    }
};

} // namespace dravel::test::carousel
