#pragma once
// The common base of a view and the frames, layers, widgets and components
// below it: a name, a parent and the path the view log prints.
//
// Stand-in: command maps, input dispatch and command execution join this
// base with the views' input layer; until then an object only has its place
// in the tree.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dravel::fw::view {

class ConnectionObject;
class View;
class ViewBuilder;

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
    // snprintf's answer for the name: the full length even when cut.
    virtual int printName(char* buffer, std::size_t size) const;

    // "/" and the name of every object from the top down to this one. The
    // length written, or 0 when `size` (3 at least for a separator, a name
    // byte and the terminator) does not hold it.
    int writePath(char* buffer, std::size_t size) const;

protected:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
};

} // namespace dravel::fw::view
