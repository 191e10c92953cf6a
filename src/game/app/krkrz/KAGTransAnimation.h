#pragma once
// The transition animations a layer holds: a dash, the TV-off squeeze and
// the defocus. Each one calls back into its layer to draw.
//
// Stand-in: the renderer's transition animations plug in here. These records
// keep what the layer reads of them (running flag, a dash's timing and
// images) and drive the layer's drawing helpers over their duration; their
// own attributes and images come with the renderer.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirel::app::krkrz {

class FramebufferObject;
class KAGLayer;

class IKAGTransAnimation {
public:
    virtual ~IKAGTransAnimation() = default;
    // One frame; false once finished.
    virtual bool update() = 0;
    // Read by the layer's frame update: a cleared flag ends the animation.
    bool running() const { return running_; }

protected:
    bool running_ = true;
};

// A dash keeps its layer's draw offsets off while it lives (`nooffset_`
// raised by one) and draws its images through `KAGLayer::drawDash`.
class KAGTransDash {
public:
    // A new dash from `start` for `duration` ms; gives the layer its second mesh.
    KAGTransDash(KAGLayer& layer, std::int32_t start, std::int32_t duration);
    // A dash that goes on from `from` on another layer: its images, start and
    // duration; the layer's second mesh is the caller's business.
    KAGTransDash(KAGLayer& layer, const KAGTransDash& from);
    ~KAGTransDash();
    KAGTransDash(const KAGTransDash&) = delete;
    KAGTransDash& operator=(const KAGTransDash&) = delete;

    std::int32_t start() const { return start_; }
    std::int32_t duration() const { return duration_; }
    // Takes the layer's colour matrix and draws every dash image; false once
    // its time is over.
    bool update(const float* matrix);
    const std::array<float, 16>& matrix() const { return matrix_; }

private:
    KAGLayer& layer_;
    std::int32_t start_;
    std::int32_t duration_;
    // Offsets of the dash images from the layer's position.
    std::vector<std::array<float, 3>> images_{{0.0f, 0.0f, 0.0f}};
    std::array<float, 16> matrix_{};
};

// The screen squeezed into a shrinking rectangle: mode 0 to a horizontal
// line, 1 to a point, 2 to a vertical line.
class KAGTransTVOff : public IKAGTransAnimation {
public:
    KAGTransTVOff(KAGLayer& layer, std::int32_t duration, std::int32_t mode);
    ~KAGTransTVOff() override;
    bool update() override;

private:
    KAGLayer& layer_;
    std::int32_t start_;
    std::int32_t duration_;
    std::int32_t mode_;
    std::unique_ptr<FramebufferObject> source_;
};

// The screen blurred in from level 0 to 1 over the duration.
class KAGTransDefocus : public IKAGTransAnimation {
public:
    KAGTransDefocus(KAGLayer& layer, std::int32_t duration, std::int32_t blurLevel, float displacement);
    ~KAGTransDefocus() override;
    bool update() override;

private:
    KAGLayer& layer_;
    std::int32_t start_;
    std::int32_t duration_;
    std::int32_t blurLevel_;
    float displacement_;
    std::unique_ptr<FramebufferObject> source_;
};

} // namespace mirel::app::krkrz
