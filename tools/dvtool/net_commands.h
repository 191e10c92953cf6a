#pragma once
// The subcommands of dvtool net beside its HTTP GET: the adapter list, IPv6
// address texts, the lenient JSON readers and the simple HTTP request's
// Content-Type marks and body encodings. Each takes the arguments after
// its own word and answers an exit code.
#include "Command.h"

namespace dvtool {

int runNetAdapters(const Command& command, const Arguments& args);
int runNetIpv6(const Command& command, const Arguments& args);
int runNetJson(const Command& command, const Arguments& args);
// After "http type": KIND CONTENT-TYPE. After "http encode": --kind K
// [--key TEXT] [--salt 32 HEX DIGITS] [--type CONTENT-TYPE] --hex BODY.
int runNetHttpType(const Command& command, const Arguments& args);
int runNetHttpEncode(const Command& command, const Arguments& args);

} // namespace dvtool
