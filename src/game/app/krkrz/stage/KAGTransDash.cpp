// The dash's life: construction on a layer, the "path" text, the progress
// of each update and the buffers of its first update.
#include "game/app/krkrz/stage/KAGTransDash.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/motion/MovePath.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Runs a dash from construction to its last frame. Construction suspends the layer's draw offsets,
// parses the path and builds a curve when there are enough points; destruction resumes the
// offsets. Each update waits for loading images, derives a `Frame` from the attributes and the
// clock, makes the buffers once, and passes the frame to `drawFrame`. The attributes of the latest
// dash built from a tag are also kept in one map shared by the process.
constexpr const char* kDashLogSource = "KAGTransDash";
constexpr std::int32_t kWarnLevel = 300;
// Modes that draw through the trail pair, and the one that also starts each
// trail from the other screen buffer and takes no capture.
constexpr bool isTrailMode(std::int32_t mode)
{
    return mode == 4 || mode == 5 || mode == 8;
}

// A function-local static is built on first use, so it is ready whenever it is asked for. Each
// dash made from attributes replaces the content; one that continues another dash leaves it alone.
KAGAttributeMap& lastAttributesStore()
{
    static KAGAttributeMap attributes;
    return attributes;
}

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: for " 12 " they are 1 and 2, which gives a
    // length of 2. The result is a view into the caller's text.
    return text.substr(first, last - first + 1);
}

// The comma-separated values of a group; false unless there are exactly
// three and none is blank.
bool splitThreeValues(std::string_view group, std::array<std::string_view, 3>& values)
{
    std::size_t count = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = group.find(',', from);
        const std::string_view value =
            trimBlanks(group.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        // The count is tested before the store, so a fourth value as in "1,2,3,4" is refused
        // instead of written past the array. "1,,3" fails on its blank value, and "1,2" fails
        // below with a count of 2. After a refusal `values` may be partly filled.
        if (count == values.size() || value.empty()) {
            return false;
        }
        values[count++] = value;
        if (comma == std::string_view::npos) {
            return count == values.size();
        }
        from = comma + 1;
    }
}

std::unique_ptr<FramebufferObject> makeStageSizedBuffer()
{
    const FramebufferObject& stage = Renderer::currentScreenBuffer();
    return std::make_unique<FramebufferObject>(stage.width(), stage.height(), stage.mode());
}

// A layer without a load delegate counts as loaded.
bool isImageLoading(const KAGLayer& layer)
{
    const KAGImageLoadDelegate<KAGLayer>* load = layer.imageDelegate();
    return load != nullptr && !load->finished();
}

} // namespace

// The layer is held by reference and must outlive the dash, whose destructor still calls it;
// companions are kept alive by shared ownership.
KAGTransDash::KAGTransDash(KAGLayer& layer, std::int32_t time, const KAGAttributeMap& attributes,
                           std::vector<std::shared_ptr<KAGLayer>> companions)
    : time_(time),
      start_(Kag::now()),
      endtime_(time),
      attrs_(attributes),
      layer_(layer),
      extralayers_(std::move(companions)),
      colormatrix_(kIdentityMatrix)
{
    layer_.suspendDrawOffsets();
    layer_.addTransitionMesh(nullptr);
    // A fresh copy: the tag's map may live in an arena of its track.
    lastAttributesStore() = KAGAttributeMap(attributes);
    if (const char* path = findAttribute(attrs_, "path")) {
        path_ = parsePath(path);
    }
    // Must follow the parsing, since the curve is built from `path_`.
    buildSpline();
}

// Keeping the start and end time makes both dashes end at the same moment. The curve is rebuilt
// from the copied points, and the buffers are not taken over: `count_` starts at 0, so the first
// update makes its own.
KAGTransDash::KAGTransDash(KAGLayer& layer, const KAGTransDash& from)
    : time_(from.time_),
      start_(from.start_),
      endtime_(from.endtime_),
      path_(from.path_),
      layer_(layer),
      colormatrix_(kIdentityMatrix)
{
    layer_.suspendDrawOffsets();
    buildSpline();
}

KAGTransDash::~KAGTransDash()
{
    layer_.resumeDrawOffsets();
}

const KAGAttributeMap& KAGTransDash::lastAttributes()
{
    return lastAttributesStore();
}

std::vector<DashPoint> KAGTransDash::parsePath(std::string_view text)
{
    std::vector<DashPoint> points;
    std::size_t open = text.find('(');
    while (open != std::string_view::npos) {
        const std::size_t end = text.find_first_of("()", open + 1);
        if (end == std::string_view::npos || text[end] == '(') {
            kagLogV(kWarnLevel, kDashLogSource, __LINE__, "dash path: the group at %zu has no ')'; skipped", open);
            // Resumes at the inner "(", so "(1,2(3,4,5)" loses its first group but still gives the
            // point 3,4,5. Without any further bracket this is npos and ends the loop.
            open = end;
            continue;
        }
        std::array<std::string_view, 3> values;
        if (splitThreeValues(text.substr(open + 1, end - open - 1), values)) {
            points.push_back({readPathInt(std::string(values[0])), readPathInt(std::string(values[1])),
                              readPathFloat(std::string(values[2]))});
        } else {
            kagLogV(kWarnLevel, kDashLogSource, __LINE__, "dash path: the group at %zu does not hold x,y,z; skipped",
                    open);
        }
        open = text.find('(', end + 1);
    }
    return points;
}

void KAGTransDash::buildSpline()
{
    // Two points move in a straight line; the curve is for three or more.
    if (path_.size() > 2) {
        std::vector<MovePoint> knots;
        knots.reserve(path_.size());
        for (const DashPoint& point : path_) {
            knots.push_back({static_cast<float>(point.x), static_cast<float>(point.y), point.z});
        }
        spline_.emplace(knots);
    }
}

// `matrix` must point to 16 floats; they are copied, so the caller's array may go away afterwards.
void KAGTransDash::setColorMatrix(const float* matrix)
{
    std::copy(matrix, matrix + colormatrix_.size(), colormatrix_.begin());
}

bool KAGTransDash::isPastEnd() const
{
    // In 64 bits: script times may be as large as the clock.
    return std::int64_t{start_} + endtime_ < Kag::now();
}

bool KAGTransDash::isLoading() const
{
    if (isImageLoading(layer_)) {
        return true;
    }
    return std::any_of(extralayers_.begin(), extralayers_.end(),
                       [](const std::shared_ptr<KAGLayer>& extra) { return extra && isImageLoading(*extra); });
}

std::int32_t KAGTransDash::update()
{
    Frame frame;
    frame.mode = decimalAttribute(attrs_, "mode", 0);
    // Returning before the buffers are made keeps unfinished images out of the capture. The clock
    // is not held back: if loading takes 300 ms of a 1000 ms dash, the first drawn frame already
    // has 300 ms elapsed.
    if (isLoading()) {
        return 0;
    }
    const auto power = static_cast<float>(decimalAttribute(attrs_, "accel", 0));
    frame.time = decimalAttribute(attrs_, "time", 0);
    // Without a time (or with one below 1) the dash is at its end at once
    // rather than dividing by zero.
    frame.progress = 1.0f;
    if (frame.time > 0) {
        const float eased = KagEasing::easeTime(power, Kag::now() - start_, frame.time);
        // The eased value is still a time, so 250 of 1000 becomes 0.25. The clamp holds the
        // picture at its end when the frame comes after the time is over.
        frame.progress = std::clamp(eased / static_cast<float>(frame.time), 0.0f, 1.0f);
    }
    frame.copyframebuf = getBoolAttribute(attrs_, "copyframebuf", nullptr, false);
    if (count_ == 0) {
        prepareBuffers(frame);
    }
    // Taken before the draw, so the frame that finds the time over is still drawn, and `finished_`
    // is set only after it.
    frame.finished = isPastEnd();

    const std::int32_t drawn = drawFrame(frame);
    if (drawn != 0) {
        return drawn;
    }
    if (!frame.finished) {
        return 0;
    }
    finished_ = 1;
    return 1;
}

void KAGTransDash::prepareBuffers(const Frame& frame)
{
    capture_.reset();
    trail_.reset();
    if (isTrailMode(frame.mode)) {
        trail_ = std::make_unique<TrailPair>();
        for (std::unique_ptr<FramebufferObject>& buffer : trail_->buffers) {
            buffer = makeStageSizedBuffer();
        }
    }
    // Mode 8 goes to the else branch even with "copyframebuf" set, so it can get a capture only
    // from companions.
    const bool captureAllowed = frame.mode != kBackgroundTrailMode;
    if (captureAllowed && frame.copyframebuf) {
        capture_ = Renderer::captureOtherBuffer();
        capture_->mesh().flipMask = ComponentMesh::kFlipTopBottom;
    } else {
        // Tops up a layer that has fewer than two meshes, because the continuing constructor adds
        // none itself.
        if (layer_.meshes().size() < 2) {
            layer_.addTransitionMesh(nullptr);
        }
        // The layer and its companions are drawn into one buffer, each at its own screen position
        // and depth. Without companions `capture_` stays empty.
        if (!extralayers_.empty()) {
            capture_ = makeStageSizedBuffer();
            // The unbind belongs to a successful bind only; if binding fails, the buffer is kept
            // but nothing is drawn into it.
            if (capture_->bind()) {
                layer_.drawDash({layer_.screenX(), layer_.screenY(), layer_.z()});
                for (const std::shared_ptr<KAGLayer>& extra : extralayers_) {
                    if (extra) {
                        extra->drawDash({extra->screenX(), extra->screenY(), extra->z()});
                    }
                }
                capture_->unbind();
            }
            capture_->mesh().flipMask = ComponentMesh::kFlipTopBottom;
        }
    }
    // Later updates skip this method and reuse the same buffers.
    count_ = 1;
}

} // namespace mirel::app::krkrz
