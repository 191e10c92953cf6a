// The view system's name tables: the vocabulary of view definitions and of
// view commands, both ways.
#include "dravel/fw/view/System.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::view {
namespace {

// Gives 0 for an unknown name, so 0 must stay free of real meanings in the tables read through
// here; their entries start at 1. Names match exactly, including case. The view is copied into a
// std::string because that is the table's key type.
std::uint8_t lookUp(const std::unordered_map<std::string, std::uint8_t>& table, std::string_view name)
{
    const auto found = table.find(std::string(name));
    return found != table.end() ? found->second : 0;
}

// The returned text belongs to the table's own string, so it must not be freed and lasts only as
// long as the entry. An unknown value gives null, which callers must handle before printing.
const char* nameOf(const std::map<std::uint8_t, std::string>& table, std::uint8_t value)
{
    const auto found = table.find(value);
    return found != table.end() ? found->second.c_str() : nullptr;
}

} // namespace

// Enters each pair in both directions, so {1, "focus"} answers both "focus" and 1. emplace keeps
// the first entry: a name or value given twice does not replace the earlier one.
void System::fill(NameTable& byName, ValueTable& names,
                  std::initializer_list<std::pair<std::uint8_t, const char*>> entries)
{
    for (const auto& [value, name] : entries) {
        byName.emplace(name, value);
        names.emplace(value, name);
    }
}

// Called from the constructor, so the tables are complete before the first lookup.
void System::fillTables()
{
    fill(inputTypeByName_, inputTypeNames_,
         {{1, "focus"}, {2, "cursor"}, {3, "longpress"}, {4, "repeat"}, {5, "visible"}, {6, "allowRepeat"}});
    // The numbers must agree with CommandType, whose values are cast to std::uint8_t to find their
    // names here. Unlike the other tables this one has an entry for 0, "None".
    fill(commandTypeByName_, commandTypeNames_,
         {{0, "None"},
          {1, "ChangeView"},
          {2, "ChangeFocus"},
          {3, "Input"},
          {4, "PushView"},
          {5, "PopView"},
          {6, "ChangeSelectedIndex"},
          {7, "Click"},
          {8, "MoveLeft"},
          {9, "MoveRight"},
          {10, "MoveUp"},
          {11, "MoveDown"},
          {12, "UserImplemented"},
          {13, "GetFocus"}});
    // The right-stick events run up, left, down, right, while the buttons below run up, down,
    // left, right; eventOfButton_ has to cross the middle two.
    fill(eventByName_, eventNames_,
         {{1, "onButtonClicked"},
          {2, "onCollisionClicked"},
          {3, "onListItemClicked"},
          {4, "onWidgetOpen"},
          {5, "onWidgetOpened"},
          {6, "onWidgetClosed"},
          {7, "onViewEntered"},
          {8, "onButtonSetChanged"},
          {9, "onButtonLongPressed"},
          {10, "onLeft"},
          {11, "onRight"},
          {12, "onUp"},
          {13, "onDown"},
          {14, "onDecide"},
          {15, "onCancel"},
          {16, "onL1"},
          {17, "onR1"},
          {18, "onX"},
          {19, "onY"},
          {20, "onL2"},
          {21, "onR2"},
          {22, "onL3"},
          {23, "onR3"},
          {24, "onSelect"},
          {25, "onStart"},
          {26, "onRightUp"},
          {27, "onRightLeft"},
          {28, "onRightDown"},
          {29, "onRightRight"}});
    fill(parameterKindByName_, parameterKindNames_,
         {{1, "view"}, {2, "component"}, {3, "inputType"}, {4, "offset"}, {5, "button"}, {6, "loop"}});
    // A new button needs an entry in eventOfButton_ as well, or it raises no event.
    fill(buttonByName_, buttonNames_,
         {{1, "Decide"},
          {2, "Cancel"},
          {3, "Left"},
          {4, "Right"},
          {5, "Up"},
          {6, "Down"},
          {7, "L1"},
          {8, "R1"},
          {9, "L2"},
          {10, "R2"},
          {11, "L3"},
          {12, "R3"},
          {13, "Select"},
          {14, "Start"},
          {15, "RightUp"},
          {16, "RightDown"},
          {17, "RightLeft"},
          {18, "RightRight"}});
    // The right-stick buttons do not raise their events in button order.
    eventOfButton_ = {{1, 14},  {2, 15},  {3, 10},  {4, 11},  {5, 12},  {6, 13},  {7, 16},  {8, 17},  {9, 20},
                      {10, 21}, {11, 22}, {12, 23}, {13, 24}, {14, 25}, {15, 26}, {16, 28}, {17, 27}, {18, 29}};
}

// Null is answered with 0, like an unknown name; building the string_view from a null pointer
// would be undefined.
std::uint8_t System::parseEvent(const char* name) const
{
    return name != nullptr ? lookUp(eventByName_, name) : 0;
}

std::uint8_t System::parseInputType(const char* name) const
{
    return name != nullptr ? lookUp(inputTypeByName_, name) : 0;
}

// `piece` needs no terminating zero, as only `length` characters are read. The table is searched
// directly instead of through lookUp, because a 0 from there could not tell "None" from an
// undefined name, and only the latter is warned about.
std::uint8_t System::parseCommandType(const char* piece, std::size_t length) const
{
    const std::string_view name(piece, length);
    const auto found = commandTypeByName_.find(std::string(name));
    if (found == commandTypeByName_.end()) {
        // The precision of %.*s must be an int, hence the cast; it stops the output at the end of
        // the piece.
        orlet::OlLogger::warn("CommandType %.*s は未定義です。", static_cast<int>(length), piece);
        return 0;
    }
    return found->second;
}

// Takes a piece of a longer text like parseCommandType, but an unknown kind gives 0 without a
// warning.
std::uint8_t System::parseParameterKind(const char* piece, std::size_t length) const
{
    return lookUp(parameterKindByName_, std::string_view(piece, length));
}

std::uint8_t System::parseButton(const char* name) const
{
    return name != nullptr ? lookUp(buttonByName_, name) : 0;
}

// Button and event numbers differ: "L2" parses to button 9, which raises event 20, "onL2". Button
// 0, the result for an unknown name, has no entry and gives event 0, so a failed parse carries
// through.
std::uint8_t System::eventOfButton(std::uint8_t button) const
{
    const auto found = eventOfButton_.find(button);
    return found != eventOfButton_.end() ? found->second : 0;
}

// Event 0 has no name and gives null.
const char* System::eventName(std::uint8_t value) const
{
    return nameOf(eventNames_, value);
}

// Here 0 gives "None"; null is left for values above 13.
const char* System::commandTypeName(std::uint8_t value) const
{
    return nameOf(commandTypeNames_, value);
}

const char* System::parameterKindName(std::uint8_t value) const
{
    return nameOf(parameterKindNames_, value);
}

const char* System::buttonName(std::uint8_t value) const
{
    return nameOf(buttonNames_, value);
}

const char* System::inputTypeName(std::uint8_t value) const
{
    return nameOf(inputTypeNames_, value);
}

} // namespace dravel::fw::view
