#pragma once
// The common base of a view and the frames, layers, widgets and components
// below it: a name, a parent, the path the view log prints, the object's
// command map and the command execution they all share.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/view/ViewTypes.h"

namespace dravel::fw::diagram {
class Object;
}

namespace dravel::fw::view {

class Command;
class CommandMap;
class Component;
class ConnectionObject;
class Object;
class Service;
class View;
class ViewBuilder;
struct FvFocus;

// What running a command or handling input gave: done when `object` (the
// object that did it) is set.
struct CommandResult {
    Object* object = nullptr;
    CommandType type = CommandType::None;

    bool done() const { return object != nullptr; }
};

class Object {
public:
    // What a view and its objects are built with. Every object that reports
    // itself (one with connections) is kept when it lies deeper than the one
    // kept so far, and the report goes on to the enclosing context, so each
    // context ends up with the first object found at its deepest level.
    class LoadContext {
    public:
        LoadContext(ViewBuilder& builder, View& view) : builder_(builder), view_(view) {}
        LoadContext(const LoadContext&) = delete;
        LoadContext& operator=(const LoadContext&) = delete;

        // A context one level deeper that passes its reports on to this one;
        // it must not outlive this one.
        LoadContext deeper() { return LoadContext(this); }

        ViewBuilder& builder() const { return builder_; }
        View& view() const { return view_; }
        std::uint16_t level() const { return level_; }
        ConnectionObject* deepestReported() const { return reported_; }
        void report(ConnectionObject* object, std::uint16_t level);

    private:
        explicit LoadContext(LoadContext* parent)
            : builder_(parent->builder_), view_(parent->view_), level_(parent->level_ + 1), parent_(parent)
        {
        }

        ViewBuilder& builder_;
        View& view_;
        std::uint16_t level_ = 0;
        LoadContext* parent_ = nullptr;
        ConnectionObject* reported_ = nullptr;
        std::uint16_t reportedLevel_ = 0;
    };

    virtual ~Object() = default;

    virtual const std::string& getName() const = 0;
    virtual Object* getParent() const = 0;
    // The component a command acts on, or null (the base has none).
    virtual Component* resolveTarget(Service& service, const Command& command, View& view);
    // The object's own input commands for one frame's input.
    virtual CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) = 0;
    // snprintf's answer for the name: the full length even when cut.
    virtual int printName(char* buffer, std::size_t size) const;
    // The base cannot be clicked: the empty result.
    virtual CommandResult click(Service& service, int button);
    // The commands every object carries out (views, changes of focus,
    // clicks); others are logged as unsupported and fail.
    virtual CommandResult executeCommand(Service& service, View& view, const Command& command, FvFocus* focus);

    // "/" and the name of every object from the top down to this one. The
    // length written, or 0 when `size` (3 at least for a separator, a name
    // byte and the terminator) does not hold it.
    int writePath(char* buffer, std::size_t size) const;

    // Null when the definition gave the object no commands.
    const std::shared_ptr<CommandMap>& commandMap() const { return commandMap_; }
    // The object's command for `event` carried out; empty without one.
    CommandResult runEvent(Service& service, View& view, ViewEvent event, FvFocus* focus);
    bool fireEvent(Service& service, View& view, ViewEvent event, FvFocus* focus)
    {
        return runEvent(service, view, event, focus).done();
    }

protected:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Makes the command map from the diagram object's properties and enters
    // the object in the view's input levels at `level` when it listens
    // always.
    void loadCommands(LoadContext& context, const diagram::Object& data);

    std::shared_ptr<CommandMap> commandMap_;
};

} // namespace dravel::fw::view
