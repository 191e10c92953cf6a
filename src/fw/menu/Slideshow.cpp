/*
 * Holds the slideshow's rules apart from any layout: the playing order, the asset name and check
 * of a picture path, and the timing of the phases. stepPhase keeps its state in the caller's phase
 * and phaseTime and answers what to play or load next.
 */
#include "fw/menu/Slideshow.h"

#include <numeric>
#include <random>
#include <utility>

namespace dravel::fw::menu::slideshow {

std::vector<std::int32_t> shuffledOrder(std::int32_t count, std::uint32_t seed)
{
    // A negative count gives an empty order; the loop then never runs, so the modulo by size can't
    // divide by zero.
    std::vector<std::int32_t> order(static_cast<std::size_t>(count > 0 ? count : 0));
    std::iota(order.begin(), order.end(), 0);
    // The same seed and count give the same order.
    std::mt19937 generator(seed);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t j = generator() % order.size();
        std::swap(order[i], order[j]);
    }
    return order;
}

std::string baseName(std::string_view path)
{
    // "pics/a.b.png" becomes "a.b": only the last extension goes.
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool pictureAllowed(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Whole path parts are compared, so "a/../b" is refused but "a..b/c" passes.
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

Step stepPhase(std::int32_t& phase, float& phaseTime, float showSeconds, float moveSeconds)
{
    switch (phase) {
    case -1:
        // The first slide shows without moving in.
        phase = 2;
        // Phase 2 never calls on, so this recurses once at most.
        return stepPhase(phase, phaseTime, showSeconds, moveSeconds);
    case 0:
        phaseTime = 0.0f;
        phase = 1;
        return Step::MoveIn;
    case 1:
        if (phaseTime > moveSeconds) {
            phaseTime = 0.0f;
            phase = 2;
        }
        return Step::None;
    case 2:
        if (phaseTime > showSeconds) {
            phaseTime = 0.0f;
            phase = 3;
            return Step::MoveOut;
        }
        return Step::None;
    case 3:
        // Phase 4 falls to the default on the next call, which asks for the next slide and
        // restarts at 0.
        if (phaseTime > moveSeconds) {
            phaseTime = 0.0f;
            phase = 4;
        }
        return Step::None;
    default:
        phase = 0;
        return Step::NextSlide;
    }
}

} // namespace dravel::fw::menu::slideshow
