#pragma once
// One numbered error message of the Flash-style runtime. The table's
// entries are namespace-scope constants (fl_error_messages.h); a raiser
// copies the one it names, so an entry is only ever read.
#include <cstdint>
#include <string>

namespace dravel::flcore {

struct fl_error_message {
    std::int32_t id;
    // UTF-8; its placeholders ("%1", "%t") stay unfilled.
    std::string message;
};

} // namespace dravel::flcore
