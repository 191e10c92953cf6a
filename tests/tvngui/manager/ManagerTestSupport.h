#pragma once
// A behaviour, a monitor and a cursor that write every event they receive as
// one line of text ("onOpenMenu sample 0", "onMenuLoaded sample",
// "cursor.update 0.5"), and a frame driver that runs a manager's update a
// number of times.
#include <cstdio>
#include <string>
#include <vector>

#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiBehavior.h"
#include "tvn/gui/IGuiMonitor.h"

namespace dravel::test {

inline std::string menuName(const tvn::gui::GuiMenu* menu)
{
    return menu != nullptr ? menu->getName().c_str() : "(null)";
}

// `events` may be pointed at a log shared with other recorders so that
// their lines interleave in the order they happened.
class RecordingGuiBehavior : public tvn::gui::IGuiBehavior {
public:
    std::vector<std::string> ownEvents;
    std::vector<std::string>* events = &ownEvents;
    // Off: the per-frame update and draw events are not written.
    bool recordFrames = true;
    // What onFilterInput answers.
    bool takeInput = false;

    void onLoadedMenu(tvn::gui::GuiMenu* menu) override { add("onLoadedMenu", menu); }
    void onPreparedMenu(tvn::gui::GuiMenu* menu) override { add("onPreparedMenu", menu); }
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override
    {
        add("onOpenMenu", menu, " " + std::to_string(index));
    }
    void onCloseMenu(tvn::gui::GuiMenu* menu) override { add("onCloseMenu", menu); }
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override { add("onOpenedMenu", menu); }
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override
    {
        add("onClosedMenu", menu, " " + std::to_string(index));
    }
    void onUpdateMenuBegin(tvn::gui::GuiMenu* menu) override
    {
        if (recordFrames) {
            add("onUpdateMenuBegin", menu);
        }
    }
    void onUpdateMenuEnd(tvn::gui::GuiMenu* menu, float step) override
    {
        if (recordFrames) {
            char text[32];
            std::snprintf(text, sizeof(text), " %g", static_cast<double>(step));
            add("onUpdateMenuEnd", menu, text);
        }
    }
    void onDrawSectionBegin(tvn::gui::GuiMenu* menu) override
    {
        if (recordFrames) {
            add("onDrawSectionBegin", menu);
        }
    }
    void onDrawSectionEnd(tvn::gui::GuiMenu* menu) override
    {
        if (recordFrames) {
            add("onDrawSectionEnd", menu);
        }
    }
    void onUnloadedMenu(const orlet::OlQID& name) override
    {
        events->push_back(std::string("onUnloadedMenu ") + name.c_str());
    }
    bool onFilterInput(tvn::gui::GuiMenu* menu, std::uint32_t first, std::uint32_t second) override
    {
        add("onFilterInput", menu, " " + std::to_string(first) + " " + std::to_string(second));
        return takeInput;
    }
    void onUnhandledBack() override { events->push_back("onUnhandledBack"); }

private:
    void add(const char* event, const tvn::gui::GuiMenu* menu, const std::string& rest = {})
    {
        events->push_back(std::string(event) + " " + menuName(menu) + rest);
    }
};

class RecordingMonitorLog : public tvn::gui::IGuiMonitor {
public:
    std::vector<std::string> ownEvents;
    std::vector<std::string>* events = &ownEvents;

    void onAttached(tvn::gui::IGuiManager* /*manager*/) override { events->push_back("onAttached"); }
    void onMenuLoaded(tvn::gui::GuiMenu* menu) override { events->push_back("onMenuLoaded " + menuName(menu)); }
    void onMenuUnloaded(tvn::gui::GuiMenu* menu) override { events->push_back("onMenuUnloaded " + menuName(menu)); }
};

// `count` updates of `step` seconds each.
// `calls` may be pointed at a shared log, as the behaviour's events.
class RecordingCursor : public dravel::test::NullGuiCursor {
public:
    std::vector<std::string> ownCalls;
    std::vector<std::string>* calls = &ownCalls;
    bool isVisible() const override { return true; }
    void show(bool skipDelay) override { calls->push_back(skipDelay ? "show skip" : "show"); }
    void hide(bool skipDelay) override { calls->push_back(skipDelay ? "hide skip" : "hide"); }
    void update(float seconds) override
    {
        char line[48];
        std::snprintf(line, sizeof line, "cursor.update %g", static_cast<double>(seconds));
        calls->push_back(line);
    }
};

inline void runFrames(tvn::gui::GuiManager& manager, int count, float step)
{
    for (int i = 0; i < count; ++i) {
        manager.update(step);
    }
}

} // namespace dravel::test
