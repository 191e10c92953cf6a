// The discovery transport: its cipher, the message layout on the wire, and a
// context's queries against the loopback responder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../../purchase/src/responder/Context_local.h"
#include "DiscoveryResponder.h"
#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"
#include "responder/Context.h"
#include "responder/Message.h"

namespace responder {
namespace {

namespace be = dravel::fw::be;
using dravel::test::net::DiscoveryResponder;
using dravel::test::net::DiscoveryScript;

DiscoveryScript answering(std::string text)
{
    DiscoveryScript script;
    script.answer = std::move(text);
    return script;
}

Key keyOf(std::uint8_t first)
{
    Key key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(first + i * 7);
    }
    return key;
}

TEST(DiscoveryCipher, RoundTripOddLengths)
{
    std::mt19937 random(5);
    for (const std::size_t length : {1, 7, 8, 9, 15, 17, 513, 1302}) {
        std::vector<std::uint8_t> plain(length);
        for (auto& byte : plain) {
            byte = static_cast<std::uint8_t>(random());
        }
        std::vector<std::uint8_t> bytes = plain;
        encipher(keyOf(1), bytes.data(), bytes.size());
        if (length > 1) {
            EXPECT_NE(bytes, plain) << length;
        }
        std::vector<std::uint8_t> wrongKey = bytes;
        decipher(keyOf(1), bytes.data(), bytes.size());
        EXPECT_EQ(bytes, plain) << length;
        if (length >= 8) {
            decipher(keyOf(2), wrongKey.data(), wrongKey.size());
            EXPECT_NE(wrongKey, plain) << "another key opens it, length " << length;
        }
    }
    // The trailing partial block is masked and chained, never block-enciphered:
    // a change in it does not reach back into the whole blocks.
    std::vector<std::uint8_t> a(12, 0);
    std::vector<std::uint8_t> b = a;
    b[10] = 1;
    encipher(keyOf(3), a.data(), a.size());
    encipher(keyOf(3), b.data(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 10, b.begin()));
}

std::string hex(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

template <class Bytes>
std::string hex(const Bytes& bytes)
{
    return hex(bytes.data(), bytes.size());
}

// Values that the independent model of the transport recomputes
// (tools/cipher_model/discovery_model.py, CTest tools.discovery_model):
// they pin the tables, the cipher, the keys and the message layout.
TEST(DiscoveryCipher, ModelVectors)
{
    Key key;
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i);
    }
    std::uint8_t counting[13];
    for (std::size_t i = 0; i < sizeof(counting); ++i) {
        counting[i] = static_cast<std::uint8_t>(i);
    }
    encipher(key, counting, sizeof(counting));
    EXPECT_EQ(hex(counting, sizeof(counting)), "1c46684e717e8d000e66e71edc");
    EXPECT_EQ(hex(messageKey(12345)), "037ee32424fbb077f1f78f84c3afafad");
    EXPECT_EQ(hex(lengthKey(1302)), "487a4d00c49b050c912e2a1cc39a534a");

    Message question{};
    buildQuestion(question, "q1");
    ASSERT_EQ(seal(question, messageKey(0)), 1302u);
    EXPECT_EQ(hex(dravel::fw::MD5::digest(question.data(), 1302)), "3c1bb277e9ff604465315c9f1ca97e53");
    Message answer{};
    buildAnswer(answer, -7, "A");
    ASSERT_EQ(seal(answer, messageKey(1)), 1302u);
    EXPECT_EQ(hex(dravel::fw::MD5::digest(answer.data(), 1302)), "a3f72c807dcf6dac4ee6b2bd3cc4a803");
    // What a receiver opens is what was sealed.
    ASSERT_EQ(open(answer, 1302), OpenResult::ok);
    EXPECT_EQ(statusOf(answer), -7);
    EXPECT_EQ(answerText(answer), "A");
}

// What a sealed question holds once the outer cipher is taken off: the
// fields at their offsets, the digest over bytes 48.. and the banner, and
// the body under the message's own key.
TEST(DiscoveryMessage, SealedQuestionLayout)
{
    const std::string longQuestion(1300, 'x');
    for (const std::string& question : {std::string("q1"), longQuestion}) {
        Message message{};
        buildQuestion(message, question);
        const Key k1 = messageKey(12345);
        ASSERT_EQ(seal(message, k1), 1302u);
        decipher(lengthKey(1302), message.data(), 1302);
        EXPECT_TRUE(std::equal(k1.begin(), k1.end(), message.begin()));
        EXPECT_EQ(be::get32(&message[32]), 3u);
        EXPECT_EQ(be::get32(&message[36]), 1302u);
        EXPECT_EQ(statusOf(message), 0);
        EXPECT_EQ(message[44], 0);
        EXPECT_EQ(message[45], 6);
        EXPECT_EQ(message[46], 3);
        EXPECT_TRUE(std::all_of(&message[48], &message[96], [](std::uint8_t b) { return b == 0; }));
        const Key digest = digestOf(message, 1302);
        EXPECT_TRUE(std::equal(digest.begin(), digest.end(), message.begin() + 16));
        decipher(k1, &message[96], 1206);
        const std::string body(reinterpret_cast<const char*>(&message[96]), 1206);
        EXPECT_EQ(body, question.size() >= 1206 ? question.substr(0, 1206)
                                                : question + std::string(1206 - question.size(), '\0'));
    }
    // The type decides the size.
    for (const auto& [type, length, inner] : std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>{
             {1, 512, 416}, {2, 512, 416}, {3, 1302, 1206}, {4, 1302, 1206}, {0, 96, 0}, {5, 96, 0}}) {
        EXPECT_EQ(layoutOf(type).length, length) << type;
        EXPECT_EQ(layoutOf(type).innerSize, inner) << type;
    }
}

// A ring of 16 slots holds 15 messages; a push onto a full ring is dropped.
TEST(DiscoveryQueue, FifteenFitTheSixteenthIsDropped)
{
    auto queue = std::make_unique<MessageQueue>();
    Message message{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        setType(message, i);
        queue->push(message);
    }
    EXPECT_EQ(queue->count, 15);
    EXPECT_TRUE(queue->full());
    for (std::uint32_t i = 0; i < 15; ++i) {
        queue->pop(message);
        EXPECT_EQ(typeOf(message), i);
    }
    EXPECT_TRUE(queue->empty());
}

class DiscoveryContext : public ::testing::Test {
protected:
    // Short waits, yet long enough for an answer on a loaded machine under
    // the thread sanitizer.
    static constexpr double kScale = 0.25;

    void SetUp() override { Context::setWaitScale(kScale); }
    void TearDown() override { Context::setWaitScale(1.0); }

    static Configuration configurationFor(std::uint16_t port, const char* host = "127.0.0.1")
    {
        Configuration configuration;
        std::snprintf(configuration.host, sizeof(configuration.host), "%s", host);
        configuration.portlow = port;
        configuration.porthigh = port;
        return configuration;
    }

    // Runs a query to its end, at most ten seconds.
    static int runQuery(Context& context, const char* question, std::string& result)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int answer = 0;
        while (answer == 0 && std::chrono::steady_clock::now() < deadline) {
            answer = context.query(question, result);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }
};

TEST_F(DiscoveryContext, AnswersOverUdpThenTcp)
{
    DiscoveryResponder server(answering("pt {\nht:h\n};\n"));
    ASSERT_TRUE(server.ok());
    Context context(configurationFor(server.port()));
    std::string result;
    EXPECT_EQ(runQuery(context, "q1", result), 1);
    EXPECT_EQ(result, "pt {\nht:h\n};\n");
    context.setTcp(true);
    context.requestReconnect();
    result.clear();
    EXPECT_EQ(runQuery(context, "q2", result), 1);
    EXPECT_EQ(result, "pt {\nht:h\n};\n");
    // The same connection is not kept: a second TCP question connects anew.
    EXPECT_EQ(runQuery(context, "q3", result), 1);
    EXPECT_EQ(server.exchanges(), (std::vector<std::string>{"udp q1", "tcp q2", "tcp q3"}));

    // An answer text is cut at 1205 characters.
    server.setScript(answering(std::string(1300, 'a')));
    EXPECT_EQ(runQuery(context, "long", result), 1);
    EXPECT_EQ(result, std::string(1205, 'a'));
}

TEST_F(DiscoveryContext, ServerStatusIsRetriedThenReturned)
{
    DiscoveryScript script;
    script.status = -12345;
    DiscoveryResponder server(script);
    ASSERT_TRUE(server.ok());
    Context context(configurationFor(server.port()));
    std::string result = "kept";
    EXPECT_EQ(runQuery(context, "q", result), -12345);
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(server.requestCount(), Context::kAttempts);
}

TEST_F(DiscoveryContext, Rejects1303ByteAnswer)
{
    Message sealed{};
    buildAnswer(sealed, 0, "fine");
    const std::uint32_t length = seal(sealed, messageKey(1));
    const std::vector<std::uint8_t> good(sealed.begin(), sealed.begin() + length);
    std::vector<std::uint8_t> badDigest = good;
    badDigest[200] ^= 0x40;
    std::vector<std::uint8_t> tooLong = good;
    tooLong.push_back(0);
    std::vector<std::uint8_t> fullSlot = good;
    fullSlot.resize(1304, 0);
    // Shorter than its length field says (the outer key follows the size, so
    // the length reads wrong as well).
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    const std::vector<std::uint8_t> underHeader(good.begin(), good.begin() + 95);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
    };
    for (const Case& c : {Case{"1303 bytes", tooLong}, Case{"1304 bytes", fullSlot}, Case{"digest", badDigest},
                          Case{"length", cut}, Case{"under 96", underHeader}}) {
        DiscoveryScript script;
        script.rawReply = c.reply;
        DiscoveryResponder server(script);
        ASSERT_TRUE(server.ok());
        Context context(configurationFor(server.port()));
        std::string result;
        EXPECT_EQ(runQuery(context, "q", result), Context::kErrorBadAnswer) << c.name;
        EXPECT_TRUE(result.empty()) << c.name;
    }
    // Over TCP a frame announcing 1305 bytes is refused before it is read.
    {
        DiscoveryScript script;
        script.rawReply.assign(1305, 0x5a);
        DiscoveryResponder server(script);
        ASSERT_TRUE(server.ok());
        Context context(configurationFor(server.port()));
        context.setTcp(true);
        std::string result;
        EXPECT_EQ(runQuery(context, "q", result), Context::kErrorBadAnswer) << "tcp 1305";
    }
    DiscoveryScript script;
    script.rawReply = good;
    DiscoveryResponder server(script);
    Context context(configurationFor(server.port()));
    std::string result;
    EXPECT_EQ(runQuery(context, "q", result), 1) << "the untouched reply is taken";
    EXPECT_EQ(result, "fine");
}

// A peer that trickles its answer over TCP, each byte well within the wait
// for the next, is held to a bound on the whole answer: every attempt ends
// as unanswered instead of being held for minutes.
TEST_F(DiscoveryContext, TricklingPeerIsBoundedByTheExchange)
{
    DiscoveryScript script;
    script.answer = "pt {\nht:h\n};\n";
    script.trickleInterval = std::chrono::milliseconds(static_cast<int>(600 * kScale / 3));
    DiscoveryResponder server(script);
    ASSERT_TRUE(server.ok());
    Context context(configurationFor(server.port()));
    context.setTcp(true);
    std::string result;
    EXPECT_EQ(runQuery(context, "q", result), Context::kErrorNoAnswer);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(server.requestCount(), Context::kAttempts);
}

TEST_F(DiscoveryContext, SilentServerFourAttempts)
{
    DiscoveryScript script;
    script.silent = true;
    DiscoveryResponder server(script);
    ASSERT_TRUE(server.ok());
    Context context(configurationFor(server.port()));
    std::string result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runQuery(context, "q", result), Context::kErrorNoAnswer);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(server.requestCount(), 4);
    EXPECT_GE(elapsed, std::chrono::microseconds(static_cast<int>((4 * 600 + 3 * 101) * kScale * 1000)));

    // A host that does not resolve fails every attempt at once.
    Context unresolvable(configurationFor(server.port(), ""));
    EXPECT_EQ(runQuery(unresolvable, "q", result), Context::kErrorHostNotFound);
}

} // namespace
} // namespace responder
