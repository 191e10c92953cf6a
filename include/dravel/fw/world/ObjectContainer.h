#pragma once
// The world's scene objects in four lists by kind: actors (4), cameras (1 to
// 3), other (any other kind, an assertion) and effects (5). Keys are unique
// across the lists; a new object goes to the head of its list. The container
// links the objects; the object factory owns and deletes them.
#include <cstddef>

#include "dravel/fw/util/ListNode.h"
#include "dravel/fw/world/scene/SceneObject.h"

namespace dravel::fw::world {

class ObjectContainer {
public:
    using List = util::IntrusiveList<scene::SceneObject>;
    enum class Kind { kActors, kCameras, kOther, kEffects };

    // The list a kind number goes to; "false" is asserted for an unknown one.
    static Kind kindOf(int typeNumber);

    // Asserts "testp == 0" when the key is taken, then adds the object anyway.
    void add(scene::SceneObject* object);
    void remove(scene::SceneObject* object);
    // Actors, then cameras, other and effects: the first with the key.
    scene::SceneObject* findObject(const orlet::OlQID& key) const;
    const List& list(Kind kind) const { return lists_[static_cast<std::size_t>(kind)]; }

private:
    List& listOf(const scene::SceneObject& object);

    List lists_[4];
};

} // namespace dravel::fw::world
