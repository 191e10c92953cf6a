// A downloaded query text, any bytes, decoded as the runtime's URL variables
// and joined again: either pairs, whose text is null exactly when there are
// none, or error 2101, never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLURLVariables_impl.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace {

void startOnce()
{
    static const bool started = [] {
        dravel::flcore::fl_net_controller::initialize();
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravel::fl::FLString;
    startOnce();
    const FLString source(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const auto variables = dravel::flcore::fl_make_shared<dravel::fl::flash::net::FLURLVariables_impl>(source);
        if (variables->toString().isNull() != variables->empty()) std::abort();
    } catch (const dravel::flcore::fl_shared_ptr<dravel::fl::FLError_impl>& error) {
        if (!error || error->errorID() != 2101) std::abort();
    }
    return 0;
}
