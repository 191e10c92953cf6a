#pragma once
// Buttons for tests: a layout whose state labels each key their own
// MulColor, a button that records the labels it plays, and recorders for its
// listeners, the manager's monitors, the GUI system's listeners, the sound
// callback and the button's info lines, all writing one log in call order.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../timeline/TimeLineTestSupport.h"
#include "CapturingSink.h"
#include "ComponentSceneSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiMonitor.h"

namespace dravel::test::button {

// The state labels of the fixture layout, ten frames each at 30 frames a
// second (a third of a second), and the MulColor each sets: every state
// shows in a colour of its own.
struct StateLook {
    const char* label;
    float r, g, b;
};
inline constexpr StateLook kStateLooks[] = {
    {"off", 1.0f, 1.0f, 1.0f},           {"down_start", 0.0f, 0.0f, 1.0f}, {"on_start", 0.0f, 1.0f, 0.0f},
    {"down_on_start", 1.0f, 1.0f, 0.0f}, {"over_start", 0.0f, 1.0f, 1.0f}, {"disable", 0.5f, 0.5f, 0.5f},
};
inline constexpr float kLookSeconds = 10.0f / 30.0f;

inline std::string xmlMulColor(int frame, float r, float g, float b)
{
    char values[160];
    std::snprintf(values, sizeof values,
                  "<InterpolationType>None</InterpolationType><MulColor><R>%g</R><G>%g</G><B>%g</B></MulColor>", r, g,
                  b);
    return xmlKey(std::to_string(frame), values);
}

// Each label of `looks` plays ten frames and stops; a colour key at its
// first frame sets its MulColor.
inline std::string stateTimeLine(const std::vector<StateLook>& looks)
{
    std::vector<std::string> labels;
    std::vector<std::string> colours;
    int frame = 0;
    for (const StateLook& look : looks) {
        labels.push_back(xmlLabel(frame, "Play", look.label));
        labels.push_back(xmlLabel(frame + 10, "Stop", std::string(look.label) + "_e"));
        colours.push_back(xmlMulColor(frame, look.r, look.g, look.b));
        frame += 20;
    }
    return xmlTimeLine({xmlList(kLabelType, labels), xmlList(kColorType, colours)});
}

inline std::string allStateTimeLine()
{
    return stateTimeLine(std::vector<StateLook>(std::begin(kStateLooks), std::end(kStateLooks)));
}

// A 100 x 40 button named `name` with a hit area "hit" over it, then its own
// properties (after TextName and CollisionName) and the timeline.
inline std::string buttonXml(const std::string& name, const std::string& properties,
                             const std::string& timeLine = allStateTimeLine(), const std::string& children = {})
{
    const std::string size = "<Size><W>100</W><H>40</H></Size>";
    return "<ButtonComponentNode xmlns:xsi=\"x\"><Name>" + name + "</Name>" + size +
           "<Children><CollisionNode><Name>hit</Name>" + size + "</CollisionNode>" + children +
           "</Children><TextName>none</TextName><CollisionName>hit</CollisionName>" + properties + timeLine +
           "</ButtonComponentNode>";
}

// One log in call order. While a sink is attached, the button's info lines
// ("[tvngui] name:event") logged since the last entry go in first.
class EventLog {
public:
    void attach(const CapturingSink* sink) { sink_ = sink; }
    void push_back(const std::string& line)
    {
        takeInfoLines();
        lines_.push_back(line);
    }
    const std::vector<std::string>& lines()
    {
        takeInfoLines();
        return lines_;
    }
    // Forgets what was recorded, info lines included.
    void clear()
    {
        takeInfoLines();
        lines_.clear();
    }

private:
    void takeInfoLines()
    {
        if (sink_ == nullptr) {
            return;
        }
        const std::vector<std::string> texts = sink_->texts();
        for (; taken_ < texts.size(); ++taken_) {
            std::string text = texts[taken_];
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            if (text.rfind("[tvngui] ", 0) == 0 && text.find(":on") != std::string::npos) {
                lines_.push_back(text);
            }
        }
    }

    std::vector<std::string> lines_;
    const CapturingSink* sink_ = nullptr;
    std::size_t taken_ = 0;
};

inline std::string point(std::int32_t x, std::int32_t y)
{
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// Writes the labels it plays as "label <name>".
class RecordingButton : public tvn::gui::ButtonComponentNode {
public:
    RecordingButton(tvn::gui::GuiWidget* owner, EventLog& log, tvn::gui::GuiNode* parent = nullptr)
        : ButtonComponentNode(owner, parent), log_(log)
    {
    }
    bool playAnimation(const orlet::OlQID& label) override
    {
        log_.push_back(std::string("label ") + label.c_str());
        return ButtonComponentNode::playAnimation(label);
    }

private:
    EventLog& log_;
};

class RecordingButtonListener : public tvn::gui::IGuiButtonBehavior {
public:
    explicit RecordingButtonListener(EventLog& log, std::string who = {}) : log_(log), who_(std::move(who)) {}

    void onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override
    {
        add(std::string("onButtonClicked(") + param.c_str() + ")" + point(x, y));
    }
    void onButtonLongPressed(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                             std::int32_t) override
    {
        add(std::string("onButtonLongPressed(") + param.c_str() + ")");
    }
    void onButtonPress(tvn::gui::IGuiButtonComponent*, const orlet::OlQID&, std::int32_t, std::int32_t) override
    {
        add("onButtonPress");
    }
    void onButtonDown(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t x,
                      std::int32_t y) override
    {
        add(std::string("onButtonDown(") + param.c_str() + ")" + point(x, y));
    }
    void onButtonUp(tvn::gui::IGuiButtonComponent*, std::int32_t, std::int32_t) override { add("onButtonUp"); }
    void onButtonMove(tvn::gui::IGuiButtonComponent*, std::int32_t, std::int32_t) override { add("onButtonMove"); }
    void onButtonIn(tvn::gui::IGuiButtonComponent*, std::int32_t, std::int32_t) override { add("onButtonIn"); }
    void onButtonOut(tvn::gui::IGuiButtonComponent*, std::int32_t, std::int32_t) override { add("onButtonOut"); }
    void onButtonEnd(tvn::gui::IGuiButtonComponent*) override { add("onButtonEnd"); }
    void onButtonToggled(tvn::gui::IGuiButtonComponent*, bool down) override
    {
        add(down ? "onButtonToggled(down)" : "onButtonToggled(up)");
    }
    void onButtonFlick(tvn::gui::IGuiButtonComponent*, std::int32_t direction) override
    {
        add("onButtonFlick(" + std::to_string(direction) + ")");
    }
    void onButtonFlickSpeed(tvn::gui::IGuiButtonComponent*, float) override { add("onButtonFlickSpeed"); }
    void onButtonClickCancelled(tvn::gui::IGuiButtonComponent*) override { add("onButtonClickCancelled"); }

protected:
    void add(const std::string& line) { log_.push_back(who_.empty() ? line : who_ + " " + line); }

private:
    EventLog& log_;
    std::string who_;
};

class RecordingButtonMonitor : public tvn::gui::IGuiMonitor {
public:
    explicit RecordingButtonMonitor(EventLog& log) : log_(log) {}
    void onAttached(tvn::gui::IGuiManager*) override {}
    void onMenuLoaded(tvn::gui::GuiMenu*) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu*) override {}
    void onButtonPressed(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t, std::int32_t) override
    {
        log_.push_back(std::string("monitor 9(") + param.c_str() + ")");
    }
    void onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t, std::int32_t) override
    {
        log_.push_back(std::string("monitor 10(") + param.c_str() + ")");
    }
    void onButtonLongPressed(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                             std::int32_t) override
    {
        log_.push_back(std::string("monitor 11(") + param.c_str() + ")");
    }

private:
    EventLog& log_;
};

// A component scene with a GUI system whose listeners, the manager's
// monitors and its sound callback write to the log, and the info lines the
// buttons log.
struct ButtonScene : ComponentScene {
    CapturingSink sink;
    ScopedLogThreshold threshold{orlet::OlLogLevel::Info};
    EventLog log;
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(0);
    std::shared_ptr<RecordingButtonMonitor> monitor = std::make_shared<RecordingButtonMonitor>(log);

    ButtonScene()
    {
        log.attach(&sink);
        system->setFontWorkerCount(0);
        manager->addMonitor(monitor);
        system->addListener([this](const tvn::gui::GuiSystemEvent& event) {
            log.push_back("system " + std::to_string(event.kind) + (event.collision != nullptr ? " hit" : " -"));
        });
        manager->setSoundCallback([this](tvn::gui::GuiNode* node, std::int32_t sound) {
            log.push_back(std::string("sound(") + (node != nullptr ? node->getName().c_str() : "-") + ", " +
                          std::to_string(sound) + ")");
        });
    }
    ~ButtonScene() { tvn::gui::GuiSystem::destroyInstance(); }
    ButtonScene(const ButtonScene&) = delete;
    ButtonScene& operator=(const ButtonScene&) = delete;

    // Made from `xml` and laid out once, as the widget would; the log starts
    // empty after it. A button given a parent belongs to it once appended.
    std::unique_ptr<RecordingButton> makeButton(const std::string& xml, tvn::gui::GuiNode* parent = nullptr)
    {
        auto button = std::make_unique<RecordingButton>(widget.get(), log, parent);
        button->loadLayout(read(xml));
        button->relayoutRecursive();
        log.clear();
        return button;
    }
};

} // namespace dravel::test::button
