// dvtool seal / unseal / unpack: the server-client library's sealed buffers
// and archives.
#include <cstdio>
#include <string>

#include "Command.h"
#include "WholeFile.h"
#include "purchase/Archive.h"
#include "purchase/EncryptedFile.h"
#include "purchase/FileLayer.h"

namespace dvtool {
namespace {

// Seals a file under a key text, opens a sealed one, or extracts an archive into a folder. Sealing
// and unsealing hold the whole file in memory and transform it in place, so the buffer is sized
// before the one and cut after the other. Negative library results become failure messages, and in
// these two commands the output is written only after the transformation has succeeded.
int runSeal(const Arguments& args);
int runUnseal(const Arguments& args);
int runUnpack(const Arguments& args);

const Command kSeal{"seal", "KEY IN OUT",
                    "seals IN under the key text KEY into OUT (data padded to 8 bytes, then the 48-byte trailer)",
                    runSeal};
const Command kUnseal{"unseal", "KEY IN OUT",
                      "checks and opens the sealed IN with KEY, writing the data to OUT; prints the code on failure",
                      runUnseal};
const Command kUnpack{"unpack", "ARCHIVE DEST",
                      "extracts the library archive ARCHIVE below the folder DEST (made when missing)", runUnpack};

int runSeal(const Arguments& args)
{
    if (args.size() != 3) return usageError(kSeal);
    auto bytes = readWholeFile(args[1]);
    if (!bytes) return kExitFailed;
    // Kept before the resize, since the sealing call needs the true data length next to the padded
    // size.
    const std::size_t plainLength = bytes->size();
    // Rounds up to a multiple of 8 and adds the trailer: 13 bytes become 16 + 48 = 64, 16 bytes
    // become 64 as well, and an empty file becomes 48.
    bytes->resize((plainLength + 7) / 8 * 8 + purchase::EncryptedFile::kTrailerSize);
    const int result =
        purchase::EncryptedFile::encrypt(args[0].data(), args[0].size(), bytes->data(), bytes->size(), plainLength);
    if (result < 0) return failure("cannot seal " + args[1] + ": " + std::to_string(result));
    if (!writeWholeFile(args[2], *bytes)) return failure("cannot write " + args[2]);
    return kExitOk;
}

int runUnseal(const Arguments& args)
{
    if (args.size() != 3) return usageError(kUnseal);
    auto bytes = readWholeFile(args[1]);
    if (!bytes) return kExitFailed;
    const int result = purchase::EncryptedFile::decrypt(args[0].data(), args[0].size(), bytes->data(), bytes->size());
    if (result < 0) return failure("cannot unseal " + args[1] + ": " + std::to_string(result));
    // A result that is not negative is the length of the opened data; cutting to it drops what the
    // sealing added behind.
    bytes->resize(std::size_t(result));
    if (!writeWholeFile(args[2], *bytes)) return failure("cannot write " + args[2]);
    return kExitOk;
}

int runUnpack(const Arguments& args)
{
    if (args.size() != 2) return usageError(kUnpack);
    const std::string& destination = args[1];
    // The archiver makes the folders inside the destination, not the
    // destination itself when it is a single relative name.
    if (purchase::makeDirectoryTree(destination.c_str(), 0755) < 0) {
        return failure("cannot make " + destination);
    }
    purchase::FileArchiver archiver;
    // The archive is the user's to keep, damaged or not.
    archiver.setKeepDamagedArchive(true);
    // Serves both outcomes: the message explains a failure, the file count is printed on success.
    purchase::FileArchiver::Progress progress;
    const int result = archiver.unpack(args[0].c_str(), destination.c_str(), &progress, 0755);
    if (result < 0) {
        std::string detail = progress.message;
        // The library's message may end in a newline, which is dropped before it joins the failure
        // text.
        if (!detail.empty() && detail.back() == '\n') detail.pop_back();
        return failure("cannot unpack " + args[0] + ": " + std::to_string(result) + " " + detail);
    }
    std::printf("%d files\n", progress.filesDone);
    return kExitOk;
}

const RegisterCommand registerSeal(kSeal);
const RegisterCommand registerUnseal(kUnseal);
const RegisterCommand registerUnpack(kUnpack);

} // namespace
} // namespace dvtool
