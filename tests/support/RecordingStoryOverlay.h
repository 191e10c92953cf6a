#pragma once
// A story overlay that writes each call, one line each, for the tests of the
// play and date-title controllers, which need no layout: "showStatusIcon
// <kind> <autoHide 0|1> <seconds>", "hideStatusIcon", "clearDayTitle",
// "resetDateWindow <mode>", "showDayTitle <route> <name>", "setDayTitleSpeed
// <route> <text> <speed>", "fadeBlack <level> <front 0|1>" (numbers as %g).
// With `iconsMissing` the icon calls change nothing and are not written, as
// on a layout without its icons.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/app/menu/StoryOverlay.h"

namespace dravel::test {

class RecordingStoryOverlay final : public mirel::app::menu::StoryOverlay {
public:
    void showStatusIcon(std::int32_t kind, bool autoHide, float seconds) override
    {
        if (iconsMissing || kind < 0 || kind > kLastIcon) {
            return;
        }
        icon_ = kind;
        record("showStatusIcon " + std::to_string(kind) + (autoHide ? " 1 " : " 0 ") + number(seconds));
    }
    void hideStatusIcon() override
    {
        if (iconsMissing || icon_ == kNoIcon) {
            return;
        }
        icon_ = kNoIcon;
        record("hideStatusIcon");
    }
    std::int32_t statusIcon() const override { return icon_; }
    void clearDayTitle() override { record("clearDayTitle"); }
    void resetDateWindow(std::int32_t mode) override { record("resetDateWindow " + std::to_string(mode)); }
    void showDayTitle(std::int32_t route, const std::string& name) override
    {
        record("showDayTitle " + std::to_string(route) + " " + name);
    }
    void setDayTitleSpeed(std::int32_t route, const std::string& text, float speed) override
    {
        record("setDayTitleSpeed " + std::to_string(route) + " " + text + " " + number(speed));
    }
    void fadeBlack(float level, bool front) override { record("fadeBlack " + number(level) + (front ? " 1" : " 0")); }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool iconsMissing = false;

private:
    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::int32_t icon_ = kNoIcon;
    std::vector<std::string> calls_;
};

} // namespace dravel::test
