#include "dravel/fw/util/RandomDraw.h"

namespace dravel::fw::util {

std::size_t RandomDraw::draw(std::size_t count)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!distribution_) {
        distribution_.emplace(0, count);
    }
    return (*distribution_)(generator_);
}

} // namespace dravel::fw::util
