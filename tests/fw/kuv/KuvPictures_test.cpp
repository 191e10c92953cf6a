// The profile picture pump against the test server: batches of one member a
// room, the placeholder for every failed, empty, oversized or refused
// download, listeners before the host's event, and a terminate mid-batch.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "CapturingSink.h"
#include "KuvService.h"
#include "fw/kuv/KuvPlaceholderPicture.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvManagerImpl;
using fw::kuv::KuvUser;

constexpr const char* kPicture = "PICTURE-BYTES";

LiveServiceOptions pictureRoutes()
{
    // The huge body is 4 × 1048576 + 1 = 4194305 bytes, one byte more than 4 MiB. The slow route
    // stalls for 5 seconds, longer than the 3 seconds the terminate test allows.
    const nlohmann::json routes = {
        {{"path", "/pic/ok"}, {"body", kPicture}},
        {{"path", "/pic/missing"}, {"status", 404}, {"body", "{}"}},
        {{"path", "/pic/empty"}, {"body", ""}},
        {{"path", "/pic/huge"}, {"bodyBytes", (4 << 20) + 1}},
        {{"path", "/pic/slow"}, {"body", kPicture}, {"stallMs", 5000}},
    };
    LiveServiceOptions options;
    options.routes = routes.dump();
    return options;
}

// The picture starts with a URL but no bytes, the state in which the pump downloads it. An empty
// URL makes a user the pump passes over.
std::shared_ptr<KuvUser> userWithPicture(const std::string& uuid, const std::string& url)
{
    auto user = std::make_shared<KuvUser>();
    user->uuid = uuid;
    user->kuid = uuid;
    user->image->url = url;
    return user;
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

const std::vector<std::uint8_t> kPlaceholder(fw::kuv::kPlaceholderPicture,
                                             fw::kuv::kPlaceholderPicture + fw::kuv::kPlaceholderPictureSize);

class PictureService : public KuvService {
public:
    // The base is built with the routes first, since listen needs its client.
    PictureService() : KuvService(pictureRoutes()) { listen(); }
    std::string url(const char* path) { return "https://" + server().host() + path; }
    // The host's handler again (terminate drops it).
    void listen()
    {
        client().setEventHandler([this](fw::kuv::KuvEventType type, std::shared_ptr<fw::kuv::KuvObject> object) {
            if (type == fw::kuv::KUV_EVENT_USER_TEXTURE_UPDATED) order.push_back("event " + object->asUser()->uuid);
        });
    }
    // Events and the tests' own listeners write to this one list, so it shows their order relative
    // to each other.
    std::vector<std::string> order;
};

TEST(KuvPictures, OneMemberPerRoomPerBatch)
{
    PictureService service;
    KuvManagerImpl& kuv = service.client();
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    for (const char* roomId : {"r1", "r2"}) {
        auto room = std::make_shared<fw::kuv::KuvRoom>();
        room->roomId = roomId;
        // Each room begins with a member without a URL, followed by two with one. The pump has to
        // step over the first and take one of the others per batch: r1-a and r2-a, then r1-b and
        // r2-b.
        room->members.push_back(userWithPicture(std::string(roomId) + "-none", ""));
        room->members.push_back(userWithPicture(std::string(roomId) + "-a", service.url("/pic/ok")));
        room->members.push_back(userWithPicture(std::string(roomId) + "-b", service.url("/pic/ok")));
        kuv.addRoom(room);
    }
    auto held = userWithPicture("held", service.url("/pic/ok"));
    // This user already has bytes, so the request must end without a transfer. The single 9 would
    // be overwritten if it did not.
    held->image->data = {9};
    kuv.requestUserImage(held);

    int batchesStartedWhileInstalling = 0;
    std::size_t bytesSeen = 0;
    ASSERT_TRUE(service.pumpUntil([&] {
        // The host reads the pictures every frame while the batch runs.
        for (const auto& room : kuv.getRooms()) {
            for (const auto& member : room->members) bytesSeen += member->image->data.size();
        }
        const std::size_t before = service.order.size();
        kuv.update(0);
        // The count is taken before the update, so going from 0 to 2 means that this one call
        // raised both events of the first batch. A job state of 2 right afterwards means that the
        // second batch is already under way.
        if (service.order.size() == 2 && before == 0 && kuv.imageJobState() == 2) ++batchesStartedWhileInstalling;
        return service.order.size() >= 4;
    }));
    EXPECT_EQ(service.order, (std::vector<std::string>{"event r1-a", "event r2-a", "event r1-b", "event r2-b"}));
    EXPECT_EQ(batchesStartedWhileInstalling, 1) << "the next batch is collected in the call that ends one";
    EXPECT_GT(bytesSeen, 0u);
    EXPECT_TRUE(kuv.imageRequests().empty()) << "a user whose picture has bytes is dropped";
    EXPECT_EQ(held->image->data, std::vector<std::uint8_t>{9});
    // Two rooms with two downloadable pictures each make four requests. The held user and the two
    // without a URL add none.
    EXPECT_EQ(service.server().requests().size(), 4u);
    EXPECT_EQ(kuv.getRooms()[0]->members[1]->image->data, bytesOf(kPicture));
    EXPECT_TRUE(kuv.getRooms()[0]->members[0]->image->data.empty()) << "no URL, never collected";
    int counts = 0;
    // The comparison adds 1 for each matching line. Two batches of two pictures should log it
    // twice.
    for (const std::string& text : log.texts()) counts += text.find("user image update count = 2") != std::string::npos;
    EXPECT_EQ(counts, 2);
}

TEST(KuvPictures, NotFoundGivesPlaceholder)
{
    PictureService service;
    KuvManagerImpl& kuv = service.client();
    struct Case {
        const char* uuid;
        std::string url;
        // A reference, so the vector it names has to outlive the cases. That is why picture is a
        // local declared ahead of the array and not a temporary.
        const std::vector<std::uint8_t>& bytes;
    };
    const std::vector<std::uint8_t> picture = bytesOf(kPicture);
    const Case cases[] = {
        {"ok", service.url("/pic/ok"), picture},
        {"missing", service.url("/pic/missing"), kPlaceholder},
        {"empty", service.url("/pic/empty"), kPlaceholder},
        {"huge", service.url("/pic/huge"), kPlaceholder},
        {"plain", "http://" + service.server().host() + "/pic/ok", kPlaceholder},
        {"file", "file:///etc/hostname", kPlaceholder},
    };
    std::vector<std::shared_ptr<KuvUser>> users;
    std::vector<std::shared_ptr<KuvUser::Image>> oldRecords;
    for (const Case& c : cases) {
        users.push_back(userWithPicture(c.uuid, c.url));
        // The record from before the download is kept so that the checks can tell a replaced
        // record from one changed in place.
        oldRecords.push_back(users.back()->image);
        // The uuid is captured by value, because the listener runs long after this pass of the
        // loop has ended.
        users.back()->imageListeners.push_back([&service, uuid = std::string(c.uuid)](const auto& image) {
            service.order.push_back("listener " + uuid + " " + std::to_string(image->data.size()));
        });
        kuv.requestUserImage(users.back());
    }
    // Each user gives two entries, one from the listener and one from the event, so six cases make
    // twelve.
    ASSERT_TRUE(service.pumpUntil([&] { return service.order.size() >= 2 * std::size(cases); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].uuid);
        EXPECT_EQ(users[i]->image->data, cases[i].bytes);
        EXPECT_EQ(users[i]->image->url, cases[i].url);
        EXPECT_NE(users[i]->image, oldRecords[i]) << "a new record, installed on the main thread";
        EXPECT_TRUE(oldRecords[i]->data.empty());
        // Entries come in pairs in the order of the requests: user 1, "missing", has its listener
        // at index 2 and its event at index 3.
        EXPECT_EQ(service.order[2 * i],
                  "listener " + std::string(cases[i].uuid) + " " + std::to_string(cases[i].bytes.size()));
        EXPECT_EQ(service.order[2 * i + 1], "event " + std::string(cases[i].uuid));
    }
    // The placeholder is a PNG of 110 x 110 pixels in 4-bit palette colour.
    ASSERT_GT(kPlaceholder.size(), 26u);
    EXPECT_EQ(std::string(kPlaceholder.begin() + 1, kPlaceholder.begin() + 4), "PNG");
    // In a PNG header the width and height are big-endian four-byte numbers at offsets 16 and 20,
    // followed by the bit depth and the colour type.
    EXPECT_EQ(std::vector<std::uint8_t>(kPlaceholder.begin() + 16, kPlaceholder.begin() + 26),
              (std::vector<std::uint8_t>{0, 0, 0, 110, 0, 0, 0, 110, 4, 3}));
    const std::vector<HttpTestRequest> requests = service.server().requests();
    // Six users less the http and file URLs leave four requests. Those two still get the
    // placeholder, so being refused looks the same to the host as a failed download.
    ASSERT_EQ(requests.size(), 4u) << "no transfer for a plain or local URL";
    EXPECT_EQ(requests[0].header("Content-Type"), "application/octet-stream");
    for (int frame = 0; frame < 5; ++frame) kuv.update(0.016f);
    EXPECT_EQ(service.server().requests().size(), 4u) << "a failed download is not retried";
}

TEST(KuvPictures, TerminateMidBatchKeepsThePumpUsable)
{
    PictureService service;
    KuvManagerImpl& kuv = service.client();
    kuv.requestUserImage(userWithPicture("slow", service.url("/pic/slow")));
    // Waits until the server has seen the request, so that terminate really falls in the middle of
    // a download.
    ASSERT_TRUE(service.pumpUntil([&] { return service.server().requests().size() == 1; }));
    EXPECT_EQ(kuv.imageJobState(), 2);
    const auto start = std::chrono::steady_clock::now();
    kuv.terminate();
    // The route stalls for 5 seconds, so finishing in under 3 shows that terminate cut the
    // transfer short instead of waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the download ends at once";
    // The state is checked after one more update, the call that moves the pump on.
    kuv.update(0.016f);
    EXPECT_EQ(kuv.imageJobState(), 0) << "back to collecting, the batch dropped";
    EXPECT_TRUE(service.order.empty());

    service.listen();
    kuv.requestUserImage(userWithPicture("next", service.url("/pic/ok")));
    ASSERT_TRUE(service.pumpUntil([&] { return !service.order.empty(); }));
    // Only the new user appears. A leftover of the dropped batch would have added an entry for
    // "slow".
    EXPECT_EQ(service.order, std::vector<std::string>{"event next"});
}

} // namespace
} // namespace dravel::test
