// The mover tags: "_move" puts one mover on a layer (a straight or spline
// path, an affine path, or a throw), loading the layer's picture first when
// asked; "move" may put a new picture in with "imageex" before it; "movefg"
// moves a character layer or cross-fades its opacity; "loopmove" attaches
// the looping movers, "wm" waits for the movers running at its start and
// "stopmove" drops them all. The motion is the movers' own (LinearMovers,
// AffineMover, GravityMover, RestiveMovers); the layers apply them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlet/OlSaturatingCast.h"
#include "game/app/krkrz/motion/AffinePath.h"
#include "game/app/krkrz/stage/AffineMover.h"
#include "game/app/krkrz/stage/GravityMover.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/motion/MovePath.h"
#include "game/app/krkrz/stage/RestiveMovers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

constexpr std::int32_t kMoveErrorLevel = 400;
constexpr const char* kMoveLogSource = "KAGParserTagMove";
// Bit 0 of the host schedule's flags: the span runs on the way to a jump,
// and a new mover is applied at once.
constexpr std::uint32_t kMoveSeekingFlag = 1u;
// Turns the "deg" attribute into radians: 90 becomes about 1.5708.
constexpr float kMovePi = 3.1415927f;

// Dereferences the manager without a check, so the service must already have one.
KAGStateManager<KAGLayer>& moveStage(KAGService& service)
{
    return *service.stateManager();
}

// Asks only whether the attribute is there, not what it says: gravity="0" still selects the throw.
bool moveHas(const KAGAttributeMap& attributes, const char* key)
{
    return findAttribute(attributes, key) != nullptr;
}

// Accepts null, which matches no word; the comparison is exact, case included.
bool moveIsWord(const char* value, std::string_view word)
{
    return value != nullptr && std::string_view(value) == word;
}

// A missing or unknown "page" means the fore page.
std::int32_t movePage(const KAGAttributeMap& attributes)
{
    return moveIsWord(findAttribute(attributes, "page"), "back") ? kBackPage : kForePage;
}

std::int32_t moveOtherPage(std::int32_t page)
{
    return page == kBackPage ? kForePage : kBackPage;
}

// The fallback stands in for a missing attribute only; one that is present goes through
// readPathFloat whatever it holds.
float moveReal(const KAGAttributeMap& attributes, const char* key, float fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? readPathFloat(value) : fallback;
}

bool moveSeeking(const KagExecContext* context)
{
    return (scheduleFlags(context) & kMoveSeekingFlag) != 0;
}

// insertCommandsBehind is given the dereferenced context, so this must hold before each insertion.
bool moveCanInsert(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr;
}

// A missing key stays missing in the copy instead of turning up empty, so the inserted command can
// still apply its own default.
void moveCopyWhenPresent(const KAGAttributeMap& from, KAGAttributeMap& to, const char* key)
{
    if (const char* value = findAttribute(from, key)) {
        to.insert_or_assign(key, value);
    }
}

// The kind-1 layer of `page` showing `storage` (exact, else containing).
LayerRef moveLayerShowing(KAGService& service, const char* storage, std::int32_t page)
{
    return moveStage(service).findPictureLayerByStorage(storage, page, true);
}

// The layers one "_move" acts on. Either may be null, and the two are not the same layer.
struct MoveTargets {
    // Moved by each kind of motion; when it is null after the loading step, the tag logs an error
    // and ends.
    LayerRef first;
    // The layer on the other page, looked up only with "both" and used only by path moves.
    LayerRef second;
};

// "_move" step 4: by "layer" (with "both" also on the other page), else by
// the layer showing "storage" on the page, then on the other page.
MoveTargets moveTargets(KAGService& service, const KAGAttributeMap& attributes, std::int32_t page, bool both)
{
    MoveTargets targets;
    // "layer" wins over "storage" and is looked up on the given page alone; only the storage
    // search falls back to the other page.
    if (const char* name = findAttribute(attributes, "layer")) {
        targets.first = moveStage(service).getLayer(name, page);
        if (both) {
            targets.second = moveStage(service).getLayer(name, moveOtherPage(page));
        }
    } else if (const char* storage = findAttribute(attributes, "storage")) {
        targets.first = moveLayerShowing(service, storage, page);
        if (targets.first == nullptr) {
            targets.first = moveLayerShowing(service, storage, moveOtherPage(page));
        }
        if (both) {
            targets.second = moveLayerShowing(service, storage, moveOtherPage(page));
        }
    }
    // With "both" and a storage shown only on the other page, the fallback and the second search
    // find the same layer. Without this it would be given its mover twice.
    if (targets.second == targets.first) {
        targets.second.reset();
    }
    return targets;
}

// "_move" step 8, "affine": the start key from the tag, the groups after it.
void startAffineMove(const KagExecContext* context, const KAGAttributeMap& attributes, KAGLayer& layer, float accel,
                     std::int32_t time)
{
    // With no attributes but "affine" this is the origin, unscaled and unturned; only "mag"
    // defaults to 1, since 0 would shrink the layer to nothing.
    AffineKey start;
    start.x = moveReal(attributes, "px", 0.0f);
    start.y = moveReal(attributes, "py", 0.0f);
    start.pivotx = moveReal(attributes, "cx", 0.0f);
    start.pivoty = moveReal(attributes, "cy", 0.0f);
    start.scale = moveReal(attributes, "mag", 1.0f);
    start.angle = moveReal(attributes, "deg", 0.0f);
    start.opacity = KAGService::getOpacityAttribute(attributes);
    std::vector<AffineKey> keys{start};
    appendAffinePoints(findAttribute(attributes, "affine"), keys);
    // The key list is moved into the mover; start was copied into the list, so it is still good
    // for placing the layer below.
    auto mover = std::make_shared<LinearMoverWithAffine>(context, std::move(keys), accel, time, 0);
    // Puts the scaled pivot, not the corner, on the start point: px=100, cx=20 and mag=2 place the
    // layer at 100 - 2 * 20 = 60, so the pivot lies at 60 + 40 = 100.
    layer.placeAtMode3(start.x - start.scale * start.pivotx, start.y - start.scale * start.pivoty);
    layer.setOpacity(start.opacity);
    layer.setAffineOrigin(start.pivotx, start.pivoty, start.scale, start.angle / 180.0f * kMovePi);
    // Comes last because on the way to a jump the mover is applied at once; the placing above
    // would otherwise overwrite what it had set.
    layer.setMover(std::move(mover), moveSeeking(context));
}

std::shared_ptr<IMover> makeLoopMover(std::string_view name, const std::string& path, float accel, std::int32_t time,
                                      bool spline, const KAGAttributeMap& attributes)
{
    // Parsed anew for each mover, because the points and colours are moved into the one that is
    // built.
    std::vector<MovePoint> points;
    std::vector<std::uint32_t> colours;
    parseMovePath(points, colours, path);
    RestiveMover::Attributes copy(attributes.begin(), attributes.end());
    if (name == "RestiveMover") {
        return std::make_shared<RestiveMover>(std::move(points), std::move(colours), accel, time, 0, spline,
                                              std::move(copy));
    }
    if (name == "AttachRestiveMover") {
        return std::make_shared<AttachRestiveMover>(std::move(points), std::move(colours), accel, time, 0, spline,
                                                    std::move(copy));
    }
    if (name == "AttachRestiveMover2") {
        return std::make_shared<AttachRestiveMover2>(std::move(points), std::move(colours), accel, time, 0, spline,
                                                     std::move(copy));
    }
    // An unknown mover name gives null, and the caller then leaves the layer's present mover in
    // place.
    return {};
}

// "movefg": the position code of "pos"; "all" and other words give none.
std::uint16_t movefgPosCode(const KAGAttributeMap& attributes)
{
    const std::uint16_t code = getPosAttribute(attributes);
    return code == 'a' ? 0 : code;
}

} // namespace

// Moves nothing itself. It hands its attributes unchanged to a "_move" behind it, and with "base"
// puts an "imageex" before that.
int KagScenario::tag_move(KagExecContext* context, ScenarioData* data, int)
{
    if (!moveCanInsert(context)) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    const ScenarioData move("_move", attributes);
    const char* base = findAttribute(attributes, "base");
    if (base == nullptr) {
        insertCommandsBehind(*context, {&move});
        return 1;
    }
    KAGAttributeMap image;
    const char* page = findAttribute(attributes, "page");
    // The default has to agree with movePage, which also reads a missing page as fore; otherwise
    // the picture and the motion would go to different pages.
    image.insert_or_assign("page", page != nullptr ? page : "fore");
    moveCopyWhenPresent(attributes, image, "layer");
    // The picture to load is the one in "base"; the tag's own "storage" reaches only "_move".
    image.insert_or_assign("storage", base);
    moveCopyWhenPresent(attributes, image, "fliplr");
    moveCopyWhenPresent(attributes, image, "flipud");
    if (Kag::checkPlayMode()) {
        moveCopyWhenPresent(attributes, image, "nocorrect");
    }
    moveCopyWhenPresent(attributes, image, "imcond");
    moveCopyWhenPresent(attributes, image, "condsync");
    const ScenarioData picture("imageex", std::move(image));
    // The picture goes first, so that "_move" finds the layer already changed when it looks up its
    // target.
    insertCommandsBehind(*context, {&picture, &move});
    return 1;
}

// Finds the target, loads "storage" into it if given, then starts one motion. It returns 0 only
// while the picture loads; once the mover is set it returns 1 and does not wait for the motion to
// end, which is left to "wm".
int KagScenario::tag__move(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const bool affine = moveHas(attributes, "affine");
    const char* path = findAttribute(attributes, "path");
    const bool both = getBothAttribute(attributes) != 0;
    const std::int32_t time = decimalAttribute(attributes, "time", 0);
    bool spline = false;
    bool gravityMode = false;
    float gravity = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    // With both "affine" and "path" the path branch further down is taken, and as a linear move,
    // because "spline" is not read in that case.
    if (!affine) {
        if (path != nullptr) {
            const char* value = findAttribute(attributes, "spline");
            // "true" or a non-zero number selects the spline: "1" does, "0" does not.
            spline = value != nullptr && (std::string_view(value) == "true" || readDecimal(value) != 0);
        } else {
            // "anglespeed" moves nothing of its own; it only rules gravity out.
            if (!moveHas(attributes, "anglespeed") && moveHas(attributes, "gravity")) {
                gravityMode = true;
                gravity = moveReal(attributes, "gravity", 0.0f);
            }
            // The speeds matter only to the gravity mover; without "gravity" they are read and
            // have no effect.
            vx = moveReal(attributes, "vx", 0.0f);
            vy = moveReal(attributes, "vy", 0.0f);
        }
    }
    const float accel = moveReal(attributes, "accel", 0.0f);
    const std::int32_t page = movePage(attributes);
    // Looked up again on each call; between calls only loadinglayer_ is remembered.
    MoveTargets targets = moveTargets(stageOf(context), attributes, page, both);

    // A repeated first call (the clock standing still) keeps the load it
    // already started.
    if (elapsed == 0 && loadinglayer_ == nullptr) {
        logTag(*data);
        if (const char* storage = findAttribute(attributes, "storage")) {
            std::int32_t flip = getFlipAttributes(attributes);
            if (targets.first != nullptr) {
                // A tag that says nothing about flipping keeps what the layer already has, so a
                // reload does not turn a mirrored picture back.
                if (!moveHas(attributes, "fliplr") && !moveHas(attributes, "flipud")) {
                    flip = targets.first->getMeshParam();
                }
            } else {
                // No layer shows this picture yet, so one is made for it and put on the page the
                // tag names.
                targets.first =
                    moveStage(stageOf(context)).layerSet()->createLayer(nullptr, kPictureLayerKind, storage);
                targets.first->setBack(page == kBackPage);
            }
            KAGImageLoadRequest request = KAGImageLoadRequest::fromLayerAndTag(*targets.first, flip, attributes);
            request.storage = storage;
            targets.first->loadImage(request);
            // From here on repeated calls find this set, skip the loading block and only poll.
            loadinglayer_ = targets.first;
        }
    }
    // A copy of the pointer, since the member is cleared below while the layer is still needed.
    if (const LayerRef pending = loadinglayer_) {
        pending->pollImageLoads();
        // A layer without a load delegate counts as ready, just like one whose load has finished.
        if (const auto* load = pending->imageDelegate(); load != nullptr && !load->finished()) {
            // The wait is not charged to the span's time.
            if (context != nullptr) {
                context->flags |= KagExecContext::kFirstCall;
            }
            return 0;
        }
        // A layer on the back page keeps its visibility as it is; only one on the fore page is
        // shown here.
        if (!pending->isBack()) {
            pending->setVisible(true);
        }
        // Cleared before the motion starts and before the error exit, so that the next "_move" can
        // begin a load of its own.
        loadinglayer_.reset();
        // A layer this tag made for its picture moveHas no name to find it by.
        if (targets.first == nullptr) {
            targets.first = pending;
        }
    }
    // Returns 1 all the same: a missing layer is logged and the story goes on instead of hanging
    // on this tag.
    if (targets.first == nullptr) {
        kagLog(kMoveErrorLevel, kMoveLogSource, __LINE__, "cannot found layer to move");
        Kag::dumpLayers();
        return 1;
    }
    if (path != nullptr) {
        const MagnifyOption option = MagnifyOption::parse(attributes);
        // Path moves are the one kind that also moves the second target; the affine and gravity
        // branches use the first only.
        for (const LayerRef& target : {targets.first, targets.second}) {
            if (target == nullptr) {
                continue;
            }
            if (spline) {
                target->startSplineMove(context, attributes, option, path, accel, time);
            } else {
                target->startLinearMove(context, attributes, option, path, accel, time);
            }
        }
    } else if (affine) {
        // "both" has no effect here. If neither path, affine nor gravity applies, the tag ends
        // without touching the layer's mover, though a picture given by "storage" has been loaded.
        startAffineMove(context, attributes, *targets.first, accel, time);
    } else if (gravityMode) {
        targets.first->setMover(std::make_shared<GravityMover>(context, accel, time, *targets.first, vx, vy, gravity),
                                moveSeeking(context));
    }
    return 1;
}

// Waits on a count, not on particular movers. With three running at the first call it holds while
// three or more run and ends once two are left; with none running it ends at once.
int KagScenario::tag_wm(KagExecContext* context, ScenarioData*, int)
{
    std::int32_t running = 0;
    for (const LayerRef& layer : moveStage(stageOf(context)).layerSet()->layers()) {
        // Endless movers are left out, as they would keep the count from falling.
        if (layer->mover() != nullptr && !layer->mover()->isEndless()) {
            ++running;
        }
    }
    // A negative count means that no wait is under way, so only the first call of a wait records
    // the number.
    if (moverWaitCount_ < 0) {
        moverWaitCount_ = running;
    }
    if (running != 0 && running >= moverWaitCount_) {
        return 0;
    }
    // Back to the idle mark; a later "wm" must take its own count.
    moverWaitCount_ = -1;
    return 1;
}

// Attaches a mover that makeLoopMover builds by name to one layer, or with "both" and "storage" to
// one on each page. It acts on the first call only and does not wait.
int KagScenario::tag_loopmove(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t both = decimalAttribute(attributes, "both", 0);
    const std::int32_t time = decimalAttribute(attributes, "time", 0);
    const char* splineValue = findAttribute(attributes, "spline");
    // Any value except exactly "0" selects the spline here, a looser rule than that of "_move".
    const bool spline = splineValue != nullptr && std::string_view(splineValue) != "0";
    const std::int32_t page = movePage(attributes);
    const auto accel = static_cast<float>(decimalAttribute(attributes, "accel", 0));
    const char* moverName = findAttribute(attributes, "mover");
    const std::string& found = moveStage(stageOf(context)).foundlayer_;

    LayerRef targets[2];
    if (const char* layer = findAttribute(attributes, "layer")) {
        // "&no" stands for the layer name kept in the state manager's foundlayer_; other names are
        // used as written.
        const std::string name = moveIsWord(layer, "&no") ? found : std::string(layer);
        targets[0] = moveStage(stageOf(context)).getLayer(name.c_str(), page);
        if (targets[0] == nullptr) {
            targets[0] = moveStage(stageOf(context)).getTagLayer(page, nullptr, 0, name.c_str());
        }
    } else if (const char* storage = findAttribute(attributes, "storage")) {
        targets[0] = moveLayerShowing(stageOf(context), storage, page);
        // "both" counts only for a search by storage; a tag with "layer" has a single target.
        if (both != 0) {
            targets[1] = Kag::getLayerByStorage(storage, kPictureLayerKind, moveOtherPage(page));
        }
    }
    // The movers take these attributes along, so "&no" in "target" has to be replaced by the real
    // name before they are built.
    KAGAttributeMap copy = attributes;
    if (moveIsWord(findAttribute(attributes, "target"), "&no")) {
        copy.insert_or_assign("target", found);
    }
    const char* path = findAttribute(attributes, "path");
    // The first target is required: a layer found only on the other page does not start anything.
    if (targets[0] == nullptr || elapsed != 0 || path == nullptr) {
        return 1;
    }
    logTag(*data);
    for (const LayerRef& target : targets) {
        // Without "mover" the tag is logged but no layer is changed.
        if (target == nullptr || moverName == nullptr) {
            continue;
        }
        if (auto mover = makeLoopMover(moverName, path, accel, time, spline, copy)) {
            target->setMover(std::move(mover), moveSeeking(context));
        }
    }
    return 1;
}

int KagScenario::tag_stopmove(KagExecContext*, ScenarioData*, int)
{
    Kag::clearAllMovers();
    return 1;
}

// Works in one of two ways. With a transition it copies the pages, sets the opacity on the copy
// and inserts "transex_w"; otherwise it works out an end point, writes it as a path and inserts
// "move".
int KagScenario::tag_movefg(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t time = decimalAttribute(attributes, "time", 0);
    const std::int32_t accel = decimalAttribute(attributes, "accel", 0);
    const std::int32_t page = movePage(attributes);
    const char* trans = findAttribute(attributes, "trans");
    const char* rule = findAttribute(attributes, "rule");
    // trans="false" does not count, but an empty "trans" does; "rule" must be non-empty and
    // "vague" non-zero to select the transition by themselves.
    const bool transition = (trans != nullptr && std::string_view(trans) != "false") ||
                            (rule != nullptr && *rule != '\0') || decimalAttribute(attributes, "vague", 0) != 0;
    const std::uint16_t code = movefgPosCode(attributes);
    const char* layerName = findAttribute(attributes, "layer");
    const char* storage = findAttribute(attributes, "storage");

    LayerRef shown;
    if (layerName != nullptr) {
        shown = moveStage(stageOf(context)).getLayer(layerName, kForePage);
    } else if (storage != nullptr) {
        shown = Kag::getLayerByStorage(storage, kPictureLayerKind, page);
    }
    // Stays at 255 if the layer was not found, even when the tag gives an opacity; the move branch
    // reads the attribute again without that condition.
    std::int32_t opacity =
        shown != nullptr && moveHas(attributes, "opacity") ? KAGService::getOpacityAttribute(attributes) : 255;
    if (transition) {
        // Must run before the lookup below: for a fore page tag the faded layer is searched on the
        // back page, which this call fills.
        moveStage(stageOf(context)).backlay({{"backlaymode", KAGService::getBacklayModeString(attributes)}}, false);
        // The layer named by "layer" when no storage is given: an empty
        // storage would match the first picture layer of the page.
        const LayerRef faded = storage != nullptr ? moveLayerShowing(stageOf(context), storage, moveOtherPage(page))
                               : layerName != nullptr
                                   ? moveStage(stageOf(context)).getLayer(layerName, moveOtherPage(page))
                                   : LayerRef();
        if (faded != nullptr) {
            faded->setOpacity(opacity);
        }
        KAGAttributeMap copy = attributes;
        // These three are defaults: time="500" is kept, and a missing time becomes 300.
        // "ignoretextoff" is forced whatever the tag says.
        copy.try_emplace("method", "crossfade");
        copy.try_emplace("time", "300");
        copy.try_emplace("vague", "128");
        copy.insert_or_assign("ignoretextoff", "1");
        if (moveCanInsert(context)) {
            const ScenarioData fade("transex_w", std::move(copy));
            insertCommandsBehind(*context, {&fade});
        }
        return 1;
    }
    // With neither a time nor an acceleration nothing is inserted, even if "left" or "top" is
    // given.
    if (time == 0 && accel == 0) {
        return 1;
    }
    const bool hasLeft = moveHas(attributes, "left");
    const bool hasTop = moveHas(attributes, "top");
    std::int32_t x = hasLeft ? decimalAttribute(attributes, "left", 0) : 0;
    std::int32_t y = hasTop ? decimalAttribute(attributes, "top", 0) : 0;
    if (moveHas(attributes, "opacity")) {
        opacity = KAGService::getOpacityAttribute(attributes);
    }
    const LayerRef target = Kag::getTargetLayer(page, attributes);
    if (target == nullptr) {
        Kag::dumpLayers();
        kagLogV(kMoveErrorLevel, kMoveLogSource, __LINE__, "cannot found layer from storage=%s",
                storage != nullptr ? storage : "");
        return 1;
    }
    // Taken only when the layer already stands at the position the tag names: x is then worked out
    // from the code, and "left" is ignored.
    if (code != 0 && code == target->positionCode()) {
        // Positions come from scripts and may be any real.
        x = orlet::saturatingCast<std::int32_t>(KAGLayer::posCodeToX(code).x + target->imageOffsetX());
        y = Kag::checkPlayMode() && hasTop ? decimalAttribute(attributes, "top", 0) : 0;
    } else {
        if (!hasLeft) {
            // Without "left" the layer keeps its place, with the image offset added: x 300 and
            // offset 20 give 320. The y below is taken without an offset.
            x = orlet::saturatingCast<std::int32_t>(target->x() + target->imageOffsetX());
        }
        if (!hasTop) {
            y = orlet::saturatingCast<std::int32_t>(target->y());
        }
    }
    // Large enough for the longest case: three numbers of 11 characters, four marks and the
    // closing zero make 38.
    char path[64];
    std::snprintf(path, sizeof path, "(%d,%d,%d)", x, y, opacity);
    KAGAttributeMap copy = attributes;
    // Replaces a path the tag may have carried. A single point such as "(320,0,255)" holds x, y
    // and opacity, and its presence makes "_move" take the path branch.
    copy.insert_or_assign("path", path);
    if (moveCanInsert(context)) {
        const ScenarioData move("move", std::move(copy));
        const ScenarioData wait("wm", KAGAttributeMap{});
        // "wm" stands behind "move" because it counts the movers on its first call. The mere
        // presence of "wait" adds it, even as "0"; otherwise a null takes its place in the list.
        insertCommandsBehind(*context, {&move, moveHas(attributes, "wait") ? &wait : nullptr});
    }
    return 1;
}

KagTagFamily storyMoversTags()
{
    // "_move" and "wm" need records of their own, since tag_move and tag_movefg insert them by
    // name.
    static constexpr KagTagRecord kTags[] = {
        {"move", nullptr, &KagScenario::tag_move, nullptr, KagCommandType::move},
        {"_move", nullptr, &KagScenario::tag__move, nullptr, KagCommandType::none},
        {"wm", nullptr, &KagScenario::tag_wm, nullptr, KagCommandType::none},
        {"loopmove", nullptr, &KagScenario::tag_loopmove, nullptr, KagCommandType::loopmove},
        {"stopmove", nullptr, &KagScenario::tag_stopmove, nullptr, KagCommandType::stopmove},
        {"movefg", nullptr, &KagScenario::tag_movefg, nullptr, KagCommandType::movefg},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
