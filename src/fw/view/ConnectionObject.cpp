/*
 * Gives a connection object its input flags and its links to other objects, and answers questions
 * about the graph these links form. `load` reads the commands, then the input types, then the
 * links, and sets the connected flag when a link was resolved. `getCursorElement` later decides by
 * those flags and the element's kind whether the object can take the cursor. The graph questions
 * rest on `findConnected`, which walks links, parents and children alike; `reaches` and
 * `findGroupedAncestor` only choose what to test for.
 */
#include "dravel/fw/view/ConnectionObject.h"

#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_set>

#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"

namespace dravel::fw::view {
namespace {

// The numbers have to agree with what the vocabulary's `parseInputType` returns; 0 is left out
// because it marks a property that is no input type.
enum InputType : std::uint8_t { kFocus = 1, kCursor = 2, kLongPress = 3, kRepeat = 4, kVisible = 5 };

// Empty text is blank too. The pointer must not be null, which is why the caller puts "" in place
// of a missing value.
bool isBlankText(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\v' && *text != '\f' && *text != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

void ConnectionObject::resolveConnections(const ViewBuilder& builder, const diagram::Object& diagramObject)
{
    // Links are appended to those already there, so the room for both is reserved.
    connections_.reserve(connections_.size() + diagramObject.links().size());
    for (const diagram::Link& link : diagramObject.links()) {
        ConnectionObject* target = builder.componentFor(link.target);
        if (target == nullptr) {
            target = builder.widgetFor(link.target);
        }
        // A link to neither a component nor a widget is dropped here, so the stored targets are
        // not null. The pad search relies on that and uses them unchecked.
        if (target != nullptr) {
            connections_.push_back({target, link.dx, link.dy, link.allowRepeat});
        }
    }
}

void ConnectionObject::load(LoadContext& context, const diagram::Object& data)
{
    loadCommands(context, data);
    readInputTypes(context.builder(), data);
    resolveConnections(context.builder(), data);
    // Only links that were resolved count: an object whose links all lead nowhere does not get the
    // flag and can take the cursor only for another reason.
    if (!connections_.empty()) {
        inputFlags_ |= kInputFlagConnected;
        context.report(this, context.level());
    }
}

void ConnectionObject::readInputTypes(const ViewBuilder& builder, const diagram::Object& data)
{
    // "visible" absent counts as 0: the cursor is not shown on the element.
    bool visibleSeen = false;
    int visible = 0;
    for (const diagram::Property& property : data.cell().getProperties()) {
        const std::uint8_t type = builder.vocabulary().parseInputType(property.name);
        if (type == 0) {
            continue;
        }
        const char* text = property.value != nullptr ? property.value : "";
        const bool present = !isBlankText(text);
        int number = 0;
        // Text that does not start with a number reads as 0, while trailing characters are
        // ignored: "yes" gives 0 and "3px" gives 3.
        if (present && std::sscanf(text, "%d", &number) != 1) {
            number = 0;
        }
        switch (type) {
        // Focus and cursor are plain switches: a blank value or 0 clears a flag that was set
        // before.
        case kFocus:
            inputFlags_ = present && number != 0 ? inputFlags_ | kInputFlagFocus : inputFlags_ & ~kInputFlagFocus;
            break;
        case kCursor:
            inputFlags_ = present && number != 0 ? inputFlags_ | kInputFlagCursor : inputFlags_ & ~kInputFlagCursor;
            break;
        // Long press and repeat shut each other out, and the later property wins. Unlike the two
        // switches above, a blank value or 0 changes neither flag.
        case kLongPress:
            if (present && number != 0) {
                inputFlags_ = (inputFlags_ | kInputFlagLongPress) & ~kInputFlagRepeat;
            }
            break;
        case kRepeat:
            if (present && number != 0) {
                inputFlags_ = (inputFlags_ | kInputFlagRepeat) & ~kInputFlagLongPress;
            }
            break;
        case kVisible:
            visibleSeen = present;
            visible = number;
            break;
        default:
            break;
        }
    }
    // Decided after the loop because the property may not occur at all. A blank value counts as
    // absent, so "" and "0" both hide the cursor and "1" shows it.
    if (!visibleSeen || visible == 0) {
        inputFlags_ |= kInputFlagHidden;
    } else {
        inputFlags_ &= ~kInputFlagHidden;
    }
}

// Null means that the object cannot take the cursor now. A link or the cursor flag is enough to
// qualify; lists, magnetic sliders and attachment lists qualify by kind alone. The owner widget,
// if there is one, must also be shown.
tvn::gui::IGuiElement* ConnectionObject::getCursorElement() const
{
    tvn::gui::IGuiElement* element = getElement();
    if (element == nullptr) {
        return nullptr;
    }
    const std::int32_t kind = element->getKind();
    const bool canTake = (inputFlags_ & (kInputFlagConnected | kInputFlagCursor)) != 0 ||
                         kind == tvn::gui::kKindNumberList || kind == tvn::gui::kKindNumberMagneticSlider ||
                         kind == tvn::gui::kKindNumberAttachmentList;
    if (!canTake) {
        return nullptr;
    }
    tvn::gui::IGuiElement* owner = element->getOwnerWidget();
    return owner == nullptr || isElementShown(owner) ? element : nullptr;
}

// The name comes from the command's component parameter and the caller supplies the lookup. A
// missing parameter and an unknown name each log their own line, followed by the common one.
Component* ConnectionObject::findNamedTarget(const Command& command,
                                             const std::function<Component*(const std::string& name)>& lookUp) const
{
    const CommandParameter* name = command.findParameter(ParameterKind::component);
    if (name == nullptr) {
        ViewLog::printFor(this, "Parameter \"%s\" not found.", "component");
    } else if (Component* found = lookUp(name->value)) {
        return found;
    } else {
        ViewLog::printFor(this, "Component \"%s\" not found.", name->value.c_str());
    }
    ViewLog::printFor(this, "Target component not found.");
    return nullptr;
}

// Searches breadth first, so the match returned is one with the fewest steps from `start`. Each
// round holds the objects one step further out than the last.
ConnectionObject* ConnectionObject::findConnected(ConnectionObject* start,
                                                  const std::function<bool(ConnectionObject*)>& test)
{
    if (start == nullptr) {
        return nullptr;
    }
    // `start` is tested here and again in the first round when this fails, so `test` should not
    // depend on being called once per object.
    if (test(start)) {
        return start;
    }
    std::unordered_set<ConnectionObject*> visited;
    std::vector<ConnectionObject*> level{start};
    while (!level.empty()) {
        std::vector<ConnectionObject*> next;
        const auto add = [&](ConnectionObject* neighbour) {
            if (neighbour != nullptr && visited.count(neighbour) == 0) {
                next.push_back(neighbour);
            }
        };
        for (ConnectionObject* object : level) {
            // `add` checks only the objects already visited, so two objects of one round can both
            // queue the same neighbour; the second copy is dropped here. This also ends cycles.
            if (!visited.insert(object).second) {
                continue;
            }
            if (test(object)) {
                return object;
            }
            for (const Connection& connection : object->connections_) {
                add(connection.target);
            }
            // Through the parent the walk leaves the subtree of `start` and can come to siblings
            // and their links.
            add(object->getParentConnection());
            for (std::size_t i = 0; i < object->getChildCount(); ++i) {
                add(object->getChild(i));
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

ConnectionObject* ConnectionObject::reaches(ConnectionObject* start, ConnectionObject* target)
{
    return findConnected(start, [target](ConnectionObject* object) { return object == target; });
}

// Tries the nearest ancestor first and returns the first one that a record in the focus order can
// reach. A record without a current object reaches nothing, as `findConnected` returns null for a
// null start.
ConnectionObject* ConnectionObject::findGroupedAncestor(const View& view) const
{
    for (ConnectionObject* ancestor = getParentConnection(); ancestor != nullptr;
         ancestor = ancestor->getParentConnection()) {
        for (const FvFocus* record : view.focusOrder()) {
            if (reaches(record->current, ancestor) != nullptr) {
                return ancestor;
            }
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
