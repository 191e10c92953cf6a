/*
 * Creates, loads, steps, draws and deletes the world's scene objects. Actors load over several
 * frames and wait in pending_ until loadStep reports 1; the other types go into the container as
 * soon as they are made. Each update first advances the pending loads, then updates the listed
 * objects and finally draws actors and effects. The factory owns the objects in both places and
 * deletes what is left in its destructor.
 */
#include "dravel/fw/world/ObjectFactory.h"

#include <algorithm>

#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneActor.h"
#include "dravel/fw/world/scene/SceneCamera.h"
#include "dravel/fw/world/scene/SceneDebugCamera.h"
#include "dravel/fw/world/scene/SceneVfx.h"

namespace dravel::fw::world {
namespace {

template <class Visit>
void forEachIn(const ObjectContainer::List& list, Visit visit)
{
    for (scene::SceneObject* object = list.head(); object != nullptr;) {
        // The successor is fetched before the visit, so a visit may remove and delete its own
        // object, but not the one after it.
        scene::SceneObject* next = object->nextNode();
        visit(*object);
        object = next;
    }
}

} // namespace

ObjectFactory::~ObjectFactory()
{
    using Kind = ObjectContainer::Kind;
    // Actors go first and effects last. Objects are unlinked directly instead of through remove,
    // so the world gets no onObjectRemoved call during teardown.
    for (const Kind kind : {Kind::kActors, Kind::kCameras, Kind::kOther, Kind::kEffects}) {
        while (scene::SceneObject* object = container_.list(kind).head()) {
            container_.remove(object);
            delete object;
        }
    }
    // Pending objects are in no container list, so the loop above does not reach them.
    for (scene::SceneObject* object : pending_) {
        delete object;
    }
}

// Makes an object of the numbered type, or returns null for an unknown number before anything is
// allocated. The factory keeps ownership of the returned pointer.
scene::SceneObject* ObjectFactory::create(int type, const orlet::OlQID& key, const std::string& text1,
                                          const std::string& text2, void* pointer, int number)
{
    scene::SceneObject* object = nullptr;
    switch (type) {
    case 1:
        object = new scene::SceneCamera(world_);
        break;
    case 2:
        object = new scene::SceneDebugCamera(world_);
        break;
    case 3:
        object = new scene::SceneDriverCamera(world_);
        break;
    case 4:
        object = new scene::SceneActor(world_, text1, text2);
        break;
    case 5:
        object = new scene::SceneVfx(world_, text1, pointer, number);
        break;
    default:
        return nullptr;
    }
    // The key comes before add, because the container checks for duplicates by key.
    object->setKey(key);
    if (object->asActor() != nullptr) {
        // Until its loading ends, an actor is not in the container, so removeByName does not find
        // it.
        pending_.push_back(object);
    } else {
        object->loadStep();
        container_.add(object);
    }
    return object;
}

bool ObjectFactory::removeByName(const orlet::OlQID& key)
{
    scene::SceneObject* object = container_.findObject(key);
    if (object == nullptr) {
        return false;
    }
    remove(object);
    return true;
}

// Unlinks first, then tells the world while the object is still alive, because onObjectRemoved
// asks it whether it is a camera. Deletion must come last.
void ObjectFactory::remove(scene::SceneObject* object)
{
    container_.remove(object);
    world_.onObjectRemoved(*object);
    delete object;
}

void ObjectFactory::update(float dt)
{
    // Gives each pending object one load step per update. A SceneActor needs at least three: the
    // first creates it, the second finds it ready but still returns 0, and the third returns 1. It
    // is then updated and drawn in that same frame.
    std::erase_if(pending_, [this](scene::SceneObject* object) {
        if (object->loadStep() != 1) {
            return false;
        }
        container_.add(object);
        return true;
    });
    using Kind = ObjectContainer::Kind;
    // Speed stretches an object's own time: a dt of 0.016 at speed 0.5 advances it by 0.008.
    const auto step = [dt](scene::SceneObject& object) { object.update(dt * object.getSpeed()); };
    forEachIn(container_.list(Kind::kCameras), step);
    forEachIn(container_.list(Kind::kActors), step);
    forEachIn(container_.list(Kind::kEffects), step);
    const auto draw = [](scene::SceneObject& object) { object.draw(); };
    // Drawing starts after all updates, so what is drawn reflects the finished state of the frame.
    forEachIn(container_.list(Kind::kActors), draw);
    forEachIn(container_.list(Kind::kEffects), draw);
}

} // namespace dravel::fw::world
