// The collision list's component key pass: a menu that captures input
// first, then which listener is paired with which node, monitors before key
// handlers. A manager of its own, node trees built in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiEventListener.h"
#include "../../../tvngui/src/menu/IGuiMenuFocusBehavior.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/WidgetNode.h"

namespace collision_keys_test {

using tvn::gui::CollisionNode;
using Lines = std::vector<std::string>;

// The event list of component listeners.
constexpr std::int32_t kComponentList = 8;

// Logs each call as "listener", then 1 if the element passed in is the expected node and 0 if not,
// then the on and trigger masks. A wrong pairing of listener and node therefore shows up in the
// log.
struct KeyListener : tvn::gui::IGuiEventListener {
    Lines* log = nullptr;
    tvn::gui::GuiNode* node = nullptr;
    bool takes = false;

    void handleInput(tvn::gui::GuiNode* element, std::uint32_t on, std::uint32_t trigger, std::uint32_t /*repeat*/,
                     std::uint32_t /*release*/, bool& handled) override
    {
        log->push_back("listener " + std::to_string(element == node) + " " + std::to_string(on) + " " +
                       std::to_string(trigger));
        // Assigned in both cases, so a listener that declines writes false and doesn't leave the
        // flag as it was.
        handled = takes;
    }
    // Names the node this listener stands for. The scene sets it to the component, not to the
    // collision node beneath it.
    tvn::gui::GuiNode* getNode() override { return node; }
    tvn::gui::GuiMenu* getMenu() override { return nullptr; }
};

// Logs the held and trigger masks and ignores the rest. Its release mask comes before the repeat
// mask, the reverse of handleInput's order.
struct KeyMonitor : tvn::gui::IGuiMonitor {
    Lines* log = nullptr;
    bool takes = false;

    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onInput(tvn::gui::IGuiEventListener* /*listener*/, tvn::gui::GuiNode* /*element*/, std::uint32_t held,
                 std::uint32_t trigger, std::uint32_t /*release*/, std::uint32_t /*repeat*/, std::uint32_t /*fifth*/,
                 std::int32_t /*scrollX*/, std::int32_t /*scrollY*/, std::int32_t /*auxX*/, std::int32_t /*auxY*/,
                 bool& handled) override
    {
        log->push_back("monitor " + std::to_string(held) + " " + std::to_string(trigger));
        handled = takes;
    }
};

// A manager of its own and one component, whose collision node the key
// listener stands for: where both key-pass tests start.
struct ComponentScene {
    // Declaration order matters here: the component is built on the root and the node on the
    // component, and destruction runs backwards, so the manager outlives them all. The tests also
    // unpack these members by position.
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    Lines log;
    tvn::gui::WidgetNode root;
    tvn::gui::ComponentNode component{nullptr, &root};
    CollisionNode node{nullptr, &component};
    KeyListener listener;

    explicit ComponentScene(bool listenerTakes)
    {
        manager->setPadFocusNavigation(true);
        // Ties the hit area to its component by pointer and by flag, so that the key pass can lead
        // from the node to the component's listener.
        node.setComponent(&component);
        node.setComponentFlag(CollisionNode::ComponentFlag::InComponent, true);
        node.setSize(100.0f, 40.0f);
        listener.log = &log;
        listener.node = &component;
        listener.takes = listenerTakes;
    }
};

// What lies over the component's node: nothing, a node that hides it, or a node marked as
// excluded, which doesn't hide it.
enum class Upper { None, Opaque, Excluded };

// One run of the key pass. The result is what dispatchKeys returns, 1 when someone took the keys
// and 0 otherwise, and the log holds the calls expected on the way, in order.
struct KeyCase {
    const char* label;
    std::uint32_t trigger;
    Upper upper;
    bool monitorTakes;
    bool listenerTakes;
    std::int32_t result;
    Lines log;
};

TEST(CollisionList, KeyPassOffersMonitorsBeforeKeyHandlers)
{
    // The log shows where the pass stops. A monitor that takes the keys keeps them from the
    // listener, and one that declines lets them through. In the covered case both would take the
    // keys, yet neither is asked, so the result is 0 with an empty log.
    const KeyCase cases[] = {
        {"no keys", 0, Upper::None, false, false, 0, {}},
        {"monitor takes", 0x1, Upper::None, true, false, 1, {"monitor 1 1"}},
        {"listener takes", 0x1, Upper::None, false, true, 1, {"monitor 1 1", "listener 1 1 1"}},
        {"nobody takes", 0x1, Upper::None, false, false, 0, {"monitor 1 1", "listener 1 1 1"}},
        {"covered at its centre", 0x1, Upper::Opaque, true, true, 0, {}},
        {"an excluded node above", 0x1, Upper::Excluded, false, true, 1, {"monitor 1 1", "listener 1 1 1"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        ComponentScene scene(c.listenerTakes);
        // Binds references to the scene's members in declaration order. Adding or reordering a
        // member means changing this line and its twin in the menu test.
        auto& [manager, log, root, component, node, listener] = scene;
        node.setPriority(1);
        CollisionNode upper(nullptr, &root);
        // Ranks above the node's 1, and the size is the same, so the upper node covers the lower
        // one's centre unless it is excluded.
        upper.setPriority(2);
        upper.setSize(100.0f, 40.0f);
        upper.setExcluded(c.upper == Upper::Excluded);
        tvn::gui::GuiCollisionList& list = *manager->getSystemCollisions();
        list.add(&node);
        if (c.upper != Upper::None) {
            list.add(&upper);
        }
        // Runs once the nodes are in, so the active set that the key pass works on includes them.
        list.rebuildActive();
        manager->addEventListener(&listener, kComponentList);
        auto monitor = std::make_shared<KeyMonitor>();
        monitor->log = &log;
        monitor->takes = c.monitorTakes;
        manager->addMonitor(monitor);
        tvn::gui::GuiTouchManager& touches = *manager->getTouchManager();
        touches.setTriggerMask(*manager, c.trigger);
        // Held equals trigger, as on the first frame of a press, which is why the expected lines
        // read "1 1".
        touches.setHeldMask(*manager, c.trigger);

        EXPECT_EQ(list.dispatchKeys(manager.get(), &touches), c.result);
        EXPECT_EQ(log, c.log);
        // The list and the event lists belong to the manager, which outlives these local objects,
        // so they are taken out before the scope ends. The upper node is forgotten even in the
        // cases that never added it.
        list.forgetNode(&node);
        list.forgetNode(&upper);
        manager->removeEventListener(&listener, kComponentList);
    }
}

// Writes the raw input a menu offers it; takes it when told to.
struct RawKeyBehaviour : tvn::gui::IGuiMenuFocusBehavior {
    Lines* log = nullptr;
    // Copied into handled by the raw input hook alone. The other hooks are empty and leave their
    // flags untouched.
    bool takes = false;

    void onFocusChanged(tvn::gui::GuiMenu*, std::int32_t, tvn::gui::GuiNode*) override {}
    void onFocusNavigate(tvn::gui::GuiMenu*, bool&) override {}
    void onFocusRepeat(tvn::gui::GuiMenu*, std::uint32_t, bool&) override {}
    void onFocusRawInput(tvn::gui::GuiMenu*, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                         bool& handled) override
    {
        log->push_back("raw " + std::to_string(on) + " " + std::to_string(trigger) + " " + std::to_string(repeat));
        handled = takes;
    }
    void onFocusItemInput(tvn::gui::GuiMenu*, std::int32_t, std::uint32_t, bool&) override {}
    void onFocusDirection(tvn::gui::GuiMenu*, std::int32_t, std::int32_t&, bool&) override {}
};

// Has no result field because each case ends with the keys taken. Only the log tells whether the
// menu's behaviour or the component's listener took them.
struct MenuKeyCase {
    const char* label;
    bool capture;
    bool active;
    bool behaviourTakes;
    Lines log;
};

TEST(ComponentKeyPass, MenuOffersKeysToItsBehaviour)
{
    // The behaviour is asked only when the menu both captures input and is active. If it declines,
    // or isn't asked, the keys go on to the component's listener.
    const MenuKeyCase cases[] = {
        {"the menu's behaviour takes the keys", true, true, true, {"raw 3 1 4"}},
        {"the behaviour declines", true, true, false, {"raw 3 1 4", "listener 1 3 1"}},
        {"a menu that does not capture", false, true, true, {"listener 1 3 1"}},
        {"an inactive menu", true, false, true, {"listener 1 3 1"}},
    };
    for (const MenuKeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The listener takes whatever reaches it, so a missing listener line means that the menu
        // stopped the keys first.
        ComponentScene scene(true);
        auto& [manager, log, root, component, node, listener] = scene;
        tvn::gui::GuiCollisionList& list = *manager->getSystemCollisions();
        list.add(&node);
        list.rebuildActive();
        manager->addEventListener(&listener, kComponentList);

        dravel::test::MenuRef menu = dravel::test::makeMenu("capture");
        tvn::gui::GuiManagerTestSeam(*manager).adopt(menu.get());
        RawKeyBehaviour behaviour;
        behaviour.log = &log;
        behaviour.takes = c.behaviourTakes;
        menu->setFocusListener(&behaviour);
        menu->setInputCapture(c.capture);
        if (c.active) {
            menu->activate();
        }
        tvn::gui::GuiTouchManager& touches = *manager->getTouchManager();
        // Three different values, so a swapped argument would show: the behaviour must log held,
        // trigger and repeat as "3 1 4", and the listener held and trigger as "3 1" after its node
        // match.
        touches.setHeldMask(*manager, 0x3);
        touches.setTriggerMask(*manager, 0x1);
        touches.setRepeatMask(*manager, 0x4);

        // Returns 1 whether the menu's behaviour or the listener took the keys, so the log check
        // below is what tells the cases apart.
        EXPECT_EQ(list.dispatchKeys(manager.get(), &touches), 1);
        EXPECT_EQ(log, c.log);
        list.forgetNode(&node);
        manager->removeEventListener(&listener, kComponentList);
    }
}

} // namespace collision_keys_test
