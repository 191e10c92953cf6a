// Request ids, device information, the service's time stamps, events and
// message keys.
#include <gtest/gtest.h>

#include <ctime>

#include <nlohmann/json.hpp>

#include "CapturingSink.h"
#include "KuvTestClient.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/MD5.h"
#include "fw/kuv/RequestIdSalt.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvManagerImpl;

// The fraction is read as a whole number of milliseconds and not as a decimal part, so ".5" means
// 5 ms, not 500.
TEST(KuvTime, MillisecondsAsWritten)
{
    struct Case {
        const char* text;
        // Milliseconds since 1970, so 1614834367 seconds and .089 give 1614834367089.
        std::int64_t epoch; // -1: unset
        int milliseconds;
    };
    for (const Case& c : {
             Case{"2021-03-04T05:06:07.089Z", 1614834367089, 89},
             Case{"2021-03-04T05:06:07.5Z", 1614834367005, 5},
             Case{"1970-01-01T00:00:00.0Z", 0, 0},
             Case{"", -1, 0},
             // Off the pattern: what was read counts, the rest is 0.
             Case{"2021-03-04T05:06:07Z", 1614834367000, 0},
             Case{"2021-03-04", 1614816000000, 0},
             // Numbers far out of range leave the time unset, never an overflow.
             Case{"99999999999-01-01T00:00:00.0Z", -1, 0},
         }) {
        SCOPED_TRACE(c.text);
        fw::time::Time time;
        KuvManagerImpl::parseTime(time, c.text);
        EXPECT_EQ(time.epoch, c.epoch);
        EXPECT_EQ(time.milliseconds, c.milliseconds);
        // The zone is checked only for times that were set, since nothing is expected of it
        // otherwise.
        if (c.epoch >= 0) {
            EXPECT_EQ(time.zone, 0);
        }
    }
    fw::time::Time time;
    KuvManagerImpl::parseTime(time, "2021-03-04T05:06:07.089Z");
    // The fields count as in the C struct tm: years from 1900, so 2021 is 121, and months from 0,
    // so March is 2. Days start at 1.
    EXPECT_EQ(time.year, 121);
    EXPECT_EQ(time.month, 2);
    EXPECT_EQ(time.day, 4);
    EXPECT_EQ(time.hour, 5);
}

TEST(KuvIds, RequestIdsDigestTimeSaltHostAndCounter)
{
    // The host name is one of the digest's inputs, so it is fixed here to let the test compute the
    // same id.
    const ScopedEngineConfig config("kuv_web_host: w.example\n");
    KuvTestHost host;
    KuvManagerImpl client(host);
    // Read before the first id is made, because that id digests the counter's value from before it
    // is raised.
    const std::uint32_t counter = client.requestCounter();
    const std::int64_t before = std::time(nullptr);
    const std::string first = client.newRequestId();
    const std::string second = client.newRequestId();
    // Both ids are usually made within the same second, so the counter is what keeps them apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(client.requestCounter(), counter + 2);

    // Recomputed byte for byte (the clock may have moved on by a second).
    bool matched = false;
    // The time was read before the id was made, so the id may hold that second or the next one.
    // Both are tried.
    for (std::int64_t seconds = before; seconds <= before + 1 && !matched; ++seconds) {
        fw::MD5 context;
        std::uint8_t bytes[12];
        // The seconds enter as eight bytes, lowest first, so the digest does not depend on the
        // machine's byte order. The value 0x0102 would give 02, 01 and then six zeros.
        for (int i = 0; i < 8; ++i) bytes[i] = std::uint8_t(std::uint64_t(seconds) >> (8 * i));
        fw::MD5::update(context, bytes, 8);
        fw::MD5::update(context, fw::kuv::kRequestIdSalt, 32);
        // The length 9 covers the characters of the host name without its terminating zero.
        fw::MD5::update(context, "w.example", 9);
        // The counter follows in the same byte order but with four bytes, placed behind the eight
        // of the time. The order time, salt, host, counter must match the client's, or the digest
        // differs.
        for (int i = 0; i < 4; ++i) bytes[8 + i] = std::uint8_t(counter >> (8 * i));
        fw::MD5::update(context, bytes + 8, 4);
        std::uint8_t digest[16];
        fw::MD5::final(context, digest);
        matched = KuvManagerImpl::toHex(digest) == first;
    }
    EXPECT_TRUE(matched) << first;
}

// Undoes the client's encoding: it drops the six characters of "?info=", turns the URL-safe
// characters back into standard Base64 and decodes the rest.
std::string decodeDeviceInfo(const std::string& info)
{
    EXPECT_EQ(info.rfind("?info=", 0), 0u);
    std::string text = info.substr(6);
    // These three characters have meanings of their own in a query, so the client must have
    // replaced each of them.
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
    for (char& c : text) {
        if (c == '-') c = '+';
        if (c == '_') c = '/';
        if (c == '.') c = '=';
    }
    // The buffer starts at the largest size the text can decode to and is then cut to the length
    // the decoder returns, which removes the unused zeros.
    std::string out(fw::Base64::decodedCapacity(text.size()), '\0');
    out.resize(fw::Base64::decode(reinterpret_cast<std::uint8_t*>(out.data()), text.c_str()));
    return out;
}

TEST(KuvIds, DeviceInformationPairsInOrder)
{
    const ScopedEngineConfig config("");
    KuvTestHost host;
    host.device.machineId = "m-1";
    host.device.machineVendor = "Vendor \"Q\"";
    host.device.cpuName = "cpu";
    KuvManagerImpl client(host);
    client.getUser()->uuid = "u-1";
    CapturingSink log;
    // Lowered to Debug before the call, so that the message checked below reaches the sink.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    const std::string text = decodeDeviceInfo(client.buildDeviceInfo());
    EXPECT_TRUE(log.contains("get json \n" + text));
    const nlohmann::json pairs = nlohmann::json::parse(text);
    // The information is an array of objects with one pair each. The array fixes the order, which
    // a single object would not guarantee. The keys are spelled exactly as the client sends them.
    const std::vector<std::string> keys = {"appuid",        "kcuid",     "buildplatform",  "releaseplatform",
                                           "storeplatform", "machindid", "machinevendor",  "machinename",
                                           "machinemodel",  "osname",    "osarchitecture", "cpuname",
                                           "memory",        "gpu",       "videoram"};
    ASSERT_EQ(pairs.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(pairs[i].size(), 1u);
        EXPECT_TRUE(pairs[i].contains(keys[i])) << keys[i];
    }
    EXPECT_EQ(pairs[1]["kcuid"], "u-1");
    EXPECT_EQ(pairs[2]["buildplatform"], "win");
    EXPECT_EQ(pairs[5]["machindid"], "m-1");
    EXPECT_EQ(pairs[6]["machinevendor"], "Vendor \"Q\"") << "a quote stays inside its string";
    // A device field left unset is sent as the text "null" in quotes, not as a JSON null.
    EXPECT_EQ(pairs[8]["machinemodel"], "null");
    EXPECT_NE(text.find(R"({"cpuname":"cpu"})"), std::string::npos) << "plain values unchanged";
}

TEST(KuvIds, EventsReachTheHandlerInTheirFrame)
{
    const ScopedEngineConfig config("");
    KuvTestHost host;
    KuvManagerImpl client(host);
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // Without a handler the call returns 0 and does nothing else that can be seen.
    EXPECT_EQ(client.fireEvent(fw::kuv::KUV_EVENT_ROOM_LOST, nullptr), 0);
    EXPECT_FALSE(log.contains("K-uV EVENT")) << "no handler, no log";

    // The raw pointer is stored only to compare identities. The shared pointer below keeps the
    // user alive until then.
    std::vector<std::pair<int, fw::kuv::KuvObject*>> seen;
    client.setEventHandler([&seen](fw::kuv::KuvEventType type, std::shared_ptr<fw::kuv::KuvObject> object) {
        seen.emplace_back(type, object.get());
    });
    const auto user = std::make_shared<fw::kuv::KuvUser>();
    client.fireEvent(fw::kuv::KUV_EVENT_MODIFY_GROUP_USER, user);
    const std::string frame(48, '*');
    const std::vector<std::string> texts = log.texts();
    const auto at = std::find(texts.begin(), texts.end(), "** K-uV EVENT [KUV_EVENT_MODIFY_GROUP_USER]");
    ASSERT_NE(at, texts.end());
    // Makes sure the line has a neighbour on both sides before the iterator is moved to them.
    ASSERT_TRUE(at != texts.begin() && at + 1 != texts.end());
    EXPECT_EQ(*(at - 1), frame);
    EXPECT_EQ(*(at + 1), frame);
    log.clear();
    // A number outside the named events loses only its log frame. The handler is still called,
    // which the count of two below confirms.
    client.fireEvent(static_cast<fw::kuv::KuvEventType>(37), nullptr);
    EXPECT_FALSE(log.contains("*****")) << "37 and above: no frame";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0],
              std::make_pair(int(fw::kuv::KUV_EVENT_MODIFY_GROUP_USER), static_cast<fw::kuv::KuvObject*>(user.get())));
    EXPECT_EQ(seen[1].first, 37);
}

TEST(KuvIds, MessageKeysCutAt31)
{
    EXPECT_STREQ(fw::kuv::kuvMessageKey("lgnm"), "msg_kuv_lgnm");
    EXPECT_STREQ(fw::kuv::kuvMessageKeyAfter("ovw"), "msg_ovw_kuv");
    // The prefix msg_kuv_ takes 8 of the 31 characters, which leaves 23 for the name: of the 30
    // letters the last 7 are cut.
    const std::string longName(30, 'n');
    EXPECT_EQ(std::string(fw::kuv::kuvMessageKey(longName.c_str())), "msg_kuv_" + std::string(23, 'n'));
}

} // namespace
} // namespace dravel::test
