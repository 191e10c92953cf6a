// dvtool net http type and encode: the simple HTTP request's Content-Type
// marks and body encodings from the command line. The encryption kinds use
// AES256_CTR; encode takes the payload's salt from --salt, so the bytes can be
// compared with a known answer.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "NumberArgs.h"
#include "dravel/fw/crypt/KeyBytes.h"
#include "dravel/fw/net/SimpleHttpRequest.h"
#include "net_commands.h"

namespace dvtool {
namespace {

using dravel::fw::net::HttpDataEncryptMode;
using dravel::fw::net::SimpleHttpRequest;

// Reads two digits per byte, so "0aff" gives 0x0a and 0xff. An odd length or a bad pair gives
// nullopt, while empty text gives an empty list, which callers can tell apart from a failure.
std::optional<SimpleHttpRequest::Bytes> parseEncodeHex(const std::string& text)
{
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    SimpleHttpRequest::Bytes bytes;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(at, 2);
        const unsigned long value = std::strtoul(pair.c_str(), &end, 16);
        // strtoul stops at a character that is no digit, so "0g" leaves end at 'g'. It also
        // accepts a sign or a leading blank, and "+f" would pass as 15, hence the separate search.
        if (*end != '\0' || pair.find_first_of("+- ") != std::string::npos) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

std::string encodeHexText(const SimpleHttpRequest::Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        // High half first: 0x3c gives digits 3 and 12, written "3c".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The kind is stored unchecked, and the cipher mode is set whatever the kind, so both commands
// start from the same request.
SimpleHttpRequest requestOfKind(std::int32_t kind)
{
    SimpleHttpRequest request;
    request.encoding = kind;
    request.encryptMode = static_cast<std::int32_t>(HttpDataEncryptMode::AES256_CTR);
    return request;
}

} // namespace

int runNetHttpType(const Command& command, const Arguments& args)
{
    std::int32_t kind = 0;
    // The full 32-bit range is let through, so kinds the request does not know can be tried as
    // well.
    if (args.size() != 2 || !parseInt32(args[0], INT32_MIN, INT32_MAX, kind)) return usageError(command);
    SimpleHttpRequest request = requestOfKind(kind);
    request.contentType = args[1];
    // Only the type is shown: any key will do, and an AES kind needs one.
    request.key.resize(16);
    if (!dravel::fw::crypt::drawKeyBytes(request.key.data(), request.key.size())) return kExitFailed;
    // Encoding runs on a body that was never filled; it has to come before the print because it
    // may change contentType.
    request.encodeBody();
    std::printf("%s\n", request.contentType.c_str());
    return kExitOk;
}

int runNetHttpEncode(const Command& command, const Arguments& args)
{
    std::optional<std::int32_t> kind;
    std::optional<std::string> key;
    std::optional<SimpleHttpRequest::Bytes> salt;
    std::optional<SimpleHttpRequest::Bytes> body;
    std::string contentType;
    // The loop stops before an unpaired last word; the odd count is refused after it.
    for (std::size_t next = 0; next + 1 < args.size(); next += 2) {
        const std::string& value = args[next + 1];
        std::int32_t number = 0;
        // A --kind whose number does not parse matches no later branch either and ends in the
        // usage error.
        if (args[next] == "--kind" && parseInt32(value, INT32_MIN, INT32_MAX, number)) {
            kind = number;
        } else if (args[next] == "--key") {
            key = value;
        } else if (args[next] == "--salt") {
            salt = parseEncodeHex(value);
            // The exact size matters because the salt is copied into a fixed array below, which a
            // longer one would overrun.
            if (!salt || salt->size() != SimpleHttpRequest::kSaltSize) return usageError(command);
        } else if (args[next] == "--hex") {
            body = parseEncodeHex(value);
            if (!body) return usageError(command);
        } else if (args[next] == "--type") {
            contentType = value;
        } else {
            return usageError(command);
        }
    }
    // An empty --hex value still sets body, so an empty body can be encoded; leaving the option
    // out is the error.
    if (args.size() % 2 != 0 || !kind || !body) return usageError(command);

    SimpleHttpRequest request = requestOfKind(*kind);
    request.contentType = contentType;
    request.body = *body;
    if (key) {
        // The key is the bytes of the text as typed, not hexadecimal, and without a terminator.
        request.key.assign(key->begin(), key->end());
    }
    if (salt) {
        // A given salt makes the output repeatable; without one the choice is left to
        // encodeBody().
        SimpleHttpRequest::Salt given{};
        std::copy(salt->begin(), salt->end(), given.begin());
        request.encodeBodyWithSalt(given);
    } else {
        request.encodeBody();
    }
    // Read after encoding, so this shows the type the request would carry, which can differ from
    // the one given. Empty fields get no line, but the body line is printed even for no bytes.
    if (!request.contentType.empty()) {
        std::printf("type %s\n", request.contentType.c_str());
    }
    if (!request.transferEncoding.empty()) {
        std::printf("transfer-encoding %s\n", request.transferEncoding.c_str());
    }
    std::printf("body %s\n", encodeHexText(request.body).c_str());
    return kExitOk;
}

} // namespace dvtool
