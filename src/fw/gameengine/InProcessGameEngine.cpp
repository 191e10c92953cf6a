/*
 * Stands in for a game engine without drawing anything: it keeps plain objects in lists and writes
 * a text line for each load, release, create, destroy, setter, play or restart call on resources,
 * actors and effects, and for the viewport and camera. Callers hold shared handles to the objects,
 * and the lists hold a second reference. A call first records its line, then looks up the object
 * behind the handle and changes it if it is one of this engine's kinds. Only update moves time on,
 * counting actors towards readiness and advancing effects. Finding, asking for state, resizing,
 * updating and terminating leave no line.
 */
#include "dravel/fw/gameengine/InProcessGameEngine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace dravel::fw::gameengine {
namespace {

// The name is the whole resource: it is the key for findNamed and the text shown in the recorded
// lines.
class Model final : public ModelResourceBase {
public:
    explicit Model(std::string_view modelName) : name(modelName) {}
    std::string name;
};

// Made by loadModel under the model's own name, so there is no separate load call for it.
class Animation final : public AnimationResourceBase {
public:
    explicit Animation(std::string_view animationName) : name(animationName) {}
    std::string name;
};

// The loaded resource; what createEffect makes from it is an EffectInstance, and the two kinds of
// handle are not interchangeable.
class Effect final : public VfxResourceBase {
public:
    explicit Effect(std::string_view effectName) : name(effectName) {}
    std::string name;
};

class Actor final : public GameActorBase {
public:
    std::string name;
    // Updates still to pass before isActorReady answers true; 0 means ready.
    int stepsLeft = 0;
    orlet::dw::Matrix44 transform = orlet::dw::Matrix44::identity();
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::array<std::uint8_t, 4> color{255, 255, 255, 255};
    // Actors start hidden and opaque white, at the identity transform and unit scale.
    bool visible = false;
    std::array<float, 3> params{1.0f, 1.0f, 1.0f};
};

class EffectInstance final : public GameEffectBase {
public:
    std::string name;
    orlet::dw::Matrix44 transform = orlet::dw::Matrix44::identity();
    bool visible = false;
    // Lets update advance the time, and is one of the two conditions of queryEffect.
    bool flag = false;
    float speed = 1.0f;
    float param = 1.0f;
    float time = 0.0f;
};

// The lists hold only this engine's own resources.
template <class Kind, class Handle>
Handle findNamed(const std::vector<Handle>& list, std::string_view name)
{
    // A linear search that returns the first match. The unchecked cast relies on each list being
    // filled with a single kind; storing another kind there would make it undefined behaviour.
    for (const Handle& entry : list) {
        if (static_cast<const Kind*>(entry.get())->name == name) {
            return entry;
        }
    }
    return {};
}

// Handles of another plug-in are none of ours: they change nothing.
Actor* actorOf(const ActorHandle& handle)
{
    return dynamic_cast<Actor*>(handle.get());
}

EffectInstance* instanceOf(const EffectHandle& handle)
{
    // The cast gives null for an empty handle as well as for a foreign type, so the setters need
    // just one test.
    return dynamic_cast<EffectInstance*>(handle.get());
}

template <class Kind, class Base>
const std::string& nameOf(const std::shared_ptr<Base>& handle)
{
    // An empty or foreign handle is recorded as "-", so its call still leaves a line. The string
    // is static because a reference to it is returned.
    static const std::string none = "-";
    const auto* named = dynamic_cast<const Kind*>(handle.get());
    return named != nullptr ? named->name : none;
}

template <class List, class Handle>
void eraseHandle(List& list, const Handle& handle)
{
    // Compares addresses, not names, so an equally named object stays. This drops the list's
    // reference only: the object lives on while a caller holds its handle, and an unknown handle
    // removes nothing.
    std::erase_if(list, [&handle](const auto& entry) { return entry.get() == handle.get(); });
}

} // namespace

void InProcessGameEngine::record(const char* format, ...)
{
    // A longer line is cut to 511 characters plus the terminator. The format must match its
    // arguments, as with printf.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls_.emplace_back(line);
}

void InProcessGameEngine::setScreenSize(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

void InProcessGameEngine::update(float step)
{
    for (const ActorHandle& handle : actors_) {
        Actor& actor = *static_cast<Actor*>(handle.get());
        // Counts calls, whatever the length of the step. An actor created with 2 steps left is
        // ready after the second update, and the count stops at 0.
        actor.stepsLeft = std::max(0, actor.stepsLeft - 1);
    }
    for (const EffectHandle& handle : instances_) {
        EffectInstance& instance = *static_cast<EffectInstance*>(handle.get());
        // Visibility plays no part here. With the flag on, a step of 0.5 at speed 2 adds 1.0 to
        // the time; with it off, the time stands still.
        if (instance.flag) {
            instance.time += step * instance.speed;
        }
    }
}

void InProcessGameEngine::terminate()
{
    // Actors and instances hold only a copy of their resource's name, not a handle to it. The
    // recorded lines are kept, and objects whose handles callers still hold survive the clearing.
    instances_.clear();
    actors_.clear();
    effects_.clear();
    animations_.clear();
    models_.clear();
}

ModelHandle InProcessGameEngine::loadModel(std::string_view name)
{
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    record("loadModel %.*s", static_cast<int>(name.size()), name.data());
    ModelHandle model = findNamed<Model>(models_, name);
    // Loading a name again returns the object already listed and adds no second animation. Loads
    // are not counted, so a single release takes the model off the list.
    if (!model) {
        model = std::make_shared<Model>(name);
        models_.push_back(model);
        // This is what makes findAnimation succeed for a model's name.
        animations_.push_back(std::make_shared<Animation>(name));
    }
    return model;
}

VfxHandle InProcessGameEngine::loadVfx(std::string_view name)
{
    record("loadVfx %.*s", static_cast<int>(name.size()), name.data());
    VfxHandle effect = findNamed<Effect>(effects_, name);
    if (!effect) {
        effect = std::make_shared<Effect>(name);
        effects_.push_back(effect);
    }
    return effect;
}

void InProcessGameEngine::releaseModel(const ModelHandle& model)
{
    record("releaseModel %s", nameOf<Model>(model).c_str());
    // The animation of the same name stays listed until releaseAnimation is called for it.
    eraseHandle(models_, model);
}

void InProcessGameEngine::releaseAnimation(const AnimationHandle& animation)
{
    record("releaseAnimation %s", nameOf<Animation>(animation).c_str());
    eraseHandle(animations_, animation);
}

void InProcessGameEngine::releaseVfx(const VfxHandle& effect)
{
    record("releaseVfx %s", nameOf<Effect>(effect).c_str());
    eraseHandle(effects_, effect);
}

ModelHandle InProcessGameEngine::findModel(std::string_view name)
{
    return findNamed<Model>(models_, name);
}

AnimationHandle InProcessGameEngine::findAnimation(std::string_view name)
{
    return findNamed<Animation>(animations_, name);
}

VfxHandle InProcessGameEngine::findVfx(std::string_view name)
{
    return findNamed<Effect>(effects_, name);
}

ActorHandle InProcessGameEngine::createActor(const ModelHandle& model, const AnimationHandle& animation)
{
    record("createActor %s %s", nameOf<Model>(model).c_str(), nameOf<Animation>(animation).c_str());
    auto actor = std::make_shared<Actor>();
    // Named after its model until the world names it.
    actor->name = nameOf<Model>(model);
    // Copied at creation, so a later change of actorReadySteps_ does not affect this actor. With 0
    // it is ready before any update.
    actor->stepsLeft = actorReadySteps_;
    actors_.push_back(actor);
    return actor;
}

void InProcessGameEngine::destroyActor(const ActorHandle& actor)
{
    record("destroyActor %s", nameOf<Actor>(actor).c_str());
    // update no longer reaches the actor after this, so one destroyed while still counting does
    // not become ready, even if its handle is kept.
    eraseHandle(actors_, actor);
}

bool InProcessGameEngine::isActorReady(const ActorHandle& actor)
{
    const Actor* known = actorOf(actor);
    // An empty or foreign handle is never ready, so a caller that waits on one waits without end.
    return known != nullptr && known->stepsLeft == 0;
}

void InProcessGameEngine::setActorName(const ActorHandle& actor, std::string_view key)
{
    // Shows only the new name; later lines about this actor use it in place of the model's.
    record("setActorName %.*s", static_cast<int>(key.size()), key.data());
    if (Actor* known = actorOf(actor)) {
        known->name = key;
    }
}

void InProcessGameEngine::setActorTransform(const ActorHandle& actor, const orlet::dw::Matrix44& transform)
{
    // The line shows three elements of the matrix, while the actor keeps all of it.
    record("setActorTransform %s %g %g %g", nameOf<Actor>(actor).c_str(), transform.at(0, 3), transform.at(1, 3),
           transform.at(2, 3));
    if (Actor* known = actorOf(actor)) {
        known->transform = transform;
    }
}

void InProcessGameEngine::setActorScale(const ActorHandle& actor, float x, float y, float z)
{
    record("setActorScale %s %g %g %g", nameOf<Actor>(actor).c_str(), x, y, z);
    if (Actor* known = actorOf(actor)) {
        known->scale = {x, y, z};
    }
}

void InProcessGameEngine::setActorColor(const ActorHandle& actor, std::uint8_t red, std::uint8_t green,
                                        std::uint8_t blue, std::uint8_t alpha)
{
    // The bytes are widened to int when passed as variable arguments, which is why %d fits.
    record("setActorColor %s %d %d %d %d", nameOf<Actor>(actor).c_str(), red, green, blue, alpha);
    if (Actor* known = actorOf(actor)) {
        known->color = {red, green, blue, alpha};
    }
}

void InProcessGameEngine::setActorVisible(const ActorHandle& actor, bool visible)
{
    record("setActorVisible %s %d", nameOf<Actor>(actor).c_str(), visible ? 1 : 0);
    if (Actor* known = actorOf(actor)) {
        known->visible = visible;
    }
}

void InProcessGameEngine::setActorParamA(const ActorHandle& actor, float value)
{
    record("setActorParamA %s %g", nameOf<Actor>(actor).c_str(), value);
    // The three parameter setters differ only in the slot they write: 0 for A, 1 for B and 2 for
    // C.
    if (Actor* known = actorOf(actor)) {
        known->params[0] = value;
    }
}

void InProcessGameEngine::setActorParamB(const ActorHandle& actor, float value)
{
    record("setActorParamB %s %g", nameOf<Actor>(actor).c_str(), value);
    if (Actor* known = actorOf(actor)) {
        known->params[1] = value;
    }
}

void InProcessGameEngine::setActorParamC(const ActorHandle& actor, float value)
{
    record("setActorParamC %s %g", nameOf<Actor>(actor).c_str(), value);
    if (Actor* known = actorOf(actor)) {
        known->params[2] = value;
    }
}

void InProcessGameEngine::playActorAnimation(const ActorHandle& actor, std::string_view label,
                                             const AnimationPlaySettings& settings)
{
    // Leaves nothing but the line: the actor keeps no playing state, and its readiness does not
    // depend on this call.
    record("playActorAnimation %s %.*s %g %g %g %g %g", nameOf<Actor>(actor).c_str(), static_cast<int>(label.size()),
           label.data(), settings[0], settings[1], settings[2], settings[3], settings[4]);
}

EffectHandle InProcessGameEngine::createEffect(const VfxHandle& effect, void* /*pointer*/, int number)
{
    // The pointer argument is neither used nor recorded. An empty or foreign resource still yields
    // an instance, named "-".
    record("createEffect %s %d", nameOf<Effect>(effect).c_str(), number);
    auto instance = std::make_shared<EffectInstance>();
    instance->name = nameOf<Effect>(effect);
    instances_.push_back(instance);
    return instance;
}

void InProcessGameEngine::destroyEffect(const EffectHandle& effect)
{
    record("destroyEffect %s", nameOf<EffectInstance>(effect).c_str());
    // The instance stops advancing, but setters still change it through a handle the caller kept.
    eraseHandle(instances_, effect);
}

void InProcessGameEngine::setEffectTransform(const EffectHandle& effect, const orlet::dw::Matrix44& transform)
{
    record("setEffectTransform %s %g %g %g", nameOf<EffectInstance>(effect).c_str(), transform.at(0, 3),
           transform.at(1, 3), transform.at(2, 3));
    if (EffectInstance* known = instanceOf(effect)) {
        known->transform = transform;
    }
}

void InProcessGameEngine::setEffectVisible(const EffectHandle& effect, bool visible)
{
    record("setEffectVisible %s %d", nameOf<EffectInstance>(effect).c_str(), visible ? 1 : 0);
    if (EffectInstance* known = instanceOf(effect)) {
        known->visible = visible;
    }
}

void InProcessGameEngine::setEffectFlag(const EffectHandle& effect, bool on)
{
    record("setEffectFlag %s %d", nameOf<EffectInstance>(effect).c_str(), on ? 1 : 0);
    if (EffectInstance* known = instanceOf(effect)) {
        known->flag = on;
    }
}

void InProcessGameEngine::setEffectSpeed(const EffectHandle& effect, float speed)
{
    record("setEffectSpeed %s %g", nameOf<EffectInstance>(effect).c_str(), speed);
    if (EffectInstance* known = instanceOf(effect)) {
        // Applies from the next update on; time already gathered is not rescaled.
        known->speed = speed;
    }
}

void InProcessGameEngine::setEffectParam(const EffectHandle& effect, float value)
{
    record("setEffectParam %s %g", nameOf<EffectInstance>(effect).c_str(), value);
    if (EffectInstance* known = instanceOf(effect)) {
        known->param = value;
    }
}

void InProcessGameEngine::restartEffect(const EffectHandle& effect)
{
    record("restartEffect %s", nameOf<EffectInstance>(effect).c_str());
    if (EffectInstance* known = instanceOf(effect)) {
        // Only the time goes back to zero. Flag, speed and visibility stay, so an instance whose
        // flag is off rests at 0.
        known->time = 0.0f;
    }
}

int InProcessGameEngine::queryEffect(const EffectHandle& effect)
{
    const EffectInstance* known = instanceOf(effect);
    // Both visibility and the flag are needed, and a new instance has neither, so it answers 0 at
    // first. The time is not looked at: an effect does not end by itself.
    return known != nullptr && known->visible && known->flag ? 1 : 0;
}

void InProcessGameEngine::setViewport(const EngineViewport& viewport)
{
    record("setViewport %d %d %d %d", viewport.x, viewport.y, viewport.width, viewport.height);
    viewport_ = viewport;
}

void InProcessGameEngine::setCamera(const Vector3& eye, const Vector3& target, const Vector3& up, float fieldOfView,
                                    float nearClip, float farClip)
{
    // Target and up vector are missing from the line and reach only the view matrix; field of view
    // and clip distances appear in the line but are not stored.
    record("setCamera %g %g %g fov %g clip %g %g", eye[0], eye[1], eye[2], fieldOfView, nearClip, farClip);
    orlet::dw::Matrix44::lookAt(view_, eye, target, up);
}

} // namespace dravel::fw::gameengine
