#pragma once
// The dash: a layer's picture moved along a path of points, zoomed between
// two magnifications or turned about a pivot over the dash's time,
// optionally leaving a trail that builds up frame over frame in a pair of
// framebuffers and carrying companion layers in a capture. The layer owns
// it, hands it its colour matrix and steps it from its own draw, ignoring
// the result (KAGLayer::startDash, KAGLayer::drawDash).
//
// Sources: KAGTransDash.cpp (construction, the "path" text, progress and
// the first update's buffers), KAGTransDash_draw.cpp (the draw of a frame).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/motion/SplineCurve.h"

namespace mirel::app::krkrz {

class ComponentMesh;
class FramebufferObject;
class KAGLayer;

// One point of a "path": x and y on the 800-wide virtual screen, z the
// magnification there.
struct DashPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float z = 0.0f;

    bool operator==(const DashPoint&) const = default;
};

class KAGTransDash : public IKAGTransAnimation {
public:
    // A dash of `time` ms on `layer` from now: raises the layer's dash count,
    // gives it its transition mesh, keeps `attributes` (also as the
    // process-wide last dash attributes) and reads their "path".
    KAGTransDash(KAGLayer& layer, std::int32_t time, const KAGAttributeMap& attributes,
                 std::vector<std::shared_ptr<KAGLayer>> companions);
    // `from` going on on another layer: its start, time and path, without
    // attributes or companions; the layer's second mesh is the caller's.
    KAGTransDash(KAGLayer& layer, const KAGTransDash& from);
    ~KAGTransDash() override;
    KAGTransDash(const KAGTransDash&) = delete;
    KAGTransDash& operator=(const KAGTransDash&) = delete;

    // One frame: 0 while loading or running, 1 once the time is over (or
    // when a mode ends the drawing early).
    std::int32_t update() override;

    // The layer's colour matrix for the next update.
    void setColorMatrix(const float* matrix);
    const std::array<float, 16>& colorMatrix() const { return colormatrix_; }

    std::int32_t start() const { return start_; }
    std::int32_t duration() const { return time_; }
    // The clock has passed the start plus the time.
    bool isPastEnd() const;
    bool isFinished() const { return finished_ != 0; }
    // Set by the "stopdash" tag; the waits stop waiting for the dash.
    void requestStop() { stoprequested_ = true; }
    bool isStopRequested() const { return stoprequested_; }
    const std::vector<DashPoint>& path() const { return path_; }

    // The "(x,y,z)" groups of a path text; characters outside groups are
    // skipped, and so is (with a warning) a group without its ")" or with
    // other than three values.
    static std::vector<DashPoint> parsePath(std::string_view text);
    // The attributes of the dash made last in the process (empty before).
    static const KAGAttributeMap& lastAttributes();

private:
    // Trails over the other screen buffer; the one mode without a capture.
    static constexpr std::int32_t kBackgroundTrailMode = 8;
    // Two stage-sized framebuffers taking turns: the frame is drawn into the
    // current one over the other's last picture.
    struct TrailPair {
        std::array<std::unique_ptr<FramebufferObject>, 2> buffers;
        std::array<bool, 2> written{};
        std::int32_t current = 0;
        bool swapPending = false;
    };
    // What one update derived from the attributes and the clock.
    struct Frame {
        std::int32_t mode = 0;
        std::int32_t time = 0; // the "time" attribute
        float progress = 0.0f;
        bool finished = false;
        bool copyframebuf = false;
    };
    // Where and how the picture goes this frame.
    struct Pen {
        ComponentMesh* mesh = nullptr;
        const float* matrix = nullptr;
        std::uint32_t colour = 0;
        std::int32_t blend = 0;
        std::uint32_t flags = 0;
        bool antioffset = false;
        bool aroundofs = false;
    };

    bool isLoading() const;
    void prepareBuffers(const Frame& frame);
    void buildSpline();

    // KAGTransDash_draw.cpp.
    std::int32_t drawFrame(const Frame& frame);
    void drawBackground(const Frame& frame);
    void drawPath(const Pen& pen, float progress);
    void drawZoom(const Pen& pen, float progress);
    void drawRotated(const Pen& pen, float progress, float irot, float rot);
    // Leaves the trail buffer and restores the quake; with `present` the
    // buffer goes to the stage and the pair takes its turn.
    void endTrailPass(const float* origin, bool present);

    std::int32_t time_;
    std::int32_t start_;
    std::int32_t endtime_;
    KAGAttributeMap attrs_;
    std::vector<DashPoint> path_;
    KAGLayer& layer_;
    std::vector<std::shared_ptr<KAGLayer>> extralayers_;
    std::optional<SplineCurve> spline_;
    std::int32_t count_ = 0;
    std::int32_t finished_ = 0;
    std::int32_t framecount_ = 0;
    std::unique_ptr<FramebufferObject> capture_;
    std::unique_ptr<TrailPair> trail_;
    std::array<float, 16> colormatrix_;
    bool stoprequested_ = false;
    // The trail pass of the running draw: the buffer was bound and the
    // quake offset set aside.
    bool trailbound_ = false;
    std::int32_t savedquakex_ = 0;
    std::int32_t savedquakey_ = 0;
};

} // namespace mirel::app::krkrz
