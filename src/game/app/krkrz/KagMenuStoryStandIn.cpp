/*
 * Keeps the number of the shown status icon and turns the menu calls into text lines, which
 * `record` appends in call order. Arguments are joined by single spaces without quoting, so a
 * title with spaces cannot be split back reliably. The list grows until `clearCalls` empties it.
 */
#include "game/app/krkrz/KagMenuStoryStandIn.h"

#include <cstdio>
#include <utility>

namespace mirel::app::menu {
namespace {

// Floats as the recorded lines show them: "%g", so 1.5 reads "1.5".
std::string number(double value)
{
    // Large enough, as "%g" prints at most six significant digits, a sign and an exponent. The
    // rounding also hides float widening: 0.1f reads "0.1".
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

void MenuStory::showStatusIcon(std::int32_t kind, bool autoHide, float seconds)
{
    // A locked call changes no icon and leaves no line.
    if (iconsLocked_) {
        return;
    }
    icon_ = kind;
    record("showStatusIcon " + std::to_string(kind) + (autoHide ? " 1 " : " 0 ") + number(seconds));
}

void MenuStory::hideStatusIcon()
{
    // Works while the icons are locked too, unlike showing one.
    icon_ = kNoIcon;
    record("hideStatusIcon");
}

void MenuStory::playNodeAnimation(const std::string& node, const std::string& label)
{
    record(node + " " + label);
}

void MenuStory::clearDayTitle()
{
    record("clearDayTitle");
}

void MenuStory::resetDateWindow(std::int32_t kind)
{
    record("resetDateWindow " + std::to_string(kind));
}

void MenuStory::showDayTitle(std::int32_t day, const std::string& text)
{
    record("showDayTitle " + std::to_string(day) + " " + text);
}

void MenuStory::setDayTitleLine(std::int32_t day, const std::string& text, float speed)
{
    record("setDayTitleLine " + std::to_string(day) + " " + text + " " + number(speed));
}

void MenuStory::fadeBlack(float progress, bool front)
{
    record("fadeBlack " + number(progress) + (front ? " 1" : " 0"));
}

void MenuStory::updateStatusIcon(float) {}

void MenuStory::record(std::string line)
{
    calls_.push_back(std::move(line));
}

} // namespace mirel::app::menu
