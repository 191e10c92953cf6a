#include "dravel/fw/frame/BuildMarker.h"

namespace dravel::fw::frame {

std::string identifyServerEnvironment(std::string_view /*executableDirectory*/) { return {}; }

} // namespace dravel::fw::frame
