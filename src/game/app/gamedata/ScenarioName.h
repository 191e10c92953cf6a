#pragma once
// Scenario file names taken apart: a route file is "<route word><day word>
// 日目-NN.ks", the special pieces have names of their own (see GameNames).
// Route numbers are GameNames' kRoute* values.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirel::app::gamedata {

// The non-empty fields of `text` between `delimiter`s, in order.
std::vector<std::string> splitStringNonEmpty(std::string_view text, char delimiter);

// (day, index) of a route file name: the day from its Japanese day word, the
// index from the leading digits of the second "-" field; -1 for either when
// the name does not have it.
std::pair<std::int32_t, std::int32_t> parseDayTitle(std::string_view name);

// Route, day and index of any scenario file name. Outputs that the name does
// not decide keep the caller's values (callers preset the numbers to -1).
// True when the route is 0 or more; an empty name sets only the route, to -1.
bool parseScenarioNumbers(std::string_view name, std::int32_t& route, std::int32_t& day, std::int32_t& index);

// Where a matched name's TIMELINE_DATA row is found: a fixed label, the row
// of the scenario itself, or nowhere.
struct TitleSource {
    const char* label = nullptr;
    bool byScenario = false;
};

// parseScenarioNumbers, and where the name's row is found.
TitleSource matchScenarioName(std::string_view name, std::int32_t& route, std::int32_t& day, std::int32_t& index);

// parseScenarioNumbers, and the `title` cell of the name's TIMELINE_DATA row
// when one is found.
bool parseScenarioName(std::string_view name, std::string& title, std::int32_t& route, std::int32_t& day,
                       std::int32_t& index);

} // namespace mirel::app::gamedata
