// dvtool system versioncmp / b64string: the engine helpers the online
// services use, from the command line.
#include <cstdio>
#include <string>

#include "Command.h"
#include "dravel/fw/online/PatchEnv.h"
#include "dravel/fw/util/Base64.h"

namespace dvtool {
namespace {

// Passes command-line text to two engine helpers and prints the results, with no state kept
// between calls. Each handler checks only its argument count; what the text may contain is left to
// the helper.
int runVersionCompare(const Arguments& args);
int runBase64String(const Arguments& args);

const Command kVersionCompare{"system versioncmp", "A B",
                              "compares two dotted versions as patch servers send them (digits and points only, "
                              "eight fields): prints -1, 0 or 1",
                              runVersionCompare};
const Command kBase64String{"system b64string", "TEXT",
                            "encodes TEXT's bytes as Base64 text that keeps its terminator: prints the text and "
                            "\"length N\", N counting the terminator",
                            runBase64String};
const RegisterCommand kRegisterVersionCompare(kVersionCompare);
const RegisterCommand kRegisterBase64String(kBase64String);

int runVersionCompare(const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(kVersionCompare);
    }
    std::printf("%d\n", dravel::fw::online::PatchEnv::compareVersion(args[0], args[1]));
    return kExitOk;
}

int runBase64String(const Arguments& args)
{
    if (args.size() != 1) {
        return usageError(kBase64String);
    }
    // The size is passed along with the pointer, so the encoder need not look for an end. The
    // result's size includes the terminator, while %s stops at it: "abc" prints "YWJj length 5".
    const std::string text = dravel::fw::Base64::encodeToString(args[0].data(), args[0].size());
    std::printf("%s length %zu\n", text.c_str(), text.size());
    return kExitOk;
}

} // namespace
} // namespace dvtool
