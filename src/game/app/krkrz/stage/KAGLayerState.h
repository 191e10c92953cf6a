#pragma once
// The state of one stage layer that scenario tags change, shared by the
// runtime layer (`KAGLayer`, with pictures) and its compile-time twin
// (`KAGLayerStateBuilder`, without), so that the track builder can replay a
// script's layer decisions before it plays. The state is private to the two
// owners; the layer sets, the state manager, the tags and the track builder
// read it and change it through the operations below.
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

// A value that moves from `from` to `to` between the clock times `start`
// and `end` (no animation while `start` is 0).
struct KAGAnimatedValue {
    float value = 1.0f;
    float from = 1.0f;
    float to = 1.0f;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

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

    // ---- Identity ----
    const std::string& name() const { return name_; }
    void setName(const std::string& name)
    {
        if (&name != &name_) {
            name_ = name;
        }
    }
    // The layer kind (0 base, 1 picture, or the text and overlay kinds).
    std::int32_t kind() const { return kind_; }
    // The creation number, unique in the process.
    std::int32_t serial() const { return serial_; }
    // The picture's storage name, without directory and extension.
    const std::string& storage() const { return storage_; }
    // The file name of the path without directory ('/' or '\') and without
    // its last extension; null empties the name.
    void setStorageName(const char* path) { storage_ = path ? removeFileExtension(baseFileName(path)) : std::string(); }

    // Used when a new background takes over: this layer stays on screen as
    // "_deadbase" until its successor can be shown.
    void retireAsDeadBase(const std::shared_ptr<Owner>& successor)
    {
        name_ = kDeadBaseName;
        setStorageName(kDeadStorage);
        linkSuccessor(successor);
    }
    bool isDead() const { return storage_ == kDeadStorage; }

    // ---- Page and visibility ----
    // On the back page (page key 1) rather than the fore page.
    bool isBack() const { return back_; }
    void setBack(bool back) { back_ = back; }
    // A new layer for the back page: hidden until a page exchange shows it.
    void putOnBackPage()
    {
        visible_ = false;
        back_ = true;
    }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // A released layer stays in its set, but its code may be taken again.
    bool isReleased() const { return released_; }
    void setReleased(bool released) { released_ = released; }
    // Left alone by a page exchange.
    bool isTransExempt() const { return transexempt_; }

    // ---- Place ----
    // The place on the 800 x 600 virtual screen and the draw order.
    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }
    // The place alone, without the screen position that follows it.
    void setCoordinates(float x, float y)
    {
        x_ = x;
        y_ = y;
    }
    void setZ(float z) { z_ = z; }
    // The drawing position on the screen that the place gives.
    float screenX() const { return screenx_; }
    float screenY() const { return screeny_; }
    void setScreenPosition(float x, float y)
    {
        screenx_ = x;
        screeny_ = y;
    }
    // The position code the layer stands at ('l', 'c', 'a', ...; 0 none).
    std::uint16_t positionCode() const { return poscode_; }
    void setPositionCode(std::uint16_t code) { poscode_ = code; }
    // The overscan margin the picture is loaded with.
    std::int32_t margin() const { return margin_; }
    void setMargin(std::int32_t margin) { margin_ = margin; }
    // The picture is spread over the content area.
    bool isSpread() const { return spread_; }
    void setSpread(bool spread) { spread_ = spread; }
    // The picture is not corrected to the story mode's place.
    bool noCorrect() const { return nocorrect_; }
    void setNoCorrect(bool noCorrect) { nocorrect_ = noCorrect; }

    // ---- Looks ----
    // The tint in the low bytes, the opacity in the top byte.
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color; }
    // Clamped to 0..255 into the top byte; the tint bits stay.
    void setOpacity(std::int32_t value)
    {
        const auto opacity = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
        color_ = (color_ & 0x00FFFFFFu) | (opacity << 24);
    }
    std::int32_t opacity() const { return static_cast<std::int32_t>(color_ >> 24); }
    // The two factors the drawn opacity is multiplied by.
    KAGAnimatedValue animatedValueA() const { return {animvaluea_, animfroma_, animtoa_, animstarta_, animenda_}; }
    KAGAnimatedValue animatedValueB() const { return {animvalueb_, animfromb_, animtob_, animstartb_, animendb_}; }
    // The second factor at `value`, its animation left as it is.
    void setAnimatedValueB(float value) { animvalueb_ = value; }
    // When the haze started (0: no haze) and whether it is idle.
    std::int32_t hazeStart() const { return hazestart_; }
    void setHazeStart(std::int32_t start) { hazestart_ = start; }
    bool isHazeIdle() const { return hazeidle_; }
    void setHazeIdle(bool idle) { hazeidle_ = idle; }

    // ---- Colour conditions and load options ----
    // The colour matrix is rebuilt at the next update.
    bool isMatrixDirty() const { return matrixdirty_; }
    void setMatrixDirty(bool dirty) { matrixdirty_ = dirty; }
    bool noCondition() const { return nocondition_; }
    bool keepCondition() const { return keepcondition_; }
    bool forceCondition() const { return forcecondition_; }
    const std::string& optionText1() const { return optiontext1_; }
    const std::string& optionText2() const { return optiontext2_; }

private:
    // The two owners work on the state directly; nothing else does, but for
    // the tests' set-up of what only a load or an animation writes.
    friend Owner;
    friend struct KAGLayerStateTestAccess;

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
