// Reads the input as node names, one a line (each cut to the 15 characters
// a layout name keeps), and hands each to the flowchart's parsers of scene
// keys, link names, branch names and button scene numbers, then files it as
// a line node and as a scene button of a small chart: nothing crashes or
// writes past the records, a scene number is -1 or a read bit of the
// chart, and a filed scene lies inside the chart under its own name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/MenuFlowchart.h"
#include "orlet/OlQID.h"
#include "../tvngui/src/component/ButtonComponentNode.h"

namespace {

namespace flowkeys = mirel::app::menu::flowkeys;
using mirel::app::menu::MenuFlowchart;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void parseName(std::string_view name)
{
    const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(name);
    const std::int32_t bit = flowkeys::readBitOf(scene);
    check(bit == -1 || (scene.inChart() && bit < 0x4000));
    const std::int32_t number = flowkeys::sceneNumberOfName(name);
    check(number >= -1 && number < 0x4000);
    orlet::OlQID key;
    if (flowkeys::makeSceneKey(scene, key)) {
        check(!scene.anyNegative());
    } else {
        check(key == orlet::OlQID());
    }
    orlet::OlQID from;
    orlet::OlQID to;
    flowkeys::splitLinkName(name, from, to);
    if (name.find('-') == std::string_view::npos) {
        check(from == orlet::OlQID() && to == orlet::OlQID());
    }
    flowkeys::branchNumber(name);
    flowkeys::isLineNodeName(name);
}

// One chart for the whole run: a menu (no layout) and a button that takes
// each name in turn.
struct SmallChart {
    MenuFlowchart menu;
    tvn::gui::ButtonComponentNode button;
};

SmallChart& chart()
{
    static SmallChart* held = new SmallChart();
    return *held;
}

void fileName(const orlet::OlQID& name)
{
    SmallChart& small = chart();
    tvn::gui::ButtonComponentNode* button = &small.button;
    button->setPosition(10.0f, 20.0f);
    button->setSize(64.0f, 40.0f);
    button->setName(name);
    small.menu.registerLineNode(*button);
    small.menu.registerSceneNode(*button, 1000.0f);
    const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(name.c_str());
    if (scene.inChart()) {
        const MenuFlowchart::SceneEntry* entry = small.menu.flowData().at(scene.route, scene.day, scene.index);
        check(entry != nullptr && entry->registered && entry->key == name && entry->node == button);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string line(text.substr(start, end - start));
        parseName(line);
        fileName(orlet::OlQID(line.c_str(), orlet::OlQID::kMaxLength));
        start = end + 1;
    }
    return 0;
}
