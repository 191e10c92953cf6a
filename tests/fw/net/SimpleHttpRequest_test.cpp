/*
 * Exercises how a request's body is encoded before it is sent: which layers each encoding kind
 * applies, how the content type and transfer encoding follow, and when encoding is refused. Most
 * tests fill in a request, call encodeBody directly and, where the bytes matter, peel the layers
 * off again with decodedBody to compare with the plain input. Two tests go through a manager and a
 * loopback server to see what really reaches the wire. Encoding changes the request in place and
 * happens once, so each case starts from a fresh request.
 */
#include "dravel/fw/net/SimpleHttpRequest.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "../crypt/AesAnswers.h"
#include "CapturingSink.h"
#include "HttpTestServer.h"
#include "NetworkScope.h"
#include "SimpleHttpDriver.h"
#include "dravel/fw/crypt/Aes.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/util/Base64.h"

namespace dravel::test::net {
namespace {

using fw::net::HttpDataEncryptMode;
using fw::net::SimpleHttpRequest;

// Either wrapper, told apart by zlib itself (window bits 15 + 32).
crypt::Bytes inflatedBody(const crypt::Bytes& data)
{
    // Zeroed because inflateInit2 reads the allocator fields and next_in, and null there selects
    // zlib's own allocator.
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 32), Z_OK);
    // One call with Z_FINISH has to fit the whole result, so a body that inflates to more than
    // 65,536 bytes ends without Z_STREAM_END and fails the test.
    crypt::Bytes out(1 << 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Undoes the layers of `layers` (z zlib, g gzip, b base64, e payload) from
// the last one back, checking each layer's form on the way.
crypt::Bytes decodedBody(const SimpleHttpRequest& request, const std::string& layers)
{
    // A copy, so that the caller can still compare the request's own body after decoding.
    crypt::Bytes data = request.body;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        switch (*layer) {
        case 'b': {
            EXPECT_FALSE(data.empty());
            EXPECT_EQ(data.back(), 0) << "the zero byte ends a base64 body";
            crypt::Bytes out(fw::Base64::decodedCapacity(data.size()));
            // decode is given no length, so the zero byte checked above is what tells it where the
            // text stops.
            out.resize(fw::Base64::decode(out.data(), reinterpret_cast<const char*>(data.data())));
            // Pins padded base64 without line breaks, plus the zero byte: 23 plain bytes give 4 *
            // (25 / 3) + 1 = 4 * 8 + 1 = 33.
            EXPECT_EQ(data.size(), 4 * ((out.size() + 2) / 3) + 1);
            data = out;
            break;
        }
        case 'z':
            // 0x78 opens a zlib stream with a 32 KiB window. inflatedBody accepts either wrapper,
            // so only this check and the gzip one below tell kinds 1 and 2 apart.
            EXPECT_EQ(data.at(0), 0x78);
            data = inflatedBody(data);
            break;
        case 'g':
            EXPECT_TRUE(data.at(0) == 0x1f && data.at(1) == 0x8b);
            data = inflatedBody(data);
            break;
        case 'e': {
            EXPECT_GE(data.size(), 16u);
            // The salt travels in clear as the first 16 bytes of the payload, and the receiver
            // needs it to derive the same key and IV.
            const crypt::Bytes salt(data.begin(), data.begin() + 16);
            EXPECT_EQ(salt, request.salt);
            const crypt::KeyAndIv cipher = crypt::sha256KeyAndIv(request.key, salt);
            // CTR mode XORs the data with a key stream, so encrypting the ciphertext again with
            // the same key and IV gives the plain text back.
            data = crypt::evpEncrypt(EVP_aes_256_ctr(), cipher.key, cipher.iv,
                                     crypt::Bytes(data.begin() + 16, data.end()));
            break;
        }
        }
    }
    return data;
}

// Runs every kind twice, once with a JSON type and once with none. A given type gains suffixes
// ahead of its parameters, while an empty one is replaced by a whole type. Kinds 6 to 9 repeat the
// layers of 1, 2, 4 and 5 and differ from them only in the type made from an empty one; 14 and 15
// behave as 13. Kinds outside the range, 16 and -1, leave the body as it was and still succeed.
TEST(BodyEncoding, KindTable)
{
    const std::string json = "application/json; charset=UTF-8";
    struct Case {
        int kind;
        // Layers in the order they are applied: "ez" encrypts first and then compresses, so
        // decodedBody inflates before it decrypts.
        const char* layers;
        const char* fromJson;
        const char* fromEmpty;
        // Base64 shows up here and not in the content type, which is why kind 3 leaves both types
        // unchanged.
        const char* transferEncoding;
    };
    const Case cases[] = {
        {0, "", "application/json; charset=UTF-8", "", ""},
        {1, "z", "application/json+zip; charset=UTF-8", "application/zip", ""},
        {2, "g", "application/json+gz; charset=UTF-8", "application/gz", ""},
        {3, "b", "application/json; charset=UTF-8", "", "base64"},
        {4, "zb", "application/json+zip; charset=UTF-8", "application/zip", "base64"},
        {5, "gb", "application/json+gz; charset=UTF-8", "application/gz", "base64"},
        {6, "z", "application/json+zip; charset=UTF-8", "application/vnd.tolvan.zip", ""},
        {7, "g", "application/json+gz; charset=UTF-8", "application/vnd.tolvan.gz", ""},
        {8, "zb", "application/json+zip; charset=UTF-8", "application/vnd.tolvan.zip", "base64"},
        {9, "gb", "application/json+gz; charset=UTF-8", "application/vnd.tolvan.gz", "base64"},
        {10, "e", "application/json+enc; charset=UTF-8", "application/vnd.tolvan.enc", ""},
        {11, "ez", "application/json+enc+zip; charset=UTF-8", "application/vnd.tolvan.enc+zip", ""},
        {12, "eg", "application/json+enc+gz; charset=UTF-8", "application/vnd.tolvan.enc+gz", ""},
        {13, "eb", "application/json+enc; charset=UTF-8", "application/vnd.tolvan.enc", "base64"},
        {14, "eb", "application/json+enc; charset=UTF-8", "application/vnd.tolvan.enc", "base64"},
        {15, "eb", "application/json+enc; charset=UTF-8", "application/vnd.tolvan.enc", "base64"},
        {16, "", "application/json; charset=UTF-8", "", ""},
        {-1, "", "application/json; charset=UTF-8", "", ""},
    };
    const crypt::Bytes plain = crypt::bytesOf("hello hello hello hello");
    for (const Case& c : cases) {
        for (const std::string& type : {json, std::string()}) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " type '" + type + "'");
            SimpleHttpRequest request;
            request.encoding = c.kind;
            // Mode and key are set for every kind, so kinds without an AES layer also show that
            // they ignore them.
            request.encryptMode = static_cast<std::int32_t>(HttpDataEncryptMode::AES256_CTR);
            request.key = crypt::bytesOf("secret");
            request.contentType = type;
            request.body = plain;
            ASSERT_TRUE(request.encodeBody());
            EXPECT_EQ(request.contentType, type.empty() ? c.fromEmpty : c.fromJson);
            EXPECT_EQ(request.transferEncoding, c.transferEncoding);
            EXPECT_EQ(decodedBody(request, c.layers), plain);

            // Once per request: a second call leaves the first encoding.
            const crypt::Bytes sent = request.body;
            // False here means that nothing was done. A second pass would wrap the body in another
            // layer and append the type suffix twice.
            EXPECT_FALSE(request.encodeBody());
            EXPECT_EQ(request.body, sent);
            EXPECT_EQ(request.contentType, type.empty() ? c.fromEmpty : c.fromJson);
        }
    }

    // With no bytes to encode, base64 still writes its terminator, so the body becomes one zero
    // byte and not an empty one.
    SimpleHttpRequest empty;
    empty.encoding = 3;
    empty.encodeBody();
    EXPECT_EQ(empty.body, crypt::Bytes{0});
}

// Each step adds its suffix before the first semicolon unless the type already holds its marker.
// Lower case, capitalised and all upper case spellings count as the marker, but mixed ones such as
// gZ, zIP and eNC do not and gain a suffix. The marker may sit inside a longer word:
// "application/gzip" holds "gz" and stays as it is. The vendor steps add the same short suffix
// once a type is present.
TEST(BodyEncoding, TypeMarkersAreCaseSensitive)
{
    using Step = void (SimpleHttpRequest::*)();
    struct Case {
        Step step;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {&SimpleHttpRequest::addGzType, "application/gzip", "application/gzip"},
        {&SimpleHttpRequest::addVendorGzType, "application/Gz", "application/Gz"},
        {&SimpleHttpRequest::addGzType, "application/gZ", "application/gZ+gz"},
        {&SimpleHttpRequest::addZipType, "application/Zip", "application/Zip"},
        {&SimpleHttpRequest::addZipType, "application/zIP", "application/zIP+zip"},
        {&SimpleHttpRequest::addZipType, "application/x+ZIP; a=b", "application/x+ZIP; a=b"},
        {&SimpleHttpRequest::addVendorZipType, "text/html; charset=UTF-8", "text/html+zip; charset=UTF-8"},
        {&SimpleHttpRequest::addEncType, "a/b+Enc", "a/b+Enc"},
        {&SimpleHttpRequest::addEncType, "a/VND.TOLVAN.ENC", "a/VND.TOLVAN.ENC"},
        {&SimpleHttpRequest::addEncType, "a/b;x=1;y=2", "a/b+enc;x=1;y=2"},
        {&SimpleHttpRequest::addEncType, "a/b+eNC", "a/b+eNC+enc"},
    };
    for (const Case& c : cases) {
        SimpleHttpRequest request;
        request.contentType = c.before;
        (request.*c.step)();
        EXPECT_EQ(request.contentType, c.after) << c.before;
    }
}

// Any mode but AES256_CTR: the assertions speak and the body goes as it was.
TEST(BodyEncoding, NoCipherLeavesTheBody)
{
    for (const std::int32_t mode : {0, 2}) {
        // Must exist before encodeBody runs, since the assertions are observed only through the
        // log; they do not stop the call.
        CapturingSink log;
        SimpleHttpRequest request;
        request.encoding = 13;
        request.encryptMode = mode;
        request.contentType = "text/plain";
        request.body = crypt::bytesOf("as is");
        // Counts as success, so such a request can still be sent, unlike one whose key is empty.
        EXPECT_TRUE(request.encodeBody());
        EXPECT_EQ(request.body, crypt::bytesOf("as is"));
        EXPECT_EQ(request.contentType, "text/plain");
        EXPECT_EQ(request.transferEncoding, "");
        // Checks absence as well as presence: mode 2 is not NONE, so it trips only the second
        // assertion.
        EXPECT_EQ(log.contains("mode != HttpDataEncryptMode::NONE <dravel assertion failed>"), mode == 0);
        EXPECT_TRUE(log.contains("mode == dravel::fw::net::HttpDataEncryptMode::AES256_CTR <dravel assertion failed>"));
    }
}

// An AES encoding without a key is refused for every kind: the body is
// withheld, never sent in clear, and no key is made up for it.
TEST(BodyEncoding, EmptyKeyRefused)
{
    for (std::int32_t kind = 10; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        CapturingSink log;
        SimpleHttpRequest request;
        request.encoding = kind;
        request.encryptMode = static_cast<std::int32_t>(HttpDataEncryptMode::AES256_CTR);
        request.contentType = "application/json";
        request.body = crypt::bytesOf("the secret");
        // The parts hold the same plain text as the body, so clearing just one of the two would
        // still leave it in the request.
        request.bodyParts = {"the secret"};
        EXPECT_FALSE(request.encodeBody());
        EXPECT_TRUE(request.body.empty());
        EXPECT_TRUE(request.bodyParts.empty());
        EXPECT_TRUE(request.bodyWithheld);
        EXPECT_TRUE(request.key.empty());
        EXPECT_EQ(request.contentType, "application/json");
        EXPECT_TRUE(log.contains("its AES encoding has no key"));
    }
    crypt::Bytes output;
    // The cipher factory refuses an empty key by itself too, so a caller that bypasses encodeBody
    // gets no cipher either.
    EXPECT_EQ(fw::net::SimpleHttpManager::createCipherWithKey(HttpDataEncryptMode::AES256_CTR, {}, output), nullptr);
    EXPECT_TRUE(output.empty());
}

// Withheld, the body does not go out as an empty request either: nothing
// reaches the server, and the result says why.
TEST(BodyEncoding, EmptyKeyRequestNotSent)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse{}; });
    fw::net::SimpleHttpManager manager;
    auto request = std::make_shared<SimpleHttpRequest>();
    request->url = server.url("/secret");
    request->encoding = 13;
    request->encryptMode = static_cast<std::int32_t>(HttpDataEncryptMode::AES256_CTR);
    request->body = crypt::bytesOf("the secret");
    std::shared_ptr<fw::net::SimpleHttpResult> result;
    request->completionCallback = [&result](const std::shared_ptr<fw::net::SimpleHttpResult>& delivered) {
        result = delivered;
    };
    manager.post(request);
    // Waits for idleness as well as the result, so that a request still in progress cannot reach
    // the server after the check below.
    ASSERT_TRUE(updateUntil(manager, [&] { return result != nullptr && manager.isIdle(); }));

    EXPECT_TRUE(server.requests().empty());
    // The refusal is reported as a failed transfer through the usual callback, with status 0
    // because no response exists.
    EXPECT_EQ(result->resultCode, fw::net::Http::kTransferFailed);
    EXPECT_EQ(result->transferResult, fw::net::Http::kTransferFailed);
    EXPECT_FALSE(result->reachedServer);
    EXPECT_EQ(result->httpStatus, 0);
    EXPECT_NE(result->errorText.find("AES body encoding has no key"), std::string::npos) << result->errorText;
}

TEST(BodyEncoding, SaltNeverZeroOr255)
{
    // About 14,400 * 2 / 256, or 112, of the bytes drawn would fail this test without a filter.
    const auto keyByte = [](std::uint8_t byte) { return byte != 0 && byte != 255; };
    // 900 requests draw 14,400 salt bytes: an unfiltered source would give a
    // 0 or 255 among them all but surely.
    for (int round = 0; round < 900; ++round) {
        SimpleHttpRequest request;
        request.encoding = 10;
        request.encryptMode = 1;
        request.key = crypt::bytesOf("pass");
        request.body = crypt::bytesOf("abcde");
        request.encodeBody();
        // 16 salt bytes plus 5 of ciphertext: CTR adds no padding.
        ASSERT_EQ(request.body.size(), 21u);
        ASSERT_EQ(request.salt, crypt::Bytes(request.body.begin(), request.body.begin() + 16));
        // The derived cipher key must not replace the caller's key, which decoding needs together
        // with the salt.
        ASSERT_EQ(request.key, crypt::bytesOf("pass"));
        ASSERT_TRUE(std::all_of(request.salt.begin(), request.salt.end(), keyByte));
        if (round == 0) {
            EXPECT_EQ(decodedBody(request, "e"), crypt::bytesOf("abcde"));
        }
    }
}

TEST(BodyEncoding, RetrySendsFirstEncoding)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse{}; });
    fw::net::SimpleHttpManager manager;
    auto request = std::make_shared<SimpleHttpRequest>();
    request->url = server.url("/retry");
    request->encoding = 13;
    request->encryptMode = 1;
    request->key = crypt::bytesOf("pass");
    request->body = crypt::bytesOf("the same twice");
    int delivered = 0;
    request->completionCallback = [&delivered](const std::shared_ptr<fw::net::SimpleHttpResult>& result) {
        // True on the first delivery only, so the manager sends the request twice and then stops.
        result->retry = ++delivered == 1;
    };
    manager.post(request);
    ASSERT_TRUE(updateUntil(manager, [&] { return delivered == 2 && manager.isIdle(); }));

    const std::vector<HttpTestRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The salt is random, so encoding afresh for the retry would almost surely change these bytes.
    EXPECT_EQ(sent[0].body, sent[1].body);
    // Built from the whole range and not from a C string, so the comparison includes the zero byte
    // that ends the base64 text.
    EXPECT_EQ(sent[1].body, std::string(request->body.begin(), request->body.end()));
    EXPECT_EQ(sent[1].header("Content-Type"), "application/vnd.tolvan.enc");
    EXPECT_EQ(sent[1].header("Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(request->attempts, 2);
}

} // namespace
} // namespace dravel::test::net
