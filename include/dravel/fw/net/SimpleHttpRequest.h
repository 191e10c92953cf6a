#pragma once
// The request record callers hand to the simple HTTP manager, and the body
// encodings its first transfer applies: zlib or gzip, base64 text (with its
// terminating zero byte kept in the body), the enciphered payload (16 salt
// bytes, then AES-256-CTR of the body), or a combination. The encoder marks
// the Content-Type with "+zip", "+gz" or "+enc" (or sets a default type) and
// base64 bodies with the transfer encoding "base64". It runs once per
// request, so a request sent again carries the bytes of its first attempt.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravel::fw::net {

struct SimpleHttpResult;

enum class HttpDataEncryptMode : std::int32_t {
    NONE = 0,
    AES256_CTR = 1,
};

// The kinds of the request's encoding field; 14 and 15 encode as 13, and
// any other value leaves the body alone.
enum HttpBodyEncoding : std::int32_t {
    kBodyPlain = 0,
    kBodyZlib = 1,
    kBodyGzip = 2,
    kBodyBase64 = 3,
    kBodyZlibBase64 = 4,
    kBodyGzipBase64 = 5,
    kBodyVendorZlib = 6,
    kBodyVendorGzip = 7,
    kBodyVendorZlibBase64 = 8,
    kBodyVendorGzipBase64 = 9,
    kBodyEncrypted = 10,
    kBodyEncryptedZlib = 11,
    kBodyEncryptedGzip = 12,
    kBodyEncryptedBase64 = 13,
    kBodyEncryptedBase64Alt1 = 14,
    kBodyEncryptedBase64Alt2 = 15,
};

struct SimpleHttpRequest {
    using Bytes = std::vector<std::uint8_t>;
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr std::size_t kSaltSize = 16;
    using Salt = std::array<std::uint8_t, kSaltSize>;

    // The time limits start from the transport's common settings.
    SimpleHttpRequest();

    std::string url;
    std::string contentType;
    std::string transferEncoding;
    bool addContentLength = false;
    bool noCache = false;
    std::int32_t authKind = 0; // 1 basic, 2 digest
    std::string userName;
    std::string password;
    std::int32_t encryptMode = 0; // an HttpDataEncryptMode
    Bytes key;
    Bytes salt;
    std::uint64_t rangeStart = 0;
    std::uint64_t rangeEnd = 0;
    // Run on the transfer's worker thread; setting the flag cancels it.
    std::function<void(SimpleHttpRequest&, std::uint64_t downloadTotal, std::uint64_t downloaded,
                       std::uint64_t uploadTotal, std::uint64_t uploaded, bool& cancel)>
        progressCallback;
    std::function<void(SimpleHttpRequest&, const Headers& responseHeaders, bool& cancel)> headersCallback;
    // Run by SimpleHttpManager::update.
    std::function<void(const std::shared_ptr<SimpleHttpResult>&)> completionCallback;
    std::string query;
    Headers headers;
    std::vector<std::string> bodyParts;
    Bytes body;
    std::int32_t encoding = kBodyPlain;
    bool encoded = false;
    std::uint64_t connectTimeoutMs = 0;
    std::uint64_t lowSpeedTimeMs = 0;
    bool frozen = false;
    std::int32_t attempts = 0;
    // Set by encodeBody when the body could not be encoded as asked (an AES
    // encoding without a key): the request is then never sent.
    bool bodyWithheld = false;

    // Encodes the body by its kind; false when it already ran, or when an
    // AES encoding has no key (the body is then withheld, never sent in
    // clear).
    bool encodeBody();
    // As encodeBody, with the payload's salt given instead of drawn: for
    // checks that compare the bytes with a known answer.
    bool encodeBodyWithSalt(const Salt& givenSalt);

    static bool hasZipSuffix(std::string_view type);
    static bool hasGzSuffix(std::string_view type);
    static bool hasEncSuffix(std::string_view type);
    void addZipType();
    void addGzType();
    void addVendorZipType();
    void addVendorGzType();
    void addEncType();
    void setBase64TransferEncoding();

private:
    bool encode(const Salt* givenSalt);
    void encodeCompressed();
    bool encodeEncrypted(const Salt* givenSalt);
};

} // namespace dravel::fw::net
