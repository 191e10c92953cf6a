// dvtool qid / qid-hash: the 16-byte name ids of the base library, for
// checking the ids that tables and layouts store for a name.
#include <cstdio>

#include "Command.h"
#include "orlet/OlQID.h"

namespace dvtool {
namespace {

int runQid(const Arguments& args);
int runQidHash(const Arguments& args);

const Command kQid{"qid", "NAME", "prints the id kept for NAME (cut to 15 characters, with the log warning)", runQid};
const Command kQidHash{"qid-hash", "TEXT", "prints the 15-digit hash id of TEXT (from its MD5 digest)", runQidHash};

int runQid(const Arguments& args)
{
    if (args.size() != 1) return usageError(kQid);
    attachStderrSink();
    const orlet::OlQID id(args[0].c_str());
    std::printf("%s\n", id.c_str());
    return kExitOk;
}

int runQidHash(const Arguments& args)
{
    if (args.size() != 1) return usageError(kQidHash);
    orlet::OlQID id;
    orlet::OlQID::fromHash(id, args[0].c_str());
    std::printf("%s\n", id.c_str());
    return kExitOk;
}

const RegisterCommand kRegisterQid{kQid};
const RegisterCommand kRegisterQidHash{kQidHash};

} // namespace
} // namespace dvtool
