/*
 * Picks the span class for a command type and works out how long such a span plays. `create`
 * chooses the class once, while timed spans leave reading their parameters until `duration` is
 * first asked for and then answer from the stored result. Move commands multiply their time by the
 * point groups counted in a path, and that product saturates, so extreme numbers in a script
 * cannot wrap round.
 */
#include "game/app/krkrz/compile/ScenarioSpan.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/app/krkrz/base/KagCommandType.h"

namespace mirel::app::krkrz {
namespace {

// Stage commands that last their "time" attribute: blackout, fadein and its
// kin, waitT, the dash combos, the ld/cl families, the pasttime family,
// contrast, redraw, rep, the slide and haze transitions, trans to white, and
// tvoffcomboT.
bool isTimedType(KagCommandType type)
{
    switch (type) {
    case KagCommandType::blackout:
    case KagCommandType::fadein:
    case KagCommandType::waitT:
    case KagCommandType::dashcombo:
    case KagCommandType::dash:
    case KagCommandType::ld:
    case KagCommandType::ld_auto:
    case KagCommandType::ldall:
    case KagCommandType::cl:
    case KagCommandType::cl_auto:
    case KagCommandType::cl_notrans:
    case KagCommandType::ld_notrans:
    case KagCommandType::pasttime:
    case KagCommandType::contrast:
    case KagCommandType::redraw:
    case KagCommandType::rep:
    case KagCommandType::slideopencombo:
    case KagCommandType::slideclosecombo:
    case KagCommandType::haze:
    case KagCommandType::hazeTrans:
    case KagCommandType::trans:
    case KagCommandType::transex:
    case KagCommandType::transex_w:
    case KagCommandType::splinemovecombo:
    case KagCommandType::black:
    case KagCommandType::white:
    case KagCommandType::tvoffcomboT:
        return true;
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<ScenarioSpan> ScenarioSpan::create(std::uint8_t type, std::shared_ptr<ScenarioData> data,
                                                   std::int32_t line,
                                                   const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    // These command types get a span class of their own.
    switch (static_cast<KagCommandType>(type)) {
    case KagCommandType::label:
        return std::allocate_shared<kscmd::Label>(allocator, type, std::move(data), line);
    case KagCommandType::parseText:
        return std::allocate_shared<kscmd::Text>(allocator, type, std::move(data), line);
    case KagCommandType::move:
        return std::allocate_shared<kscmd::Move>(allocator, type, std::move(data), line);
    case KagCommandType::call:
        return std::allocate_shared<kscmd::Call>(allocator, type, std::move(data), line);
    default:
        // A plain ScenarioSpan reports duration 0, so a timed command left out of `isTimedType`
        // would ignore its "time" parameter.
        if (isTimedType(static_cast<KagCommandType>(type))) {
            return std::allocate_shared<kscmd::HasTime>(allocator, type, std::move(data), line);
        }
        return std::allocate_shared<ScenarioSpan>(allocator, type, std::move(data), line);
    }
}

ScenarioSpan::ScenarioSpan(std::uint8_t type, std::shared_ptr<ScenarioData> data, std::int32_t line)
    : data_(std::move(data)), line_(line), type_(type)
{
}

int ScenarioSpan::compare(const dravel::fw::timeline::TlSpan& other) const
{
    // Every span of a scenario track is a ScenarioSpan.
    return line_ - static_cast<const ScenarioSpan&>(other).line_;
}

bool ScenarioSpan::isPageLabel() const
{
    // The match may sit anywhere in the value: "page3" and "subpage" both pass, "Page3" does not,
    // and a span without the parameter is no page label.
    const std::string* label = parameter("label");
    return label != nullptr && label->find("page") != std::string::npos;
}

std::int64_t DurationCachedCommand::duration() const
{
    // A flag of its own marks the cache as filled, because 0 is a valid duration and could not
    // stand for "not yet computed". Once set, later changes to the parameters no longer show in
    // the result.
    if (!cached_) {
        duration_ = computeDuration();
        cached_ = true;
    }
    return duration_;
}

std::int64_t timeParameter(const ScenarioSpan& span)
{
    // "300ms" gives 300 and "ms" gives 0; a negative value is passed on as it is.
    const std::string* time = span.parameter("time");
    // strtoll reads as atoi does, and saturates instead of overflowing.
    return time != nullptr ? std::strtoll(time->c_str(), nullptr, 10) : 0;
}

std::int64_t countPointGroups(std::string_view text)
{
    // For "(1,2)(3,4)" the first pass finds '(' at 0 and ')' at 4 and goes on from 5; the second
    // finds 5 and 9, and the third finds no '(' and returns 2. Groups do not nest: "((1,2))"
    // counts as 1, since the inner '(' is passed over on the way to the first ')'.
    std::int64_t groups = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find('(', at);
        if (open == std::string_view::npos) {
            return groups;
        }
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) {
            return groups;
        }
        ++groups;
        at = close + 1;
    }
}

namespace {

// A script's "time" may be as large as strtoll reads: the product saturates.
std::int64_t saturatingProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    // The builtin reports overflow without the undefined behaviour of a plain signed
    // multiplication. Neither factor can be 0 when it does, so comparing the signs is enough to
    // choose the limit.
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    }
    return product;
}

} // namespace

namespace kscmd {

std::int64_t Move::computeDuration() const
{
    const std::int64_t time = timeParameter(*this);
    // A "path" that is present wins over "affine" even when it holds no group, and the duration is
    // then 0. With time 500 and path "(0,0)(10,0)(20,0)" the move lasts 1500.
    if (const std::string* path = parameter("path")) {
        return saturatingProduct(time, countPointGroups(*path));
    }
    if (const std::string* affine = parameter("affine")) {
        return saturatingProduct(time, countPointGroups(*affine));
    }
    return time;
}

} // namespace kscmd
} // namespace mirel::app::krkrz
