#pragma once
// The state of one stage layer that scenario tags change, shared by the
// runtime layer (`KAGLayer`, with pictures) and its compile-time twin
// (`KAGLayerStateBuilder`, without), so that the track builder can replay a
// script's layer decisions before it plays. The state members are public:
// the layer sets, the state manager, the tag states and the colour
// conditions all read and write them as one stage model.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayerHelpers.h"

namespace mirel::app::krkrz {

class ComponentTexture;
class KAGLayerSetBase;

// The next creation number of a layer (process-wide, starting at 0).
std::int32_t nextLayerSerial();

// The name of a retired background and the storage name that marks it.
inline constexpr const char* kDeadBaseName = "_deadbase";
inline constexpr const char* kDeadStorage = "dead";

template <class Owner, class Mesh>
class KAGLayerState {
public:
    KAGLayerState(std::int32_t kind, const char* name) : name_(name ? name : ""), kind_(kind) {}
    KAGLayerState(const KAGLayerState&) = delete;
    KAGLayerState& operator=(const KAGLayerState&) = delete;

    // Slot order 0 to 11 of the layer interface.
    virtual void setPosition(std::uint16_t poscode, float x, float y)
    {
        (void)poscode;
        x_ = x;
        y_ = y;
    }
    virtual void linkSuccessor(const std::shared_ptr<Owner>& layer) { (void)layer; }
    virtual ~KAGLayerState() = default;
    virtual std::shared_ptr<ComponentTexture> getTexture(std::int32_t index) const = 0;
    virtual std::string getImageName(std::int32_t index) const = 0;
    virtual void loadFromRequest(KAGLayerSetBase* layerSet, const KAGImageLoadRequest& request) = 0;
    virtual void copyPlacementFrom(Owner& other, bool withMover, bool placementFirst) = 0;
    virtual void applyConditionMatrix() {}
    virtual void applyConditionBlend() {}
    virtual void setMeshParam(std::int32_t flags) = 0;
    virtual std::int32_t getMeshParam() const = 0;
    virtual void applyImageOffset(const std::shared_ptr<ComponentTexture>& texture) { (void)texture; }

    void setName(const std::string& name)
    {
        if (&name != &name_) {
            name_ = name;
        }
    }

    // The file name of the path without directory ('/' or '\') and without
    // its last extension; null empties the name.
    void setStorageName(const char* path) { storage_ = path ? removeFileExtension(baseFileName(path)) : std::string(); }

    // Clamped to 0..255 into the top byte; the tint bits stay.
    void setOpacity(std::int32_t value)
    {
        const auto opacity = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
        color_ = (color_ & 0x00FFFFFFu) | (opacity << 24);
    }
    std::int32_t opacity() const { return static_cast<std::int32_t>(color_ >> 24); }

    // Used when a new background takes over: this layer stays on screen as
    // "_deadbase" until its successor can be shown.
    void retireAsDeadBase(const std::shared_ptr<Owner>& successor)
    {
        name_ = kDeadBaseName;
        setStorageName(kDeadStorage);
        linkSuccessor(successor);
    }
    bool isDead() const { return storage_ == kDeadStorage; }

    std::string storage_;
    std::string name_;
    std::int32_t kind_;
    std::string optiontext1_;
    std::string optiontext2_;
    float x_ = 400.0f;
    float y_ = 0.0f;
    std::int32_t margin_ = 0;
    float screenx_ = 0.0f;
    float screeny_ = 0.0f;
    float z_ = 0.0f;
    std::int32_t hazestart_ = 0;
    bool hazeidle_ = true;
    std::int32_t serial_ = nextLayerSerial();
    std::uint16_t poscode_ = 'c';
    std::uint32_t color_ = 0xFFFFFFFFu;
    float animvaluea_ = 1.0f;
    float animfroma_ = 1.0f;
    float animtoa_ = 1.0f;
    std::int32_t animstarta_ = 0;
    std::int32_t animenda_ = 0;
    float animvalueb_ = 1.0f;
    float animfromb_ = 1.0f;
    float animtob_ = 1.0f;
    std::int32_t animstartb_ = 0;
    std::int32_t animendb_ = 0;
    bool visible_ = true;
    bool back_ = false;
    bool released_ = false;
    bool matrixdirty_ = false;
    bool nocondition_ = false;
    bool nocorrect_ = false;
    bool keepcondition_ = false;
    bool transexempt_ = false;
    bool spread_ = false;
    bool forcecondition_ = false;
};

} // namespace mirel::app::krkrz
