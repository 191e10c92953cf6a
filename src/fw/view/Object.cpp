/*
 * Holds what view objects have in common: reporting through nested load contexts, loading a
 * command map and writing an object's path from the root down. Path writing relies on getParent()
 * ending in null at the top.
 */
#include "dravel/fw/view/Object.h"

#include <cstdio>

#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {

void Object::LoadContext::report(ConnectionObject* object, std::uint16_t level)
{
    // Only a strictly higher level replaces the kept object: after reports at 2, 5 and 5 the first
    // 5 stays. The report goes to the parent context either way, which compares it with its own
    // level.
    if (level > reportedLevel_) {
        reported_ = object;
        reportedLevel_ = level;
    }
    if (parent_ != nullptr) {
        parent_->report(object, level);
    }
}

void Object::loadCommands(LoadContext& context, const diagram::Object& data)
{
    commandMap_ = CommandMap::create(context.builder(), data.cell().getProperties());
    if (commandMap_ != nullptr && commandMap_->listensAlways()) {
        context.view().addInputLevel(*this, context.level());
    }
}

int Object::printName(char* buffer, std::size_t size) const
{
    return std::snprintf(buffer, size, "%s", getName().c_str());
}

int Object::writePath(char* buffer, std::size_t size) const
{
    // Written from the top down without recursion: a chain deeper than the
    // buffer cannot fit (each level takes a separator), so it is refused
    // before any walk.
    std::size_t depth = 0;
    for (const Object* object = this; object != nullptr; object = object->getParent()) {
        if (++depth > size) {
            return 0;
        }
    }
    std::size_t used = 0;
    // The level is the number of parent steps from this object. At depth 3 it runs 2, 1, 0, so the
    // root is written first and this object last.
    for (std::size_t level = depth; level-- > 0;) {
        const Object* object = this;
        for (std::size_t step = 0; step < level; ++step) {
            object = object->getParent();
        }
        // Room for the slash, one character and the terminator.
        if (size - used < 3) {
            return 0;
        }
        buffer[used++] = '/';
        const int written = object->printName(buffer + used, size - used);
        // snprintf returns the length it wanted to write, so a value reaching the remaining size
        // means the name was cut. The result is then 0, though the buffer may already hold part of
        // the path.
        if (written < 0 || static_cast<std::size_t>(written) >= size - used) {
            return 0;
        }
        used += static_cast<std::size_t>(written);
    }
    return static_cast<int>(used);
}

} // namespace dravel::fw::view
