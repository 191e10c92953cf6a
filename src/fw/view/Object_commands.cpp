// The commands every view object carries out, and running the command an
// object's map holds for an event.
#include <cstdio>

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Object.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {
namespace {

const char* typeName(const Service& service, CommandType type)
{
    const char* name = service.system().commandTypeName(static_cast<std::uint8_t>(type));
    return name != nullptr ? name : "";
}

// The Click command: the current view's component of that name, else the
// executing object (with a line when a name was given but not found).
bool runClick(Service& service, Object& self, const Command& command)
{
    View* current = service.currentView();
    if (current == nullptr) {
        return false;
    }
    Object* clicked = &self;
    if (const CommandParameter* name = command.findParameter(ParameterKind::component)) {
        if (Component* component = current->findComponentByName(name->value)) {
            clicked = component;
        } else {
            ViewLog::printFor(current, "Component \"%s\" not found.", name->value.c_str());
        }
    }
    int button = 0;
    if (!command.readNumber(ParameterKind::button, button)) {
        button = 0;
    }
    return clicked->click(service, button).done();
}

} // namespace

Component* Object::resolveTarget(Service& /*service*/, const Command& /*command*/, View& /*view*/)
{
    return nullptr;
}

CommandResult Object::click(Service& /*service*/, int /*button*/)
{
    return {};
}

CommandResult Object::executeCommand(Service& service, View& view, const Command& command, FvFocus* /*focus*/)
{
    const CommandType type = command.type();
    bool done = false;
    switch (type) {
    case CommandType::None:
        done = true;
        break;
    case CommandType::ChangeView:
    case CommandType::PushView: {
        const CommandParameter* name = command.findParameter(ParameterKind::view);
        if (name != nullptr) {
            done = type == CommandType::ChangeView ? service.changeView(name->value) : service.pushView(name->value);
        }
        break;
    }
    case CommandType::ChangeFocus:
        if (Component* target = resolveTarget(service, command, view)) {
            // A target whose group has no record is still a done change.
            if (FvFocus* record = view.findFocusOf(target)) {
                record->moveTo(target);
            }
            done = true;
        }
        break;
    case CommandType::PopView:
        done = service.popView();
        break;
    case CommandType::Click:
        done = runClick(service, *this, command);
        break;
    default:
        ViewLog::print("Command \"%s\" unsupported!", typeName(service, type));
        break;
    }
    if (!done) {
        ViewLog::print("Command \"%s\" failed!", typeName(service, type));
        return {};
    }
    return {this, type};
}

CommandResult Object::runEvent(Service& service, View& view, ViewEvent event, FvFocus* focus)
{
    if (commandMap_ == nullptr) {
        return {};
    }
    const Command* command = commandMap_->find(event);
    return command != nullptr ? executeCommand(service, view, *command, focus) : CommandResult{};
}

} // namespace dravel::fw::view
