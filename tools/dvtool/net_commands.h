#pragma once
// The subcommands of dvtool net beside its HTTP GET: the adapter list, IPv6
// address texts and the lenient JSON readers. Each takes the arguments after
// its own word and answers an exit code.
#include "Command.h"

namespace dvtool {

int runNetAdapters(const Command& command, const Arguments& args);
int runNetIpv6(const Command& command, const Arguments& args);
int runNetJson(const Command& command, const Arguments& args);

} // namespace dvtool
