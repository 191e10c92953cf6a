/*
 * Binds view events to commands and runs them when input arrives. CommandMap::create parses each
 * property of a diagram element into an event and a Command, and marks the map when a pad event is
 * among them. At run time dispatch walks a fixed table of input bits, looks up the command for
 * each bit that is set and has the object execute it, until one reports itself done. The table's
 * order is therefore the priority between events.
 */
#include "dravel/fw/view/CommandMap.h"

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {
namespace {

struct DispatchRow {
    bool onNewPress; // mask2, else mask4
    std::uint32_t bit;
    ViewEvent event;
};

// Decide and Cancel answer a new press only; X and Y come last as the
// fallbacks of the right-stick bits they share.
constexpr DispatchRow kDispatchOrder[] = {
    {true, 0x40000000, ViewEvent::onDecide},
    {true, 0x80000000, ViewEvent::onCancel},
    {false, kInputRight, ViewEvent::onRight},
    {false, kInputLeft, ViewEvent::onLeft},
    {false, kInputUp, ViewEvent::onUp},
    {false, kInputDown, ViewEvent::onDown},
    {false, 0x10, ViewEvent::onRightUp},
    {false, 0x80, ViewEvent::onRightLeft},
    {false, 0x40, ViewEvent::onRightDown},
    {false, 0x20, ViewEvent::onRightRight},
    {false, 0x100, ViewEvent::onL1},
    {false, 0x400, ViewEvent::onL2},
    {false, 0x1000, ViewEvent::onL3},
    {false, 0x200, ViewEvent::onR1},
    {false, 0x800, ViewEvent::onR2},
    {false, 0x2000, ViewEvent::onR3},
    {false, 0x4000, ViewEvent::onSelect},
    {false, 0x8000, ViewEvent::onStart},
    {false, 0x10, ViewEvent::onY},
    {false, 0x80, ViewEvent::onX},
};

// A range test on the enum values: it holds only while the pad events lie together between onLeft
// and onRightRight.
bool isPadEvent(std::uint8_t event)
{
    return event >= static_cast<std::uint8_t>(ViewEvent::onLeft) &&
           event <= static_cast<std::uint8_t>(ViewEvent::onRightRight);
}

} // namespace

std::shared_ptr<CommandMap> CommandMap::create(const ViewBuilder& builder,
                                               const std::vector<diagram::Property>& properties)
{
    // No properties means no map at all, so callers must expect null.
    if (properties.empty()) {
        return nullptr;
    }
    auto map = std::make_shared<CommandMap>();
    const System& system = builder.vocabulary();
    for (const diagram::Property& property : properties) {
        const std::uint8_t event = system.parseEvent(property.name);
        if (event == 0) {
            continue;
        }
        // A property without a value is read as an empty text, which Command::create accepts, so
        // the event is still stored with an untyped command.
        std::shared_ptr<Command> command = Command::create(builder, property.value != nullptr ? property.value : "");
        if (command == nullptr) {
            ViewLog::print("イベント \"%s\" のロードに失敗しました。", property.name);
            continue;
        }
        map->commands_.emplace(static_cast<ViewEvent>(event), std::move(command));
        if (isPadEvent(event)) {
            // Reached only for a command that loaded; a pad event whose command failed does not
            // set the flag.
            map->flags_ |= kListenAlways;
        }
    }
    return map;
}

// The map keeps ownership; null means that nothing is bound to the event.
const Command* CommandMap::find(ViewEvent event) const
{
    const auto found = commands_.find(event);
    return found != commands_.end() ? found->second.get() : nullptr;
}

CommandResult CommandMap::dispatch(Service& service, View& view, Object& object, const FvInputValue& value,
                                   FvFocus* focus) const
{
    // A command that is not done does not stop the walk. With 0x10 set in mask4, onRightUp is
    // tried first; if it has no command or its command is not done, onY gets its turn further
    // down.
    for (const DispatchRow& row : kDispatchOrder) {
        const std::uint32_t mask = row.onNewPress ? value.mask2 : value.mask4;
        if ((mask & row.bit) == 0) {
            continue;
        }
        const Command* command = find(row.event);
        if (command == nullptr) {
            continue;
        }
        const CommandResult result = object.executeCommand(service, view, *command, focus);
        if (result.done()) {
            return result;
        }
    }
    return {};
}

} // namespace dravel::fw::view
