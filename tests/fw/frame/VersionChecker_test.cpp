// The version checker: the patch information of a build, its query key, the
// URLs and server settings of a patch environment, the discovery
// configuration it gives and its patch-information request.
#include "dravel/fw/frame/VersionChecker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "ScopedTimeZone.h"
#include "TempDir.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"

namespace dravel::fw::frame {
namespace {

// Runs the version checker against a scripted host, which answers from plain fields and records
// what the checker sets. A checker first creates its patch information; the query key is built
// from that, and buildPatchUrls stores the patch URL in it and passes the other settings to the
// host. requestPatchInfo joins these steps: it is called repeatedly and answers 0 while a query or
// its error dialog is pending. The checker keeps using the host it was given, so a test can change
// the host's fields between calls.
class FakeHost final : public VersionChecker::Host {
public:
    std::string patchDirectory() const override { return patchDirectory_; }
    std::string patchPlatform() const override { return "win"; }
    std::string osName() const override { return "winos"; }
    std::string applicationId() const override { return applicationId_; }
    std::string serverEnvironment() const override { return serverEnvironment_; }
    std::int64_t applicationVersion() const override { return 999999999; }
    std::int32_t languageIndex() const override { return languageIndex_; }
    std::string deploymentText() const override { return "1.2.3"; }
    std::string deviceName() const override { return "model"; }
    std::string projectName() const override { return "proj"; }
    std::string discoveryHostName() const override { return discoveryHost_; }
    bool isOfflineApplication() const override { return offline_; }
    // Answers 0 once, then the scripted result and answer.
    int queryServer(const std::string& question, std::string& answer) override
    {
        questions.push_back(question);
        // The question has already been counted, so odd calls answer "still running" and even
        // calls finish. A query thus takes two calls, and the next one starts on an odd count
        // again.
        if (questions.size() % 2 == 1) {
            return 0;
        }
        answer = serverAnswer_;
        return serverResult_;
    }

    void setPurchaseServerAddress(std::string address) override { purchaseAddress = std::move(address); }
    void setSpValue(std::int32_t value) override { spValue = value; }
    void setWebServer(ServerAddress server) override { webServer = std::move(server); }
    void setMediaModePair(std::int32_t first, std::int32_t second) override { mediaModePair = {first, second}; }
    void setObbUrls(std::string url, std::string devUrl) override { obbUrls = {std::move(url), std::move(devUrl)}; }

    std::string patchDirectory_;
    std::string applicationId_ = "com.example.game";
    std::string serverEnvironment_;
    std::int32_t languageIndex_ = 2;
    std::string discoveryHost_;
    bool offline_ = true;
    int serverResult_ = 1;
    std::string serverAnswer_;
    std::vector<std::string> questions;

    // Empty until the checker calls the matching setter, which tells "never set" from a setting of
    // 0 or an empty text.
    std::optional<std::string> purchaseAddress;
    std::optional<std::int32_t> spValue;
    std::optional<ServerAddress> webServer;
    std::optional<std::pair<std::int32_t, std::int32_t>> mediaModePair;
    std::optional<std::pair<std::string, std::string>> obbUrls;
};

// Releases the system menus a case opened.
struct MenuScope {
    MenuScope() { menu::MenuApi::initialize(); }
    ~MenuScope()
    {
        // Terminating once may not be enough; a result of 0 asks for another call.
        while (menu::MenuApi::terminate() == 0) {
        }
    }
};

class VersionCheck : public ::testing::Test {
protected:
    // Names a folder that does not exist yet; createPatchInfo has to make it.
    void SetUp() override { host_.patchDirectory_ = dir_.file("data/.patch/"); }

    test::TempDir dir_;
    FakeHost host_;
};

TEST_F(VersionCheck, PatchInfoDescribesTheBuild)
{
    struct Case {
        const char* applicationId;
        const char* serverEnvironment;
        const char* shortName;
        const char* environment;
    };
    // The short name is what follows the last dot: "game" from "com.example.game", the whole of
    // "single", and nothing from "trailing.". An empty server environment becomes "rel".
    const Case cases[] = {
        {"com.example.game", "", "game", "rel"},
        {"single", "dev", "single", "dev"},
        {"trailing.", "qa", "", "qa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applicationId);
        host_.applicationId_ = c.applicationId;
        host_.serverEnvironment_ = c.serverEnvironment;
        // A new checker for each row, made after the host's fields are set.
        VersionChecker checker(host_);
        checker.createPatchInfo();

        const PatchInfo& info = *checker.patchInfo();
        EXPECT_EQ(info.shortName, c.shortName);
        EXPECT_EQ(info.serverEnvironment, c.environment);
        EXPECT_EQ(info.patchEnvironment, c.environment);
        EXPECT_EQ(info.patchPlatform, "win");
        EXPECT_EQ(info.osName, "winos");
        EXPECT_EQ(info.versionNumber, "999999999");
        // For the first row this is "game_rel_win_patchinfo".
        EXPECT_EQ(info.patchInfoName, std::string(c.shortName) + "_" + c.environment + "_win_patchinfo");
        EXPECT_TRUE(info.patchUrl.empty());
        // The stored key is the one built from this information with an empty extra field.
        EXPECT_EQ(checker.queryKey(), checker.buildQueryKey(info, ""));
        ASSERT_NE(checker.patchEnvironment(), nullptr);
        EXPECT_EQ(*checker.patchEnvironment(), c.environment);
    }
    struct stat status {};
    ASSERT_EQ(::stat(dir_.file("data/.patch").c_str(), &status), 0);
    // The patch folder is open to its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// Whichever checker made the process's patch information, a later one's
// initPatchInfo returns at once.
TEST_F(VersionCheck, InitPatchInfoOncePerProcess)
{
    VersionChecker first(host_);
    first.initPatchInfo();
    VersionChecker second(host_);
    second.initPatchInfo();
    EXPECT_EQ(second.patchInfo(), nullptr);
    EXPECT_EQ(second.patchEnvironment(), nullptr);
}

TEST_F(VersionCheck, QueryKeyFields)
{
    // Filled by hand so that the key's layout is tested apart from createPatchInfo; the deployment
    // text, language, zone and device name come from the checker and its host.
    PatchInfo info;
    info.shortName = "game";
    info.serverEnvironment = "rel";
    info.patchPlatform = "win";
    info.versionNumber = "999999999";
    info.osName = "winos";
    struct Case {
        const char* zone;
        std::int32_t language;
        const char* extra;
        const char* key;
    };
    // The sixth field is the language: index 0 gives "jp", 11 gives "ph", and 12 and -1 fall
    // outside the table and give an empty field. The seventh is the offset from UTC in seconds: 9
    // x 3600 = 32400 for Tokyo, and -5 x 3600 = -18000 for EST5, a POSIX zone five hours west. The
    // later "jp" stays the same whatever the language, and the extra text comes last.
    const Case cases[] = {
        {"Asia/Tokyo", 0, "", "game::rel::win::999999999::1.2.3::jp::32400::winos::model::jp::::"},
        {"EST5", 11, "x", "game::rel::win::999999999::1.2.3::ph::-18000::winos::model::jp::x::"},
        {"UTC0", 12, "", "game::rel::win::999999999::1.2.3::::0::winos::model::jp::::"},
        {"UTC0", -1, "", "game::rel::win::999999999::1.2.3::::0::winos::model::jp::::"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.language));
        test::ScopedTimeZone zone(c.zone);
        host_.languageIndex_ = c.language;
        // The bias is the one of the checker's construction.
        const VersionChecker checker(host_);
        EXPECT_EQ(checker.buildQueryKey(info, c.extra), c.key);
    }
}

// One patch environment and what has to come of it. An empty optional means that the setting must
// not reach the host or, for patchUrl, that no URL is built.
struct UrlCase {
    const char* name;
    const char* environment;
    std::optional<std::string> patchUrl;
    std::optional<std::string> purchaseAddress;
    std::optional<std::int32_t> spValue;
    std::optional<ServerAddress> webServer;
    std::optional<std::pair<std::int32_t, std::int32_t>> mediaModePair;
    // What the log says of a refused scheme.
    const char* refusal = nullptr;
};

class PatchUrls : public VersionCheck, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(PatchUrls, FromAPatchEnvironment)
{
    const UrlCase& c = GetParam();
    // Gives the short name "c", which appears in the folder of the OBB files below.
    host_.applicationId_ = "a.b.c";
    VersionChecker checker(host_);
    // Has to come before buildPatchUrls, which stores the patch URL in this information.
    checker.createPatchInfo();
    util::ConfigFile environment("discovery");
    ASSERT_TRUE(environment.load(c.environment));
    // Created after the set-up, so it captures only what buildPatchUrls logs.
    test::CapturingSink log;

    checker.buildPatchUrls(environment);

    const PatchInfo& info = *checker.patchInfo();
    if (c.patchUrl) {
        EXPECT_EQ(info.patchUrl, *c.patchUrl);
        const std::string folder = *c.patchUrl + "/c/rel/win/obbfiles/";
        ASSERT_TRUE(host_.obbUrls.has_value());
        EXPECT_EQ(host_.obbUrls->first, folder + "main.0.proj.packed");
        EXPECT_EQ(host_.obbUrls->second, folder + "main.dev.proj.packed");
        const std::vector<std::string> texts = log.texts();
        for (const std::string& line : {"patch url <" + *c.patchUrl + ">", "*** obb url <" + host_.obbUrls->first + ">",
                                        "*** obb dev url <" + host_.obbUrls->second + ">"}) {
            // Each line has to be logged exactly once, which a plain search for the text would not
            // show.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 1) << line;
        }
    } else {
        EXPECT_TRUE(info.patchUrl.empty());
        // The OBB URLs are built on the patch URL, so without one the host is given neither.
        EXPECT_FALSE(host_.obbUrls.has_value());
    }
    if (c.refusal != nullptr) {
        EXPECT_TRUE(log.contains(c.refusal));
    }
    // A missing scheme is no refused one.
    EXPECT_FALSE(log.contains("scheme <> refused"));
    // Compares whole optionals, so a setter called when it should not be fails as surely as a
    // wrong value.
    EXPECT_EQ(host_.purchaseAddress, c.purchaseAddress);
    EXPECT_EQ(host_.spValue, c.spValue);
    EXPECT_EQ(host_.webServer, c.webServer);
    EXPECT_EQ(host_.mediaModePair, c.mediaModePair);
}

// The blocks of an environment are judged apart: plain http for the patch server costs the patch
// URL but the web server is still set, and the other way round. A purchase address needs both host
// and port, so "shop" without a port sets nothing. The media pair needs two numbers: "2|5" gives 2
// and 5, while a lone "3" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, PatchUrls,
    ::testing::Values(
        UrlCase{"Everything",
                "pp {\n ht: shop\n po: 8443\n}\npt {\n pr: https\n ht: h\n po: 443\n sp: 7\n}\n"
                "wb {\n pr: https\n ht: web\n po: 4443\n}\ngm {\n pr: https\n ht: game\n po: 9\n hw: 2|5\n}\n",
                "https://h:443/patch/app", "shop:8443", 7, ServerAddress{"web", "https", 4443}, std::pair{2, 5}},
        // Missing values give empty parts of the URL and leave the settings
        // alone; a first media number of 0 changes nothing.
        UrlCase{"Sparse", "pp {\n ht: shop\n}\npt {\n pr: https\n}\ngm {\n hw: 0|5\n}\n", "https://:/patch/app",
                std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        UrlCase{"PlainHttpPatch", "pt {\n pr: http\n ht: h\n po: 80\n}\nwb {\n pr: https\n ht: web\n po: 443\n}\n",
                std::nullopt, std::nullopt, std::nullopt, ServerAddress{"web", "https", 443}, std::nullopt,
                "patch server scheme <http> refused"},
        UrlCase{"PlainHttpWeb", "pt {\n pr: https\n ht: h\n po: 1\n}\nwb {\n pr: http\n ht: web\n po: 80\n}\n",
                "https://h:1/patch/app", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                "web server scheme <http> refused"},
        UrlCase{"NoScheme", "pt {\n ht: h\n po: 1\n}\ngm {\n hw: 3\n}\n", std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, "no patch server scheme, no patch url"}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// Without createPatchInfo there is nowhere to store a patch URL, so no OBB URLs follow either. The
// purchase address does not depend on that information and is still set.
TEST_F(VersionCheck, UrlsNeedPatchInformation)
{
    VersionChecker checker(host_);
    util::ConfigFile environment("discovery");
    ASSERT_TRUE(environment.load("pp {\n ht: shop\n po: 1\n}\npt {\n pr: https\n ht: h\n po: 443\n}\n"));
    checker.buildPatchUrls(environment);
    EXPECT_FALSE(host_.obbUrls.has_value());
    EXPECT_EQ(host_.purchaseAddress, "shop:1");
}

// The discovery configuration: the host cut to 127 bytes and terminated,
// ports 65105 to 65109.
TEST_F(VersionCheck, DiscoveryConfiguration)
{
    // 200 characters, too long for the field. The change of letter after 100 makes the cut
    // visible: 100 times "a" and 27 times "b" stay.
    host_.discoveryHost_ = std::string(100, 'a') + std::string(100, 'b');
    VersionChecker checker(host_);
    responder::Configuration configuration;
    // Filled with a non-zero byte, so the terminator can only come from configure.
    std::memset(configuration.host, 'x', sizeof(configuration.host));
    checker.configure(configuration);
    EXPECT_EQ(std::string(configuration.host), host_.discoveryHost_.substr(0, 127));
    EXPECT_EQ(configuration.portlow, 65105);
    EXPECT_EQ(configuration.porthigh, 65109);

    host_.discoveryHost_ = "discovery.example";
    checker.configure(configuration);
    EXPECT_EQ(std::string(configuration.host), "discovery.example");
    // The name has 17 characters; everything after it has to be zero, so nothing of the longer
    // name from the first call remains.
    EXPECT_TRUE(std::all_of(configuration.host + 17, configuration.host + 128, [](char c) { return c == 0; }));
}

// Offline nothing is asked; online the checker's question goes to the
// server and a "pt" answer builds the URLs, any other answer gives none.
TEST_F(VersionCheck, RequestPatchInfoAsksTheServerOnline)
{
    VersionChecker checker(host_);
    checker.createPatchInfo();
    // Offline the answer comes at once, and the empty question list shows that the host was not
    // asked.
    EXPECT_EQ(checker.requestPatchInfo(), VersionChecker::kNoPatchInformation);
    EXPECT_TRUE(host_.questions.empty());

    host_.offline_ = false;
    host_.serverAnswer_ = "pt {\npe:rel\nht:h\npr:https\npo:443\n};\n";
    // The host's first reply is "still running", so the request answers 0 and has to be made
    // again.
    EXPECT_EQ(checker.requestPatchInfo(), 0);
    EXPECT_EQ(checker.requestPatchInfo(), VersionChecker::kPatchInformationRead);
    // A running query is polled with the same key, so one finished request leaves it in the list
    // twice.
    EXPECT_EQ(host_.questions, (std::vector<std::string>{checker.queryKey(), checker.queryKey()}));
    EXPECT_EQ(checker.patchInfo()->patchUrl, "https://h:443/patch/app");

    // A well-formed answer that lacks a "pt" block; the request finishes, but with no patch
    // information.
    host_.serverAnswer_ = "wb {\nht:w\n};\n";
    EXPECT_EQ(checker.requestPatchInfo(), 0);
    EXPECT_EQ(checker.requestPatchInfo(), VersionChecker::kNoPatchInformation);
}

// A failed query is shown in a retry dialog and never returned; once the
// dialog is decided the question is asked again.
TEST_F(VersionCheck, FailedPatchInfoQueryIsRetriedAfterItsDialog)
{
    // Declared before the checker, so the menus are closed only after the checker is gone.
    MenuScope menus;
    VersionChecker checker(host_);
    checker.createPatchInfo();
    host_.offline_ = false;
    // A negative result stands for a failed query.
    host_.serverResult_ = -12004;
    EXPECT_EQ(checker.requestPatchInfo(), 0);
    // This second call receives the failure and opens the dialog, but to the caller it looks like
    // a query still running.
    EXPECT_EQ(checker.requestPatchInfo(), 0) << "the failure is not returned";
    ASSERT_EQ(menu::MenuApi::openMenus().size(), 1u);
    const std::int32_t dialog = menu::MenuApi::openMenus().front()->id;
    EXPECT_EQ(checker.requestPatchInfo(), 0);
    EXPECT_EQ(host_.questions.size(), 2u) << "nothing is asked while the dialog is open";

    host_.serverResult_ = 1;
    host_.serverAnswer_ = "pt {\npe:rel\nht:h\npr:https\npo:443\n};\n";
    // Deciding the dialog only clears the way; the next call to requestPatchInfo asks again.
    menu::MenuApi::decide(dialog, 0);
    EXPECT_EQ(checker.requestPatchInfo(), 0);
    EXPECT_EQ(checker.requestPatchInfo(), VersionChecker::kPatchInformationRead);
    // Two questions for the failed query and two for the repeated one; the call made while the
    // dialog was open added none.
    EXPECT_EQ(host_.questions.size(), 4u);
}

TEST_F(VersionCheck, ResetLeavesThePatchInformation)
{
    VersionChecker checker(host_);
    checker.createPatchInfo();
    // Held so that the last check compares the object itself: reset has to keep this very one, not
    // build an equal one.
    const std::shared_ptr<PatchInfo> info = checker.patchInfo();
    // Every field that reset clears gets another value first, so one it forgot would show.
    checker.suspendTimeNs = 5;
    checker.busy = checker.busyPatch = checker.checkRequested = checker.lightCheck = true;
    checker.reset();
    EXPECT_EQ(checker.suspendTimeNs, VersionChecker::kNoSuspendTime);
    EXPECT_FALSE(checker.busy || checker.busyPatch || checker.checkRequested || checker.lightCheck);
    EXPECT_EQ(checker.patchInfo(), info);
}

} // namespace
} // namespace dravel::fw::frame
