#pragma once
// Node trees built in code for the node-base tests: a node that records what
// reaches it (attach, detach, duplication, update, destruction), a node type
// answering another kind number, and a monitor that records the visibility
// notifications it receives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiMonitor.h"

namespace dravel::test::node {

using Log = std::vector<std::string>;

inline orlet::OlQID qid(const char* text)
{
    return orlet::OlQID(text);
}

// Logs "<name>:<event>" for the hooks the tree operations call.
class LoggingNode : public tvn::gui::GuiNode {
public:
    LoggingNode(const char* name, Log& log, tvn::gui::GuiWidget* owner = nullptr, tvn::gui::GuiNode* parent = nullptr)
        : GuiNode(owner, parent), log_(log)
    {
        setName(qid(name));
    }
    ~LoggingNode() override { record("destroyed"); }

    // A copy logs into the same list.
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new LoggingNode(getName().c_str(), log_, getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
    }

protected:
    void onAttached() override
    {
        record("attached");
        GuiNode::onAttached();
    }
    void onDetached() override
    {
        record("detached");
        GuiNode::onDetached();
    }
    void onDuplicated() override { record("duplicated"); }
    void onUpdate(float) override { record("update"); }

private:
    void record(const char* event) { log_.push_back(std::string(getName().c_str()) + ":" + event); }

    Log& log_;
};

// A node type the framework does not have yet, known only by its number.
class KindNode : public tvn::gui::GuiNode {
public:
    KindNode(std::int32_t kind, const char* name, tvn::gui::GuiNode* parent = nullptr)
        : GuiNode(nullptr, parent), kind_(kind)
    {
        setName(qid(name));
    }
    std::int32_t getKind() const override { return kind_; }

private:
    std::int32_t kind_;
};

// Records "<node name> <0|1>" for each visibility notification.
class RecordingMonitor : public tvn::gui::IGuiMonitor {
public:
    Log events;
    // Called once, after recording, on the next notification.
    std::function<void()> onNext;

    void onAttached(tvn::gui::IGuiManager*) override {}
    void onMenuLoaded(tvn::gui::GuiMenu*) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu*) override {}
    void onNodeVisibilityChanged(tvn::gui::IGuiNode* node, bool visible) override
    {
        events.push_back(std::string(node->getNode()->getName().c_str()) + (visible ? " 1" : " 0"));
        if (onNext) {
            std::function<void()> next = std::move(onNext);
            onNext = nullptr;
            next();
        }
    }
};

} // namespace dravel::test::node
