// The three update passes (timeline advance, pre-update, update) over a tree
// of 1,000 nodes five levels deep, each turned, scaled and pivoted: a static
// frame, where every node only tests its marks, against a frame after the
// root moved, where every world matrix and screen quad is rebuilt. The
// passes run every frame over every visible node, so a static frame should
// cost a fraction (at most 0.3) of a moved one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kLevelsBelowRoot = 4;
constexpr int kFanOut = 6;

struct TerminateBenchManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// The widget goes before its manager.
struct NodeTree {
    std::unique_ptr<tvn::gui::GuiManager, TerminateBenchManager> manager{new tvn::gui::GuiManager()};
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget{new tvn::gui::GuiWidget(orlet::OlQID("bench"), "bench")};
    std::unique_ptr<tvn::gui::GuiNode> root;

    NodeTree()
    {
        manager->initialize(0);
        manager->setScreenSize(1280, 720, 0, 0);
        widget->setManager(manager.get());
        root = std::make_unique<tvn::gui::GuiNode>(widget.get(), nullptr);
        // Breadth first, so that the tree is full down to its last level.
        struct Pending {
            tvn::gui::GuiNode* node;
            int level;
        };
        std::deque<Pending> pending{{root.get(), 0}};
        int count = 1;
        shape(*root, 0);
        while (!pending.empty() && count < kNodes) {
            const Pending parent = pending.front();
            pending.pop_front();
            if (parent.level == kLevelsBelowRoot) {
                continue;
            }
            for (int i = 0; i < kFanOut && count < kNodes; ++i, ++count) {
                auto* child = new tvn::gui::GuiNode(widget.get(), parent.node);
                parent.node->appendChild(child, true);
                shape(*child, i);
                pending.push_back({child, parent.level + 1});
            }
        }
        root->relayoutRecursive();
        frame();
        widget->getTransform().clearDirty();
        frame();
    }

    static void shape(tvn::gui::GuiNode& node, int index)
    {
        node.setPosition(static_cast<float>(index * 12), 8.0f);
        node.setSize(40.0f, 30.0f);
        node.setRotation(5.0f + static_cast<float>(index), 15.0f);
        node.setScale(0.95f, 1.05f);
        node.setCenter(20, 15);
    }

    void frame()
    {
        constexpr float kStep = 1.0f / 60.0f;
        root->advanceTimeLineRecursive(kStep, false);
        root->preUpdateRecursive(kStep, false);
        root->updateRecursive(kStep, false);
    }
};

void NodePassesStaticFrame(benchmark::State& state)
{
    NodeTree tree;
    for (auto _ : state) {
        tree.frame();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(NodePassesStaticFrame);

void NodePassesAfterRootMoved(benchmark::State& state)
{
    NodeTree tree;
    float x = 0.0f;
    for (auto _ : state) {
        x = x == 0.0f ? 1.0f : 0.0f;
        tree.root->setPosition(x, 0.0f);
        tree.frame();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(NodePassesAfterRootMoved);

} // namespace
