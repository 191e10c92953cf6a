/*
 * Keeps scene objects in one linked list per kind, with the kind chosen from the object's type
 * number. Adding and removing go straight to that list, while a lookup by key walks all lists.
 * Objects are linked and unlinked here but not deleted; ObjectFactory does that.
 */
#include "dravel/fw/world/ObjectContainer.h"

#include "dravel/fw/util/Assert.h"

namespace dravel::fw::world {

// The three camera types 1 to 3 share one list, so type 2 gives kCameras. An unknown number
// asserts, and where the assertion does not stop the program it lands in kOther.
ObjectContainer::Kind ObjectContainer::kindOf(int typeNumber)
{
    switch (typeNumber) {
    case 1:
    case 2:
    case 3:
        return Kind::kCameras;
    case 4:
        return Kind::kActors;
    case 5:
        return Kind::kEffects;
    default:
        DRAVEL_ASSERT(false);
        return Kind::kOther;
    }
}

ObjectContainer::List& ObjectContainer::listOf(const scene::SceneObject& object)
{
    return lists_[static_cast<std::size_t>(kindOf(object.typeNumber()))];
}

// The key must be set before this call and be unique across all kinds, not just within its own
// list. New objects go to the front, so iteration meets the newest first.
void ObjectContainer::add(scene::SceneObject* object)
{
    const scene::SceneObject* testp = findObject(object->keyRef());
    DRAVEL_ASSERT(testp == 0);
    listOf(*object).pushFront(object);
}

void ObjectContainer::remove(scene::SceneObject* object)
{
    // The list is worked out again from the type number, which must not have changed since add.
    listOf(*object).remove(object);
}

scene::SceneObject* ObjectContainer::findObject(const orlet::OlQID& key) const
{
    for (const List& list : lists_) {
        for (scene::SceneObject* object = list.head(); object != nullptr; object = object->nextNode()) {
            if (object->matchKey(key)) {
                return object;
            }
        }
    }
    return nullptr;
}

} // namespace dravel::fw::world
