// Moves along the path texts of the move tags: the point lists, the choice
// of mover and its start.
#include "game/app/krkrz/stage/KAGLayer.h"

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KagRunSchedule.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/motion/MovePath.h"

namespace mirel::app::krkrz {
namespace {

// The layer's own option, continuing as the tag says; the tag's magnify
// and spread flags win when it gives a magnify value.
MagnifyOption optionInForce(const MagnifyOption& own, const MagnifyOption& tag)
{
    // A copy is changed, so the layer's own option stays as it was stored.
    MagnifyOption option = own;
    // This one bit comes from the tag in either state. A kNotContinuous held in the layer's option
    // therefore has no say in this move.
    option.flags = static_cast<std::uint8_t>((option.flags & ~MagnifyOption::kNotContinuous) |
                                             (tag.flags & MagnifyOption::kNotContinuous));
    if ((tag.flags & MagnifyOption::kMagnifyGiven) != 0) {
        constexpr std::uint8_t kMagnifyBits =
            MagnifyOption::kMagnifyGiven | MagnifyOption::kSpreadGiven | MagnifyOption::kSpreadZero;
        option.magnify = tag.magnify;
        // The three bits move as a group. A tag that gives a magnify but no spread also clears the
        // layer's spread bits, and startPathMove then leaves spread_ as it stands.
        option.flags = static_cast<std::uint8_t>((option.flags & ~kMagnifyBits) | (tag.flags & kMagnifyBits));
    }
    return option;
}

} // namespace

// Points and colours are appended in pairs, so entry i of one belongs to entry i of the other. A
// group starts from x 0, y 0, opacity 255 and the given zoom before parseMovePoint gets it.
void KAGLayer::buildMagnifyPath(float zoom, const MagnifyOption& option, const KAGAttributeMap& attributes,
                                std::vector<MovePoint>& points, std::vector<std::uint32_t>& colours,
                                std::string_view path)
{
    (void)attributes;
    // A continuous move takes the layer's virtual position and present colour as its first point,
    // so it leaves from where the layer stands. Otherwise the first group of the path is the
    // start.
    if ((option.flags & MagnifyOption::kNotContinuous) == 0) {
        points.push_back({local_->virtualx_, local_->virtualy_, zoom});
        colours.push_back(color_);
    }
    forEachPathGroup(path, [&](std::string_view group) {
        MovePoint point{0.0f, 0.0f, zoom};
        std::int32_t opacity = 255;
        parseMovePoint(group, point.x, point.y, opacity, point.third);
        points.push_back(point);
        colours.push_back(pathColour(opacity, color_));
    });
    // placeAt drops a position code other than 'a' and rewrites virtualx_ and virtualy_, so it
    // must come after the first point has been read from them.
    if (!points.empty()) {
        const std::shared_ptr<ComponentTexture> texture = getTexture(0);
        placeAt(points.front().x, texture ? -texture->correction : 0.0f, points.front().y, 2);
    }
}

void KAGLayer::buildMovePath(const MagnifyOption& option, std::vector<MovePoint>& points,
                             std::vector<std::uint32_t>& colours, std::string_view path)
{
    // A plain move is a magnifying path whose zoom stands for the depth.
    const float depth = z_;
    buildMagnifyPath(depth, option, {}, points, colours, path);
}

void KAGLayer::startSplineMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes,
                               const MagnifyOption& option, std::string_view path, float power,
                               std::int32_t segmentTime)
{
    startPathMove(schedule, attributes, option, path, power, segmentTime, true);
}

void KAGLayer::startLinearMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes,
                               const MagnifyOption& option, std::string_view path, float power,
                               std::int32_t segmentTime)
{
    startPathMove(schedule, attributes, option, path, power, segmentTime, false);
}

// zoom_ and spread_ are settled first, because zoom_ decides both how the points are built and
// which mover runs them.
void KAGLayer::startPathMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes,
                             const MagnifyOption& option, std::string_view path, float power, std::int32_t segmentTime,
                             bool spline)
{
    const MagnifyOption inForce = optionInForce(local_->magnify_, option);
    if ((inForce.flags & MagnifyOption::kMagnifyGiven) != 0) {
        zoom_ = inForce.magnify;
    }
    if ((inForce.flags & MagnifyOption::kSpreadGiven) != 0) {
        spread_ = (inForce.flags & MagnifyOption::kSpreadZero) == 0;
    }
    std::vector<MovePoint> points;
    std::vector<std::uint32_t> colours;
    // zoom_ keeps its value when no magnify is in force, so a zoom set earlier still makes this a
    // magnifying move.
    const bool magnify = zoom_ != 1.0f;
    if (magnify) {
        buildMagnifyPath(zoom_, inForce, attributes, points, colours, path);
    } else {
        buildMovePath(inForce, points, colours, path);
    }
    // With no point there is nothing to run: the present mover stays, while zoom_ and spread_
    // already hold their new values.
    if (points.empty()) {
        return;
    }
    std::shared_ptr<IMover> mover;
    // Magnify is asked before spline: a spline move with a zoom other than 1 also gets the linear
    // magnifying mover.
    if (magnify) {
        mover = std::make_shared<LinearMoverWithMagnify>(schedule, points, colours, power, segmentTime, 0);
    } else if (spline) {
        mover = std::make_shared<SplineMover>(schedule, points, colours, power, segmentTime, 0);
    } else {
        mover = std::make_shared<LinearMover>(schedule, points, colours, power, segmentTime, 0);
    }
    setMover(std::move(mover), (scheduleFlags(schedule) & 1u) != 0);
}

} // namespace mirel::app::krkrz
