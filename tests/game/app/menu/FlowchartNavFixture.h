#pragma once
// The small chart with its zoom settings (scales 0.5 to 1.0 over 0.25 s, a
// scroll end space of 100): the chart opens at 0.5 outside the story.
#include <string>
#include <vector>

#include "FlowchartFixture.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/MenuApi.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace dravel::test::menus::flowchart {

namespace flowkeys = mirel::app::menu::flowkeys;

inline std::string zoomRows()
{
    return std::string(dravel::epk::autogen::EpkUiconst::kCanonicalHeader) +
           "1::flw_max_scale::0::1.0::::\n2::flw_min_scale::0::0.5::::\n3::flw_scale_time::0::0.25::::\n"
           "4::flw_scroll_end_space::0::100::::\n5::flw_icon_max_scale::0::1.0::::\n"
           "6::flw_icon_min_scale::0::0.5::::\n";
}

class FlowchartNavFixture : public FlowchartFixture {
protected:
    void SetUp() override
    {
        timeline_.add("uiconst", &gamedata::ResidentEpkPacks::uiconst, zoomRows());
        FlowchartFixture::SetUp();
    }
    tvn::gui::IGuiScrollviewComponent* scroll() const
    {
        return menu::MenuApi::findScrollviewNode(node("menu_root"), "slv_flowchart");
    }
    const menu::MenuFlowchart::SceneEntry& scene(const char* key) const
    {
        const flowkeys::SceneNumbers numbers = flowkeys::parseSceneKey(key);
        return *menu_.flowData().at(numbers.route, numbers.day, numbers.index);
    }
    // The scroll view's frame narrowed (before the walk), so the small
    // chart scrolls.
    void narrowView(float width) { node("slv_flowchart")->setSize(width, node("slv_flowchart")->getSize()[1]); }
    // A click on the scene's button.
    void click(const char* key) { menu_.onButtonSignal(*node(key), orlet::OlQID()); }
    void frames(int count, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i) {
            menu_.update(dt);
        }
    }
};

} // namespace dravel::test::menus::flowchart
