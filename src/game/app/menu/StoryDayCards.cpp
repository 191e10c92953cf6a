/*
 * Maps a day title to the layout node that shows it. The mode picks one of three tables: a date is
 * turned into a window node, while an interlude name is matched whole first and then by its number
 * of hyphenated pieces. The functions keep no state, so the same arguments give the same node.
 */
#include "game/app/menu/StoryDayCards.h"

#include <cstddef>
#include <cstdlib>

namespace mirel::app::menu::daycards {
namespace {

std::string titleCardOf(const std::string& name, std::size_t pieces, std::int32_t route)
{
    // Exact names come before the piece count. "11-2" is special on route 2 alone; on other routes
    // it falls through to "interlude_n".
    if (name == "10-5" || (name == "11-2" && route == 2) || name == "12-3") {
        return "interlude_r";
    }
    if (name == "16-2" && route == 1) {
        return "interlude_w";
    }
    if ((name == "mirel" || name == "mirel2") && pieces < 3) {
        return "opening";
    }
    if (name == "epilogue_in") {
        return "epilogue";
    }
    if (name == "epilogue_in2") {
        return "epilogue2";
    }
    // "10-33-out" splits into three pieces and gets "interlude_ro"; another three-piece name such
    // as "10-34-out" gets "interlude_o".
    if (pieces >= 3) {
        const bool returning = name == "10-33-out" || name == "12-14-out" || (name == "11-16-out" && route == 2);
        return returning ? "interlude_ro" : "interlude_o";
    }
    return "interlude_n";
}

std::string secondTitleCardOf(const std::string& name)
{
    if (name == "10-5" || name == "11-2" || name == "12-3") {
        return "interlude_r";
    }
    return name == "16-2" ? "date_win_n" : "interlude_n";
}

} // namespace

std::vector<std::string> splitAtHyphen(std::string_view text)
{
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t hyphen = text.find('-');
        // Empty pieces are dropped, so "10--5" and "-10-5" both give "10" and "5".
        if (const std::string_view piece = text.substr(0, hyphen); !piece.empty()) {
            pieces.emplace_back(piece);
        }
        text.remove_prefix(hyphen == std::string_view::npos ? text.size() : hyphen + 1);
    }
    return pieces;
}

DateWindow dateWindowOf(const std::string& date)
{
    // atoi reads decimal despite the leading zero: "0715" gives 715, so the day is 7/15, the day
    // before 7/14 and the sub-index 15.
    const std::int32_t number = std::atoi(date.c_str());
    DateWindow window{"date_win_n3", {number / 100, number % 100}, {number / 100, number % 100 - 1}, number % 100};
    // The story's calendar turns from July to August.
    if (date == "0731") {
        window.node = "date_win_n2";
        window.b.day = 31;
        window.subIndex = 0;
    } else if (date == "0801") {
        window.node = "date_win_n";
        // Subtracting one from the day would give 8/0 here, so the date before is set by hand.
        window.b = {7, 31};
    } else if (date == "0810") {
        window.node = "date_win_n4";
    }
    return window;
}

std::string dayCardOf(std::int32_t mode, const std::string& name, std::int32_t route)
{
    switch (mode) {
    case 0:
        return dateWindowOf(name).node;
    case 1:
        return titleCardOf(name, splitAtHyphen(name).size(), route);
    case 2:
        return secondTitleCardOf(name);
    default:
        return {};
    }
}

} // namespace mirel::app::menu::daycards
