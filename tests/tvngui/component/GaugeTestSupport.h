#pragma once
// Gauges for tests: layouts from tests/fixtures/gui/gauges made through the
// element factory and laid out, and a recorder of a gauge's listener calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/GaugeComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace dravel::test::gauge {

// Made from `xml` and laid out, so the front's full width is taken.
inline std::unique_ptr<tvn::gui::GaugeComponentNode> makeGauge(ComponentScene& scene, const std::string& xml)
{
    auto gauge = scene.make("GaugeComponentNode", xml, &tvn::gui::GuiNode::asGaugeComponent);
    if (gauge != nullptr) {
        gauge->relayoutRecursive();
    }
    return gauge;
}

// The layout tests/fixtures/gui/gauges/`name`.
inline std::string gaugeFixture(const char* name)
{
    return readFixture(std::string("gui/gauges/") + name);
}

struct GaugeCall {
    tvn::gui::GuiNode* node;
    float value;
};

class GaugeRecorder : public tvn::gui::IGuiGaugeBehavior {
public:
    void onGaugeChanged(tvn::gui::GuiNode* gauge, float value) override { calls.push_back({gauge, value}); }

    std::vector<GaugeCall> calls;
};

} // namespace dravel::test::gauge
