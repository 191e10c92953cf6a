#pragma once
// Makes, steps and deletes the world's scene objects. Cameras and effects
// are ready when made; an actor waits in `pending` until its loading steps
// report it ready, and only then joins the container.
#include <string>
#include <vector>

#include "dravel/fw/world/ObjectContainer.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::world {

class World;

class ObjectFactory : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    explicit ObjectFactory(World& world) : world_(world) {}
    // Deletes every object, the pending ones too.
    virtual ~ObjectFactory();

    // Type 1 scene camera, 2 debug camera, 3 driver camera, 4 actor (`text1`
    // model, `text2` animation), 5 effect (`text1` effect name; `pointer` and
    // `number` go to the plug-in); any other type makes nothing (null).
    virtual scene::SceneObject* create(int type, const orlet::OlQID& key, const std::string& text1,
                                       const std::string& text2, void* pointer, int number);
    // False when no object has the key.
    virtual bool removeByName(const orlet::OlQID& key);
    // Takes the object out of its list, tells the world and deletes it.
    virtual void remove(scene::SceneObject* object);

    // Loads the pending objects, updates cameras, actors and effects (each at
    // dt × its speed), then draws actors and effects.
    void update(float dt);

    ObjectContainer& container() { return container_; }
    const ObjectContainer& container() const { return container_; }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    World& world_;
    ObjectContainer container_;
    std::vector<scene::SceneObject*> pending_;
};

} // namespace dravel::fw::world
