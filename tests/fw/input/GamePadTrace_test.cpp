// Replays every pad trace in tests/fixtures/pad/: a pad set up as the trace
// says, then one update per entry, each checked against its four masks (and
// axes where the trace lists them).
//
// Trace: {"pad": {"rawLayout", "padType", "buttonCount", "axisCount"},
//         "layouts": {name: [30 masks]},
//         "updates": [{"dt", "buttons": [pressed raw indices], "axes",
//                      "buttonCount", "layout": name, "fromJoystick": true,
//                      "times": repetitions,
//                      "expect": {"on", "trigger", "release", "repeat", "axes"}}]}
// Masks are hexadecimal strings. Without rawLayout/padType the pad is left
// as constructed.
#include "dravel/fw/input/GamePad.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace dravel::fw::input {
namespace {

using nlohmann::json;

uint32_t hexMask(const json& value)
{
    return uint32_t(std::stoul(value.get<std::string>(), nullptr, 16));
}

std::vector<std::filesystem::path> traceFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(test::fixturePath("pad"))) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const json& trace)
{
    GamePad pad;
    const json& setup = trace.at("pad");
    if (setup.contains("rawLayout")) pad.setRawLayout(setup["rawLayout"].get<int>());
    if (setup.contains("padType")) pad.setPadType(setup["padType"].get<int>());
    const int buttonCount = setup.at("buttonCount").get<int>();
    const int axisCount = setup.at("axisCount").get<int>();

    std::map<std::string, io::hid::PadKeyLayout> layouts;
    const json named = trace.value("layouts", json::object());
    for (const auto& [name, masks] : named.items()) {
        ASSERT_EQ(masks.size(), size_t(io::hid::PadKeyLayout::kMaskCount)) << name;
        for (int i = 0; i < io::hid::PadKeyLayout::kMaskCount; ++i) layouts[name].masks[i] = hexMask(masks[i]);
    }

    int index = 0;
    for (const json& u : trace.at("updates")) {
        std::vector<uint8_t> buttons(GamePad::kButtonCount, 0);
        for (const json& raw : u.value("buttons", json::array())) buttons.at(raw.get<int>()) = 1;
        std::vector<float> axes = u.value("axes", std::vector<float>{});
        axes.resize(GamePad::kAxisCount, 0.0f);
        const io::hid::PadKeyLayout* layout =
            u.contains("layout") ? &layouts.at(u["layout"].get<std::string>()) : nullptr;
        const json& expect = u.at("expect");
        const int times = u.value("times", 1);
        for (int t = 0; t < times; ++t, ++index) {
            SCOPED_TRACE("update " + std::to_string(index));
            if (u.value("fromJoystick", false)) {
                pad.updateFromJoystick(layout);
            } else {
                pad.update(u.at("dt").get<float>(), u.value("buttonCount", buttonCount), buttons.data(), axisCount,
                           axes.data(), layout);
            }
            EXPECT_EQ(pad.onMask(), hexMask(expect.at("on")));
            EXPECT_EQ(pad.triggerMask(), hexMask(expect.at("trigger")));
            EXPECT_EQ(pad.releaseMask(), hexMask(expect.at("release")));
            EXPECT_EQ(pad.repeatMask(), hexMask(expect.at("repeat")));
            if (expect.contains("axes")) {
                const auto want = expect["axes"].get<std::vector<float>>();
                for (size_t k = 0; k < want.size(); ++k) EXPECT_FLOAT_EQ(pad.axis(int(k)), want[k]) << "axis " << k;
            }
        }
    }
}

TEST(GamePadTrace, EveryTraceReplays)
{
    const auto files = traceFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        replay(json::parse(test::readFixture("pad/" + file.filename().string())));
    }
}

} // namespace
} // namespace dravel::fw::input
