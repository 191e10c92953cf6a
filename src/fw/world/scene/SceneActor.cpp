/*
 * Represents a model in the scene that is backed by an actor inside the game engine. loadStep
 * creates the engine actor and waits for it to be ready; the destructor destroys it. Color, scale,
 * transform and the other drawing values are kept here and handed to the engine by draw, whereas
 * playAnimation goes to the engine at once. Calls to the engine are skipped while there is no
 * actor handle or no engine.
 */
#include "dravel/fw/world/scene/SceneActor.h"

#include <cmath>
#include <utility>

#include "dravel/fw/world/World.h"
#include "fw/world/scene/SceneVectors.h"

namespace dravel::fw::world::scene {
namespace {

// Ground points closer than 0.1 give no direction to face.
constexpr float kNearestFacing = 0.01f;
constexpr const char* kAnimationLabel = "anm000_00";

// Drops the height, so facing is decided on the ground plane alone.
Vector4 groundDirection(Vector4 v)
{
    v[1] = 0.0f;
    v[3] = 0.0f;
    return v;
}

std::array<float, 3> threeOf(const Vector4& v)
{
    return {v[0], v[1], v[2]};
}

} // namespace

using namespace vectors;

SceneActor::SceneActor(World& world, std::string modelName, std::string animationName)
    : SceneObject(world), modelName_(std::move(modelName)), animationName_(std::move(animationName))
{
}

SceneActor::~SceneActor()
{
    // The engine is reached through the world, which must therefore outlive its actors.
    if (actor_ && engine() != nullptr) {
        engine()->destroyActor(actor_);
    }
}

IGameEngine* SceneActor::engine() const
{
    return world().engine();
}

// Runs one stage per call and returns 1 once loading is over. Stage 0 creates the actor, stage 1
// polls until it is ready, and stage 2 reports completion, so the call that finds it ready still
// returns 0.
int SceneActor::loadStep()
{
    IGameEngine* plugin = engine();
    switch (loadStage_) {
    case 0:
        if (plugin != nullptr) {
            // Model and animation are looked up by name this once, so they have to be loaded
            // before the first step.
            actor_ = plugin->createActor(plugin->findModel(modelName_), plugin->findAnimation(animationName_));
        }
        loadStage_ = 1;
        return 0;
    case 1:
        if (isReady()) {
            loadStage_ = 2;
        }
        return 0;
    default:
        return 1;
    }
}

bool SceneActor::isReady() const
{
    return actor_ && engine() != nullptr && engine()->isActorReady(actor_);
}

void SceneActor::setKey(const orlet::OlQID& key)
{
    // The key is kept by the base class even when there is no engine actor yet to name.
    SceneObject::setKey(key);
    if (actor_ && engine() != nullptr) {
        engine()->setActorName(actor_, key.c_str());
    }
}

// Sends the complete state on every call without tracking changes, so a setter need only store its
// value.
void SceneActor::draw()
{
    IGameEngine* plugin = engine();
    if (!actor_ || plugin == nullptr) {
        return;
    }
    plugin->setActorParamB(actor_, paramB_);
    plugin->setActorColor(actor_, color_[0], color_[1], color_[2], color_[3]);
    plugin->setActorParamA(actor_, paramA_);
    plugin->setActorTransform(actor_, getTransform());
    plugin->setActorScale(actor_, scale_[0], scale_[1], scale_[2]);
    plugin->setActorVisible(actor_, visible_);
    plugin->setActorParamC(actor_, paramC_);
}

// Reads the turn about the vertical axis, in radians, from the right column. An actor facing +x
// has right (0, 0, -1); atan2(-1, 0) is -pi/2, so the heading is +pi/2.
float SceneActor::heading() const
{
    const Vector4 right = column(getTransform(), 0);
    return -std::atan2(right[2], right[0]);
}

void SceneActor::faceToward(const Vector4& point)
{
    const Vector4 position = getPosition();
    const Vector4 offset = groundDirection(minus(point, position));
    // The dot product is a squared length, hence 0.01 for a distance of 0.1. An offset of (0.05,
    // 0, 0.05) gives 0.005 and the actor keeps its facing.
    if (dot(offset, offset) < kNearestFacing) {
        return;
    }
    const Vector4 toward = normalized(offset);
    // The current facing is flattened too, so both rotations below turn within the ground plane.
    const Vector4 facing = normalized(groundDirection(column(getTransform(), 2)));
    // Straight back along z the turn between the two has no single axis.
    if (toward[2] <= -1.0f || facing[2] <= -1.0f) {
        return;
    }
    using orlet::dw::Matrix44;
    const std::array<float, 3> zAxis{0.0f, 0.0f, 1.0f};
    // Back to facing +z, then onto the new direction; rotateBasis keeps the
    // position column.
    const Matrix44 unturned = Matrix44::rotateBasis(getTransform(), Matrix44::rotationBetween(threeOf(facing), zAxis));
    transformRef() = Matrix44::rotateBasis(unturned, Matrix44::rotationBetween(zAxis, threeOf(toward)));
}

void SceneActor::setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    // Takes effect in the engine at the next draw.
    color_ = {red, green, blue, alpha};
}

void SceneActor::playAnimation(const AnimationPlaySettings& settings)
{
    if (actor_ && engine() != nullptr) {
        engine()->playActorAnimation(actor_, kAnimationLabel, settings);
    }
}

} // namespace dravel::fw::world::scene
