// The table of show and hide styles and the built-in entries a manager
// registers at set-up. The callbacks are in CustomAnimation_callbacks.cpp.
#include "CustomAnimation.h"

#include "../base/GuiTeardownLog.h"
#include "orlet/OlLogger.h"

namespace tvn::gui {
namespace {

// The last index of every built-in set but kNoneSet.
constexpr std::int32_t kLastBuiltInIndex = 6;

CustomAnimationRecord tween(std::int32_t type, std::int32_t offsetX, std::int32_t offsetY, bool fade, float startScale)
{
    CustomAnimationRecord record;
    record.type = type;
    record.duration = 0.3f;
    record.easing = 1;
    record.offsetX = offsetX;
    record.offsetY = offsetY;
    record.fade = fade;
    record.startScale = startScale;
    return record;
}

// A callback record runs until its callback says it is done: no duration,
// no easing.
CustomAnimationRecord callbackRecord(std::function<std::int32_t(CucstomAnimationCallbackParam&)> callback)
{
    CustomAnimationRecord record;
    record.type = CustomAnimationRecord::kTypeCallback;
    record.callback = std::move(callback);
    return record;
}

} // namespace

CustomAnimation::~CustomAnimation()
{
    noteTeardown("CustomAnimation");
}

void CustomAnimation::setEntry(std::int32_t set, std::int32_t index, const CustomAnimationRecord& show,
                               const CustomAnimationRecord& hide)
{
    std::unique_ptr<CustomAnimationPair>& entry = sets_[set][index];
    if (entry == nullptr) {
        entry = std::make_unique<CustomAnimationPair>();
    }
    // Replaced in place: a widget node running a style of this entry points
    // at its records and must not be left with freed ones.
    entry->show = show;
    entry->hide = hide;
}

const CustomAnimationPair* CustomAnimation::find(std::int32_t set, std::int32_t index) const
{
    if (auto found = sets_.find(set); found != sets_.end()) {
        if (auto entry = found->second.find(index); entry != found->second.end()) {
            return entry->second.get();
        }
    }
    if (set != kNoneSet) {
        orlet::OlLogger::info("[tvngui] アニメーションセットNG %d:%d", set, index);
    }
    return nullptr;
}

void CustomAnimation::registerDefaults()
{
    using Record = CustomAnimationRecord;
    const Record instant = tween(Record::kTypeNone, 0, 0, false, 0.0f);
    const Record fade = tween(Record::kTypeNone, 0, 0, true, 0.0f);
    const Record slideLeft = tween(Record::kTypeSlide, -200, 0, true, 0.0f);
    const Record slideRight = tween(Record::kTypeSlide, 200, 0, true, 0.0f);
    const Record slideUp = tween(Record::kTypeSlide, 0, -200, true, 0.0f);
    const Record slideDown = tween(Record::kTypeSlide, 0, 200, true, 0.0f);
    const Record zoom = tween(Record::kTypeNone, 0, 0, true, 0.3f);
    auto bounce = [this](std::int32_t direction) {
        return callbackRecord(
            [this, direction](CucstomAnimationCallbackParam& param) { return slideInBounce(direction, param); });
    };
    const Record lines = callbackRecord([this](CucstomAnimationCallbackParam& param) { return revealLines(param); });

    setEntry(kNoneSet, 0, instant, instant);

    const Record sameBothWays[] = {fade, slideLeft, slideRight, slideUp, slideDown, zoom, fade};
    for (std::int32_t index = 0; index <= kLastBuiltInIndex; ++index) {
        setEntry(1, index, sameBothWays[index], sameBothWays[index]);
    }

    // Sets 0 and 2 bounce in from the four sides and slide or fade out; set 2
    // reveals its lines where set 0 fades.
    const CustomAnimationPair bouncing[] = {{fade, fade},         {bounce(1), slideLeft}, {bounce(2), fade},
                                            {bounce(3), slideUp}, {bounce(4), slideDown}, {zoom, zoom},
                                            {fade, fade}};
    for (std::int32_t set : {0, 2}) {
        for (std::int32_t index = 0; index <= kLastBuiltInIndex; ++index) {
            const bool revealed = set == 2 && index == kLastBuiltInIndex;
            setEntry(set, index, revealed ? lines : bouncing[index].show, bouncing[index].hide);
        }
    }
}

void CustomAnimation::clear()
{
    sets_.clear();
}

} // namespace tvn::gui
