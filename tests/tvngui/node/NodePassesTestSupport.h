#pragma once
// What the layout-property and pass tests share: a node layout fixture read
// into a document, a widget on a manager with a known screen, and a probe
// node that answers a chosen kind, keeps an edge offset pair and a colour
// matrix, counts its world-matrix rebuilds and records its draw hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../widget/WidgetTestSupport.h"
#include "Fixtures.h"
#include "tvn/gui/GuiNode.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test::node {

// A fixture layout under tests/fixtures/gui/nodes/, loaded once.
class NodeLayout {
public:
    explicit NodeLayout(const std::string& name)
    {
        ScopedMemoryFiles files;
        files.access.files["/nodes/" + name] = readFixture("gui/nodes/" + name);
        loaded_ = document_.load(("/nodes/" + name).c_str(), true) == tvn::gui::GutDocument::kSuccess;
    }

    bool isLoaded() const { return loaded_; }
    const tvn::gui::GutElement* root() const { return document_.getFirstEntry(); }
    // The child element of the root whose Name child reads `name`; null when
    // there is none.
    const tvn::gui::GutElement* node(const char* name) const
    {
        const tvn::gui::GutElement* first = root();
        for (const tvn::gui::GutElement* e = first != nullptr ? first->getFirstChild() : nullptr; e != nullptr;
             e = e->getNextSibling()) {
            const tvn::gui::GutElement* nameElement = e->findChild(tvn::gui::gutKey("Name"));
            if (nameElement != nullptr && std::strcmp(nameElement->getString(), name) == 0) {
                return e;
            }
        }
        return nullptr;
    }

private:
    tvn::gui::GutDocument document_;
    bool loaded_ = false;
};

// A widget with an identity matrix (no fit done) on a manager whose screen
// is 320 × 240; its own marks are cleared, as after its first frame.
inline widget::TestWidget makeScreenWidget()
{
    widget::TestWidget out = widget::makeWidget("nodes");
    out.manager->setScreenSize(320, 240, 0, 0);
    out->getTransform().clearDirty();
    return out;
}

class ProbeNode : public tvn::gui::GuiNode {
public:
    ProbeNode(tvn::gui::GuiWidget* owner, tvn::gui::GuiNode* parent, std::int32_t kind = tvn::gui::kKindNumberNode)
        : GuiNode(owner, parent), kind_(kind)
    {
    }

    std::int32_t getKind() const override { return kind_; }
    Pair* getEdgeOffsetRef() override { return &edgeOffset_; }
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }
    float* getColorBlock() override { return colors_.data(); }
    const float* getColorBlock() const override { return colors_.data(); }
    void updateWorldMatrix() override
    {
        ++worldMatrixUpdates;
        GuiNode::updateWorldMatrix();
    }

    // Appends a new probe child and answers it.
    ProbeNode* addProbe(std::int32_t kind = tvn::gui::kKindNumberNode)
    {
        auto* child = new ProbeNode(getOwner(), this, kind);
        appendChild(child, true);
        return child;
    }

    int worldMatrixUpdates = 0;
    int draws = 0;
    int colorMatrices = 0;
    // Run by the node's own update step.
    std::function<void(ProbeNode&)> onOwnUpdate;
    Pair edgeOffset_{0.0f, 0.0f};
    Matrix44 colorMatrix_ = Matrix44::identity();
    std::array<float, 6> colors_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

protected:
    void onDraw() override
    {
        ++draws;
        GuiNode::onDraw();
    }
    void onUpdate(float) override
    {
        if (onOwnUpdate) {
            onOwnUpdate(*this);
        }
    }
    void onColorMatrix(const Matrix44&) override { ++colorMatrices; }

private:
    std::int32_t kind_;
};

} // namespace dravel::test::node
