// The world's creation over the game engine and its object factory.
#include "dravel/fw/world/World.h"

#include <algorithm>

namespace dravel::fw::world {

// Queues a new camera, which findObject does not see until updateObjects has run. An unknown kind
// returns false and queues nothing.
bool World::createObject(int kind, const std::string& id)
{
    switch (kind) {
    case kKindDebugCamera:
        queued_.push_back(std::make_unique<scene::SceneDebugCamera>(id));
        return true;
    case kKindSceneCamera:
        queued_.push_back(std::make_unique<scene::SceneCamera>(id));
        return true;
    default:
        return false;
    }
}

void World::updateObjects(float /*step*/)
{
    for (auto& object : queued_) {
        objects_.push_back(std::move(object));
    }
    // The moves leave null pointers behind. They must go, since removeObject dereferences every
    // queued entry.
    queued_.clear();
}

scene::SceneCamera* World::findObject(std::string_view id) const
{
    for (const auto& object : objects_) {
        if (object->key() == id) {
            return object.get();
        }
    }
    return nullptr;
}

// Removes all objects with this id, listed or queued. The camera pointers are cleared first,
// because erasing frees the cameras they point to.
void World::removeObject(std::string_view id)
{
    const auto matches = [id](const std::unique_ptr<scene::SceneCamera>& object) { return object->key() == id; };
    for (const auto& object : objects_) {
        if (!matches(object)) {
            continue;
        }
        scene::SceneCamera* camera = object.get();
        if (currentCamera_ == camera) currentCamera_ = nullptr;
        if (defaultCamera_ == camera) defaultCamera_ = nullptr;
        if (driverCamera_ == camera) driverCamera_ = nullptr;
        if (debugCamera_ == camera) debugCamera_ = nullptr;
    }
    std::erase_if(objects_, matches);
    // A camera still waiting in the queue is dropped as well, so the next updateObjects does not
    // bring it in.
    std::erase_if(queued_, matches);
}

// Forgets the chosen cameras without deleting them; the objects stay in objects_.
void World::releaseCameras()
{
    driverCamera_ = nullptr;
    debugCamera_ = nullptr;
    currentCamera_ = nullptr;
    defaultCamera_ = nullptr;
}

} // namespace dravel::fw::world
