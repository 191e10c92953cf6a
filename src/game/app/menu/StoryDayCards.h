#pragma once
// Which date window or title card the story overlay shows for a day title.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::menu::daycards {

// The non-empty pieces of `text` between '-'.
std::vector<std::string> splitAtHyphen(std::string_view text);

// One date of a window: month, then day.
struct WindowDate {
    std::int32_t month = 0;
    std::int32_t day = 0;
};
// A date window: its node, the "a" date (the day), the "b" date (the day
// before) and the sub-index of the day's pictures.
struct DateWindow {
    std::string node;
    WindowDate a;
    WindowDate b;
    std::int32_t subIndex = 0;
};
// The window of a "MMDD" date, with the days the calendar skips.
DateWindow dateWindowOf(const std::string& date);

// The node shown for `name` in date-window mode `mode` (0 the date window,
// 1 and 2 the title cards); empty for any other mode.
std::string dayCardOf(std::int32_t mode, const std::string& name, std::int32_t route);

} // namespace mirel::app::menu::daycards
