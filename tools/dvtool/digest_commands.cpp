// dvtool md5 / crc32 / b64 / scramble / unscramble: digests and encodings of
// whole files, for checking data against the standard command-line tools.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "WholeFile.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/DataScrambler.h"
#include "dravel/fw/util/MD5.h"
#include "orlet/OlCrc32.h"

namespace dvtool {
namespace {

// Reads a whole file into memory, runs one library routine over it and prints the text or writes a
// new file. The three printing commands each take one file and write to standard output. The
// scrambling pair shares one helper and differs only in the routine handed to it. A wrong argument
// count ends in a usage error before a file is touched.
int runMd5(const Arguments& args);
int runCrc32(const Arguments& args);
int runBase64(const Arguments& args);
int runScramble(const Arguments& args);
int runUnscramble(const Arguments& args);

const Command kMd5{"md5", "FILE", "prints the MD5 digest of FILE as 32 lowercase hex digits", runMd5};
const Command kCrc32{"crc32", "FILE", "prints the CRC-32 of FILE as 8 lowercase hex digits", runCrc32};
const Command kBase64{"b64", "FILE", "prints FILE base64-encoded on one line", runBase64};
const Command kScramble{"scramble", "KEY_TEXT IN OUT",
                        "scrambles IN into OUT; KEY_TEXT is the key text whose MD5 digest keys the scrambler "
                        "(e.g. an entry name such as save00001.dat)",
                        runScramble};
const Command kUnscramble{"unscramble", "KEY_TEXT IN OUT",
                          "undoes 'scramble' with the same KEY_TEXT, writing IN's original bytes to OUT",
                          runUnscramble};

int runMd5(const Arguments& args)
{
    if (args.size() != 1) return usageError(kMd5);
    const auto bytes = readWholeFile(args[0]);
    if (!bytes) return kExitFailed;
    const auto digest = dravel::fw::MD5::digest(bytes->data(), bytes->size());
    // Two digits with a leading zero keep the digest at a fixed length: byte 10 prints as "0a",
    // not "a".
    for (std::uint8_t b : digest) std::printf("%02x", b);
    std::printf("\n");
    return kExitOk;
}

int runCrc32(const Arguments& args)
{
    if (args.size() != 1) return usageError(kCrc32);
    const auto bytes = readWholeFile(args[0]);
    if (!bytes) return kExitFailed;
    // The length is passed on as a signed 32-bit number, so a size above 0x7FFFFFFF would not
    // survive the cast below.
    if (bytes->size() > 0x7FFFFFFF) return failure(args[0] + " is larger than 2 GiB");
    std::printf("%08x\n", orlet::calcCrc32(bytes->data(), std::int32_t(bytes->size())));
    return kExitOk;
}

int runBase64(const Arguments& args)
{
    if (args.size() != 1) return usageError(kBase64);
    const auto bytes = readWholeFile(args[0]);
    if (!bytes) return kExitFailed;
    std::vector<char> text(dravel::fw::Base64::encodedSize(bytes->size()));
    // The count from encode includes one last character that is not part of the printed text,
    // hence the subtraction.
    const std::size_t length = dravel::fw::Base64::encode(text.data(), bytes->data(), bytes->size()) - 1;
    // No newline follows the text, unlike the output of the two digest commands.
    std::fwrite(text.data(), 1, length, stdout);
    return kExitOk;
}

// Runs step in place over the file's bytes, so OUT has the same length as IN. IN is read
// completely before OUT is opened for writing, which lets both name the same file. The command is
// passed in so that a usage error shows the right one of the two.
int transform(const Command& command, const Arguments& args, void (*step)(const char*, void*, std::size_t))
{
    if (args.size() != 3) return usageError(command);
    auto bytes = readWholeFile(args[1]);
    if (!bytes) return kExitFailed;
    step(args[0].c_str(), bytes->data(), bytes->size());
    if (!writeWholeFile(args[2], *bytes)) return failure("cannot write " + args[2]);
    return kExitOk;
}

int runScramble(const Arguments& args)
{
    return transform(kScramble, args, dravel::fw::DataScrambler::scramble);
}

int runUnscramble(const Arguments& args)
{
    return transform(kUnscramble, args, dravel::fw::DataScrambler::unscramble);
}

const RegisterCommand registerMd5(kMd5);
const RegisterCommand registerCrc32(kCrc32);
const RegisterCommand registerBase64(kBase64);
const RegisterCommand registerScramble(kScramble);
const RegisterCommand registerUnscramble(kUnscramble);

} // namespace
} // namespace dvtool
