#pragma once
// The build environment named by the marker file "inf.dat" beside the
// executable.
// Stand-in: the engine root-frame work identifies the marker (its digest
// against the project list and environment table); until then no
// environment is identified and the result is empty, as for a missing
// marker.
#include <string>
#include <string_view>

namespace dravel::fw::frame {

// The server environment ("rel", "dev", "stg", "qa") or empty.
std::string identifyServerEnvironment(std::string_view executableDirectory);

} // namespace dravel::fw::frame
