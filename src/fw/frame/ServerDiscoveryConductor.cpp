/*
 * Answers every discovery query with kUnavailable after logging its text, leaving the result
 * untouched; cancelling only sets a flag.
 */
#include "dravel/fw/frame/ServerDiscoveryConductor.h"

#include <string>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {

int Conductor::query(std::string_view text, ServerQueryResult&, bool)
{
    const std::string shown(text);
    debugPrint("<Conductor::query('%s')> no discovery transport\n", shown.c_str());
    return kUnavailable;
}

void Conductor::cancel()
{
    stopped_ = true;
}

} // namespace dravel::fw::frame
