#pragma once
// The commands of one view object, one per view event, and the order in
// which a frame's input is matched against them.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dravel/fw/diagram/CellRef.h"
#include "dravel/fw/view/Object.h"
#include "dravel/fw/view/ViewTypes.h"

namespace dravel::fw::view {

class Command;
class Service;
class View;
class ViewBuilder;
struct FvFocus;

class CommandMap {
public:
    // Null for an empty property list. Properties that are not view events
    // are skipped; a command that does not load leaves its event out; the
    // first property of an event wins.
    static std::shared_ptr<CommandMap> create(const ViewBuilder& builder,
                                              const std::vector<diagram::Property>& properties);

    // The command for `event`, or null.
    const Command* find(ViewEvent event) const;
    // Some command answers a pad event (10 to 29), so the owner takes part
    // in its view's per-frame input even without a focus.
    bool listensAlways() const { return (flags_ & kListenAlways) != 0; }

    // Runs `object`'s commands for the events the input raises, in the fixed
    // order (Decide and Cancel on a new press only, the rest also on
    // repeats, X and Y after the right-stick events they share bits with);
    // the first done result.
    CommandResult dispatch(Service& service, View& view, Object& object, const FvInputValue& value,
                           FvFocus* focus) const;

private:
    static constexpr std::uint8_t kListenAlways = 0x01;

    std::map<ViewEvent, std::shared_ptr<Command>> commands_;
    std::uint8_t flags_ = 0;
};

} // namespace dravel::fw::view
