// The TV-off animation: the layer's picture squeezed into a shrinking (or
// growing) rectangle over a colour, stepped on the scenario clock.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::uint32_t kTVOffBlack = 0xFF000000u;
constexpr std::uint32_t kTVOffAlphaMask = 0xFF000000u;
constexpr std::uint32_t kTVOffCopyColour = 0xFFFFFFFFu;
constexpr std::int32_t kTVOffSwitchOff = 0;
constexpr std::int32_t kTVOffClosing = 1;
constexpr std::int32_t kTVOffVertical = 1;
constexpr std::int32_t kTVOffHorizontal = 2;

std::int32_t tvOffInteger(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? static_cast<std::int32_t>(std::strtol(value, nullptr, 10)) : fallback;
}

// Any text other than "lr" and "ud" selects both axes.
std::int32_t axesOfMode(const char* mode)
{
    const std::string_view text(mode);
    if (text == "lr") {
        return kTVOffHorizontal;
    }
    if (text == "ud") {
        return kTVOffVertical;
    }
    return kTVOffVertical | kTVOffHorizontal;
}

// The layer's picture over the other screen buffer, in a buffer of the
// stage's size.
std::unique_ptr<FramebufferObject> captureWithLayer(KAGLayer& layer)
{
    FramebufferObject& current = Renderer::currentScreenBuffer();
    auto capture = std::make_unique<FramebufferObject>(current.width(), current.height(), current.mode());
    // If the bind fails, the buffer is returned without anything drawn into it. Otherwise the
    // other screen comes first and the layer's first mesh over it.
    if (capture->bind()) {
        if (FramebufferObject* other = Renderer::screenBuffer(1 - Renderer::currentScreenIndex())) {
            other->mesh().drawWithMatrix(0, nullptr, kTVOffCopyColour, nullptr, 0.0f, 1.0f, 0);
        }
        if (!layer.meshes().empty()) {
            layer.meshes()[0]->drawWithMatrix(0, nullptr, kTVOffCopyColour, nullptr, 0.0f, 1.0f, 0);
        }
        capture->unbind();
    }
    return capture;
}

} // namespace

// Starts from opaque black. "color" counts only for the switch-off kind and only with a lowercase
// "0x" prefix, and its alpha is forced to full; "bgopacity" then replaces the alpha for every
// kind. A colour of 0x102030 with an opacity of 128 gives 0x80102030.
std::uint32_t KAGTransTVOff::readColour(const KAGAttributeMap& attributes, std::int32_t kind)
{
    std::uint32_t colour = kTVOffBlack;
    if (kind == kTVOffSwitchOff) {
        const char* text = findAttribute(attributes, "color");
        if (text != nullptr && text[0] == '0' && text[1] == 'x') {
            std::size_t digits = 0;
            colour = readLeadingHex(text + 2, digits) | kTVOffAlphaMask;
        }
    }
    if (findAttribute(attributes, "bgopacity") != nullptr) {
        // Only the low byte is kept, so 256 wraps to 0 instead of saturating.
        const auto alpha = static_cast<std::uint32_t>(tvOffInteger(attributes, "bgopacity", 0)) & 0xFFu;
        colour = (colour & ~kTVOffAlphaMask) | (alpha << 24);
    }
    return colour;
}

// The kind fixes the step function for the whole run: kind 0 oscillates by "freq", any other kind
// opens or closes along the axes of "mode".
KAGTransTVOff::KAGTransTVOff(KAGLayer& layer, std::int32_t time, std::int32_t kind, const KAGAttributeMap& attributes)
    : layer_(layer), time_(time), start_(Kag::now()), kind_(kind)
{
    accel_ = tvOffInteger(attributes, "accel", accel_);
    if (kind == kTVOffSwitchOff) {
        freq_ = tvOffInteger(attributes, "freq", freq_);
        step_ = &KAGTransTVOff::switchOffStep;
    } else {
        if (const char* mode = findAttribute(attributes, "mode")) {
            axes_ = axesOfMode(mode);
        }
        step_ = &KAGTransTVOff::openCloseStep;
    }
    // "storage" only has to be present; its text is not read here. It decides whether the layer's
    // own picture is included in the capture.
    capture_ =
        findAttribute(attributes, "storage") != nullptr ? captureWithLayer(layer) : Renderer::captureOtherBuffer();
    rectquake_ = tvOffInteger(attributes, "rectquake", 0) != 0 ? 1 : 0;
    const std::uint32_t k = readColour(attributes, kind);
    // The components are taken from the lowest byte up, each scaled to 0..1, with alpha last:
    // 0x80102030 gives 48, 32, 16 and 128, each over 255.
    color_ = {static_cast<float>(k & 0xFFu) / 255.0f, static_cast<float>((k >> 8) & 0xFFu) / 255.0f,
              static_cast<float>((k >> 16) & 0xFFu) / 255.0f, static_cast<float>(k >> 24) / 255.0f};
}

KAGTransTVOff::~KAGTransTVOff() = default;

// Steps the rectangle and then draws it, on the last frame as well. That frame answers 0 and
// clears the step, so later calls answer 0 without drawing.
std::int32_t KAGTransTVOff::update()
{
    if (step_ == nullptr) {
        return 0;
    }
    // A script's time of 0 (or below) has already run out.
    const float x =
        time_ > 0 ? static_cast<float>(static_cast<double>(std::int64_t{Kag::now()} - start_) / time_) : 2.0f;
    const auto accel = static_cast<float>(accel_);
    std::int32_t result = 1;
    // The last step is taken at exactly 1, however late the frame comes, so that the rectangle
    // lands on its end values. At x = 1 itself the animation still counts as running.
    if (x > 1.0f) {
        (this->*step_)(KagEasing::ease(1.0f, accel));
        step_ = nullptr;
        result = 0;
    } else {
        (this->*step_)(KagEasing::ease(x, accel));
    }
    layer_.drawStretch(rect(), color_, *capture_, rectquake_ != 0);
    return result;
}

// Applies the same limit as update, but changes nothing and draws nothing.
bool KAGTransTVOff::hasRunOut() const
{
    return step_ == nullptr || time_ <= 0 || std::int64_t{Kag::now()} - start_ > time_;
}

// Width and height swing with cosine and sine while the factor 1 - x damps them to nothing. With a
// freq of 2 and x = 0.5, a is pi: the width is 0, the height is 1 * 0.5 / 2 = 0.25, and its top
// edge lies at 0.375.
void KAGTransTVOff::switchOffStep(float x)
{
    const float a = x * std::numbers::pi_v<float> * static_cast<float>(freq_);
    rectw_ = (std::cos(a) + 1.0f) * (1.0f - x) / 2.0f;
    // The height stays full until the swing is under way. Testing freq_ first avoids a division by
    // zero; with a freq of 0 only the width shrinks, as 1 - x.
    if (freq_ != 0 && a > 1.0f / static_cast<float>(freq_)) {
        recth_ = (std::sin(a) + 1.0f) * (1.0f - x) / 2.0f;
    } else {
        recth_ = 1.0f;
    }
    rectx_ = (1.0f - rectw_) / 2.0f;
    recty_ = (1.0f - recth_) / 2.0f;
}

void KAGTransTVOff::openCloseStep(float x)
{
    const float shown = kind_ == kTVOffClosing ? 1.0f - x : x;
    const float border = (1.0f - shown) / 2.0f;
    if ((axes_ & kTVOffHorizontal) != 0) {
        rectw_ = shown;
        rectx_ = border;
    }
    if ((axes_ & kTVOffVertical) != 0) {
        recth_ = shown;
        recty_ = border;
    }
}

} // namespace mirel::app::krkrz
