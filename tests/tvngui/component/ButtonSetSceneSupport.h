#pragma once
// Button sets and tabs for tests: layouts of toggle buttons with hit areas,
// pages with the tab's labels, and one log that the set and tab listeners
// and the manager's monitor write to, so a test sees who was told in which
// order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../timeline/TimeLineTestSupport.h"
#include "ComponentSceneSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/component/ButtonSetComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/IGuiTabComponent.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {

// Members are 80 x 40 and stand 100 pixels apart.
inline constexpr int kMemberWidth = 80;
inline constexpr int kMemberHeight = 40;
inline constexpr int kMemberPitch = 100;

// A button at (x, 0) with a hit area "hit" over its size; `properties`
// follow CollisionName (a button reads its own properties from TextName on,
// after its Children).
inline std::string buttonLayout(const std::string& name, int x, const std::string& properties)
{
    const std::string size =
        "<Size><W>" + std::to_string(kMemberWidth) + "</W><H>" + std::to_string(kMemberHeight) + "</H></Size>";
    return "<ButtonComponentNode><Name>" + name + "</Name><Position><X>" + std::to_string(x) +
           "</X><Y>0</Y></Position>" + size + "<Children><CollisionNode><Name>hit</Name>" + size +
           "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>" + properties +
           "</ButtonComponentNode>";
}

inline std::string toggleLayout(int index, bool down)
{
    return buttonLayout(
        "b" + std::to_string(index), index * kMemberPitch,
        std::string("<IsUseToggle>true</IsUseToggle><IsToggleDown>") + (down ? "true" : "false") + "</IsToggleDown>");
}

// `count` toggle members b0, b1 … with member `down` down (none for -1),
// and a plain button after them that is no member.
inline std::string buttonSetLayout(int count, int down, const std::string& name = "set",
                                   const std::string& properties = {})
{
    std::string members;
    for (int i = 0; i < count; ++i) {
        members += toggleLayout(i, i == down);
    }
    members += buttonLayout("plain", count * kMemberPitch, "");
    return "<ButtonSetComponentNode><Name>" + name + "</Name>" + properties + "<Children>" + members +
           "</Children></ButtonSetComponentNode>";
}

// Shared by the recorders below, in call order.
using EventLog = std::vector<std::string>;

inline std::string changeLine(const char* who, int oldIndex, int newIndex)
{
    return std::string(who) + " " + std::to_string(oldIndex) + "->" + std::to_string(newIndex);
}

class SetAndTabRecorder : public tvn::gui::IGuiButtonSetBehavior, public tvn::gui::IGuiTabBehavior {
public:
    explicit SetAndTabRecorder(EventLog& log) : log_(log) {}
    void onButtonSetChanged(tvn::gui::IGuiNode* /*set*/, std::int32_t oldIndex, std::int32_t newIndex) override
    {
        log_.push_back(changeLine("set", oldIndex, newIndex));
    }
    void onTabChanged(tvn::gui::IGuiNode* /*tab*/, std::int32_t oldIndex, std::int32_t newIndex) override
    {
        log_.push_back(changeLine("tab", oldIndex, newIndex));
    }

private:
    EventLog& log_;
};

class ChangeMonitor : public tvn::gui::IGuiMonitor {
public:
    explicit ChangeMonitor(EventLog& log) : log_(log) {}
    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onButtonSetChanged(tvn::gui::IGuiButtonSetComponent* /*set*/, std::int32_t oldIndex,
                            std::int32_t newIndex) override
    {
        log_.push_back(changeLine("monitor set", oldIndex, newIndex));
    }
    void onTabChanged(tvn::gui::IGuiTabComponent* /*tab*/, std::int32_t oldIndex, std::int32_t newIndex) override
    {
        log_.push_back(changeLine("monitor tab", oldIndex, newIndex));
    }

private:
    EventLog& log_;
};

// Records the toggles a member reports to its own listeners.
class ToggleRecorder : public tvn::gui::IGuiButtonBehavior {
public:
    void onButtonToggled(tvn::gui::IGuiButtonComponent* /*button*/, bool down) override { toggles.push_back(down); }
    std::vector<bool> toggles;
};

// A component scene with the log, its recorder registered as the manager's
// monitor, and node makers that lay the node out once as a widget would.
struct GroupScene : ComponentScene {
    EventLog log;
    SetAndTabRecorder recorder{log};
    std::shared_ptr<ChangeMonitor> monitor = std::make_shared<ChangeMonitor>(log);

    GroupScene() { manager->addMonitor(monitor); }

    template <class Node>
    std::unique_ptr<Node> makeLaidOut(const char* typeName, const std::string& xml, Node* (tvn::gui::GuiNode::*cast)())
    {
        auto node = make(typeName, xml, cast);
        if (node != nullptr) {
            node->relayoutRecursive();
        }
        return node;
    }

    std::unique_ptr<tvn::gui::ButtonSetComponentNode> makeSet(const std::string& xml)
    {
        return makeLaidOut("ButtonSetComponentNode", xml, &tvn::gui::GuiNode::asButtonSetComponent);
    }
};

inline tvn::gui::ButtonComponentNode* member(tvn::gui::ButtonSetComponentNode& set, int index)
{
    tvn::gui::IGuiButtonComponent* face = set.getButton(index);
    return face != nullptr ? face->getNode()->asButtonComponent() : nullptr;
}

// "1 0 0": which members are down.
inline std::string downPattern(tvn::gui::ButtonSetComponentNode& set)
{
    std::string pattern;
    for (int i = 0; i < set.getButtonCount(); ++i) {
        pattern += (i > 0 ? " " : "") + std::string(set.getButton(i)->isToggleDown() ? "1" : "0");
    }
    return pattern;
}

// A touch on the member's hit area: press and release at its centre.
inline void tap(tvn::gui::ButtonSetComponentNode& set, int index)
{
    tvn::gui::CollisionNode* hit = member(set, index)->getCollisionNode();
    ASSERT_NE(hit, nullptr);
    const auto centre = hit->getHitCenter();
    dravel::test::touchPress(*hit, centre[0], centre[1]);
    dravel::test::touchRelease(*hit, centre[0], centre[1], 0.1f);
}

} // namespace dravel::test
