// The body encodings of a simple HTTP request and its Content-Type marks.
#include "dravel/fw/net/SimpleHttpRequest.h"

#include "dravel/fw/crypt/Aes.h"
#include "dravel/fw/net/HttpCommonSettings.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/Zlib.h"

namespace dravel::fw::net {
namespace {

using Bytes = SimpleHttpRequest::Bytes;

constexpr int kZlibFormat = 0;
constexpr int kGzipFormat = 1;

// Markers are matched as written: the servers knew these letter cases only.
constexpr std::string_view kZipMarkers[] = {
    "/zip", "/Zip", "/ZIP", "/vnd.tolvan.zip", "/Vnd.Tolvan.Zip", "/VND.TOLVAN.ZIP", "+zip", "+Zip", "+ZIP"};
constexpr std::string_view kGzMarkers[] = {"/gz", "/Gz", "/GZ", "/vnd.tolvan.gz", "/Vnd.Tolvan.Gz", "/VND.TOLVAN.GZ",
                                           "+gz", "+Gz", "+GZ"};
constexpr std::string_view kEncMarkers[] = {
    "/vnd.tolvan.enc", "/Vnd.Tolvan.Enc", "/VND.TOLVAN.ENC", "+enc", "+Enc", "+ENC"};

// The marker may stand anywhere in the type, so one in front of parameters is found too:
// "text/plain+zip; charset=utf-8" holds "+zip".
template <std::size_t N>
bool holdsMarker(std::string_view type, const std::string_view (&markers)[N])
{
    for (std::string_view marker : markers) {
        if (type.find(marker) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The suffix goes right before the parameters, blanks left as they are.
void markType(std::string& type, bool marked, std::string_view suffix, std::string_view defaultType)
{
    // An empty type takes the default alone, with no suffix added.
    if (type.empty()) {
        type = defaultType;
        return;
    }
    if (marked) {
        return;
    }
    // "text/plain; charset=utf-8" becomes "text/plain+zip; charset=utf-8"; without a semicolon the
    // suffix goes to the end.
    const std::size_t parameters = type.find(';');
    type.insert(parameters == std::string::npos ? type.size() : parameters, suffix);
}

Bytes compressed(const Bytes& data, int format)
{
    return Zlib::compressBuffer(data.data(), data.size(), format);
}

// Written straight into the body's bytes: the text of encodeToString, its
// terminating zero byte included, without the string's extra copy.
Bytes base64(const Bytes& data)
{
    Bytes text(Base64::encodedSize(data.size()));
    Base64::encode(reinterpret_cast<char*>(text.data()), data.data(), data.size());
    return text;
}

// This and the next two predicates split an encoding into its steps, so one kind can be both a
// zlib and a base64 kind. A new kind has to be entered in each list that applies to it.
bool isZlibKind(std::int32_t kind)
{
    return kind == kBodyZlib || kind == kBodyZlibBase64 || kind == kBodyVendorZlib || kind == kBodyVendorZlibBase64;
}

bool isGzipKind(std::int32_t kind)
{
    return kind == kBodyGzip || kind == kBodyGzipBase64 || kind == kBodyVendorGzip || kind == kBodyVendorGzipBase64;
}

bool isBase64Kind(std::int32_t kind)
{
    return kind == kBodyBase64 || kind == kBodyZlibBase64 || kind == kBodyGzipBase64 || kind == kBodyVendorZlibBase64 ||
           kind == kBodyVendorGzipBase64;
}

} // namespace

// The timeouts are copied when the request is made, so later changes to the common settings do not
// reach it. The settings instance has to exist before it is read.
SimpleHttpRequest::SimpleHttpRequest()
{
    HttpCommonSettings::ensureInstance();
    connectTimeoutMs = static_cast<std::uint64_t>(HttpCommonSettings::getConnectTimeoutMs());
    lowSpeedTimeMs = static_cast<std::uint64_t>(HttpCommonSettings::getLowSpeedTimeMs());
}

// False means that nothing was encoded: either an earlier call has done it already, or the body is
// withheld for want of a key.
bool SimpleHttpRequest::encodeBody()
{
    return encode(nullptr);
}

bool SimpleHttpRequest::encodeBodyWithSalt(const Salt& givenSalt)
{
    return encode(&givenSalt);
}

// Works once per request, because a retry sends the same object through buildRequest again and
// would otherwise encode the encoded body. The flag is set before the work, so a withheld body is
// not tried again either.
bool SimpleHttpRequest::encode(const Salt* givenSalt)
{
    if (encoded) {
        return false;
    }
    encoded = true;
    // The two range tests rely on the numeric order of the encoding constants: a kind placed
    // inside a range is handled by that branch. Kinds outside both leave the body as it is and
    // return true.
    if (encoding >= kBodyZlib && encoding <= kBodyVendorGzipBase64) {
        encodeCompressed();
    } else if (encoding >= kBodyEncrypted && encoding <= kBodyEncryptedBase64Alt2) {
        return encodeEncrypted(givenSalt);
    }
    return true;
}

void SimpleHttpRequest::encodeCompressed()
{
    // Compression comes first and base64 works on its output, so a receiver has to undo them in
    // the reverse order. A kind of neither family passes its bytes on unchanged.
    Bytes result = isZlibKind(encoding)   ? compressed(body, kZlibFormat)
                   : isGzipKind(encoding) ? compressed(body, kGzipFormat)
                                          : body;
    if (isBase64Kind(encoding)) {
        result = base64(result);
    }
    body = std::move(result);
    // The content type names the compression only; base64 is announced through transferEncoding
    // below. Vendor kinds compress in the same way and differ just in the type they mark.
    switch (encoding) {
    case kBodyZlib:
    case kBodyZlibBase64:
        addZipType();
        break;
    case kBodyGzip:
    case kBodyGzipBase64:
        addGzType();
        break;
    case kBodyVendorZlib:
    case kBodyVendorZlibBase64:
        addVendorZipType();
        break;
    case kBodyVendorGzip:
    case kBodyVendorGzipBase64:
        addVendorGzType();
        break;
    default:
        break;
    }
    if (isBase64Kind(encoding)) {
        setBase64TransferEncoding();
    }
}

// Builds the payload as salt, then ciphertext, then compresses and base64-encodes the two together
// if the kind asks for it. It returns false only when the body is withheld.
bool SimpleHttpRequest::encodeEncrypted(const Salt* givenSalt)
{
    // A body meant to be enciphered never goes out in clear: without a key
    // it is withheld, and the request with it.
    if (key.empty() && encryptMode == static_cast<std::int32_t>(HttpDataEncryptMode::AES256_CTR)) {
        debugPrint("[ERROR] the request's body is not sent: its AES encoding has no key\n");
        body.clear();
        bodyParts.clear();
        // buildRequest reads this flag after encoding and ends the attempt with a failure instead
        // of sending it.
        bodyWithheld = true;
        return false;
    }
    Bytes payload;
    // Room for the salt, the ciphertext and a block cipher's last block.
    payload.reserve(kSaltSize + body.size() + 32);
    const std::unique_ptr<crypt::Aes> cipher =
        SimpleHttpManager::createCipherWithKey(static_cast<HttpDataEncryptMode>(encryptMode), key, payload, givenSalt);
    if (!cipher) {
        return true;
    }
    // From here on the request holds the passphrase and salt the cipher really used, also when the
    // caller gave no salt.
    key = cipher->passphrase();
    salt = cipher->salt();
    // A failed encryption leaves the salt alone as the payload.
    cipher->encryptAppend(body, payload);
    body.clear();
    // The marks are added in the order of the steps, so "text/plain" ends as "text/plain+enc+zip"
    // for the zlib kind.
    addEncType();
    // The salt is compressed along with the ciphertext, so a receiver must decompress before it
    // can read the salt.
    if (encoding == kBodyEncryptedZlib) {
        payload = compressed(payload, kZlibFormat);
        addZipType();
    } else if (encoding == kBodyEncryptedGzip) {
        payload = compressed(payload, kGzipFormat);
        addGzType();
    }
    // Relies on the base64 kinds having the highest numbers among the encrypted ones.
    if (encoding >= kBodyEncryptedBase64) {
        body = base64(payload);
        setBase64TransferEncoding();
    } else {
        body = std::move(payload);
    }
    return true;
}

bool SimpleHttpRequest::hasZipSuffix(std::string_view type)
{
    return holdsMarker(type, kZipMarkers);
}

bool SimpleHttpRequest::hasGzSuffix(std::string_view type)
{
    return holdsMarker(type, kGzMarkers);
}

bool SimpleHttpRequest::hasEncSuffix(std::string_view type)
{
    return holdsMarker(type, kEncMarkers);
}

// A type that already carries a zip marker stays as it is, so the suffix is not doubled.
void SimpleHttpRequest::addZipType()
{
    markType(contentType, hasZipSuffix(contentType), "+zip", "application/zip");
}

void SimpleHttpRequest::addGzType()
{
    markType(contentType, hasGzSuffix(contentType), "+gz", "application/gz");
}

// Differs from addZipType only in the type given to a request that has none.
void SimpleHttpRequest::addVendorZipType()
{
    markType(contentType, hasZipSuffix(contentType), "+zip", "application/vnd.tolvan.zip");
}

void SimpleHttpRequest::addVendorGzType()
{
    markType(contentType, hasGzSuffix(contentType), "+gz", "application/vnd.tolvan.gz");
}

void SimpleHttpRequest::addEncType()
{
    markType(contentType, hasEncSuffix(contentType), "+enc", "application/vnd.tolvan.enc");
}

// buildRequest sends this as the Content-Transfer-Encoding header, in place of any value the
// caller had set.
void SimpleHttpRequest::setBase64TransferEncoding()
{
    transferEncoding = "base64";
}

} // namespace dravel::fw::net
