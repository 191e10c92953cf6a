#pragma once
// The compact text form of a view definition that mkview reads. One
// statement a line; '#' starts a comment line; a value with spaces is
// written in double quotes.
//
//   page NAME
//   box ID X Y W H [parent=ID] [label=TEXT] [style=TEXT] [NAME=VALUE]...
//   edge ID SOURCE TARGET [parent=ID] [style=TEXT] [points="X,Y X,Y"] [NAME=VALUE]...
//
// A box's label defaults to its id; its parent to the page's layer cell "1".
// Any NAME=VALUE beyond those keys is a property: the cell is then written
// in the `object` form, otherwise as a bare `mxCell`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mkview {

struct Cell {
    bool edge = false;
    std::string id;
    std::string label;
    std::string parent = "1";
    std::string style;
    std::string x, y, width, height; // boxes
    std::string source, target;      // edges
    std::vector<std::pair<std::string, std::string>> points;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct PageSource {
    std::string name;
    std::vector<Cell> cells;
};

// The pages of the description, or nullopt after `error` got "LINE: WHY".
std::optional<std::vector<PageSource>> parseViewSource(const std::string& text, std::string& error);

} // namespace mkview
