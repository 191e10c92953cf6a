/*
 * Samples one layer's x at chosen times: readOption fills the name and time list, then afterFrame,
 * called after each drawn frame, prints the samples that have come due.
 */
#include "kag_run_layer_trace.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "NumberArgs.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"

namespace dvtool {
namespace {

constexpr long kMaxTraceTime = 10000000;

} // namespace

bool LayerTrace::readOption(const std::string& option, const std::string& value)
{
    if (option == "--trace-layer") {
        layer_ = value;
        return !layer_.empty();
    }
    if (option != "--at") {
        return false;
    }
    times_.clear();
    std::istringstream list(value);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::int32_t time = 0;
        // Equal times pass, but a decrease is refused because next_ moves through the list only
        // forwards.
        if (!parseInt32(item, 0, kMaxTraceTime, time) || (!times_.empty() && time < times_.back())) {
            return false;
        }
        times_.push_back(time);
    }
    return !times_.empty();
}

void LayerTrace::afterFrame()
{
    namespace Kag = mirel::app::krkrz::Kag;
    const std::shared_ptr<mirel::app::krkrz::KAGLayer> layer = Kag::getLayer(layer_, 0);
    if (layer == nullptr) {
        return;
    }
    if (!started_) {
        if (layer->mover() == nullptr) {
            return;
        }
        // Set once, so sampling goes on after the layer loses its mover.
        started_ = true;
        start_ = Kag::now();
    }
    const std::int64_t since = static_cast<std::int64_t>(Kag::now()) - start_;
    // One frame can pass several times: with 0,5,10 and since going from 0 to 16, 5 and 10 print
    // the same x.
    for (; next_ < times_.size() && since >= times_[next_]; ++next_) {
        std::printf("%d x %g\n", times_[next_], static_cast<double>(layer->x()));
    }
}

} // namespace dvtool
