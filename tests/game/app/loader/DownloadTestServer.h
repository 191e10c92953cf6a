#pragma once
// The download machine's surroundings for tests: packs written by mkfileinfo
// whose data file is cut short, mkarc archives served by the loopback
// server-client server that the session library (started as the standby
// starts it, the pack folder as its patch root) finds, downloads and unpacks
// into the pack folder, a listener that records what the machine reports,
// and the main loop's stepping with a time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "LoaderTestData.h"
#include "PurchaseTestApplication.h"
#include "ServerClientServer.h"
#include "TempDir.h"
#include "game/app/loader/Loader.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace mirel::app::loader::test {

inline constexpr std::chrono::seconds kStepTimeout{20};

// Bytes that do not compress, so an archive is about as large as its file.
inline std::string noiseBytes(std::size_t count, std::uint32_t seed)
{
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

class FakeServer {
public:
    explicit FakeServer(const GameData& data)
        : packFolder_(data.packFolder()), server_(dravel::test::net::ServerClientScript{})
    {
        std::filesystem::create_directories(dir_.file("server"));
        previousKeys_ = purchase::packetEncryptKeyAccess();
        application_.dataFolder = dir_.file("data");
        application_.patchFolder = packFolder_;
        application_.server = server_.address();
        purchase::Client::instance().clearAccountState();
        purchase::startLibrary(&application_, [](const char* text) { return static_cast<int>(std::strlen(text)); });
        // The session's own waits: no case here loses an answer on purpose,
        // and waits cut to tens of ms let a loaded machine's slow answer
        // pass for a lost one.
        purchase::Client::instance().setWaitScale(1.0);
        purchase::Client::instance().openSession();
    }
    ~FakeServer()
    {
        purchase::stopLibrary();
        purchase::Client::instance().clearAccountState();
        purchase::registerPacketEncryptKeyAccess(previousKeys_);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // Writes pack `pack` of `files` (name with extension, bytes), every entry
    // in download unit `unit`, keeps the whole data file for publish and
    // leaves the game only its first `keptBytes` bytes. False when a tool failed.
    bool writeCutPack(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::string& unit, std::uintmax_t keptBytes) const
    {
        const std::string source = dir_.file("src/" + pack);
        std::filesystem::create_directories(source);
        for (const auto& file : files) {
            dir_.write("src/" + pack + "/" + file.first, file.second);
        }
        if (dravel::test::runTool("mkfileinfo", {"--unit", unit, source, packFolder_, pack}) != 0) {
            return false;
        }
        const std::string dat = packFolder_ + pack + ".dat";
        std::filesystem::create_directories(dir_.file("tree/" + pack));
        std::filesystem::copy_file(dat, dir_.file("tree/" + pack + "/" + pack + ".dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(dat, keptBytes);
        return true;
    }

    // An archive of the whole data file of `pack`, on the server as
    // "/files/personal_<name>/<name>": a folder of its own gives it a local
    // archive of its own, and "personal" unpacks it into the patch root.
    bool publish(const std::string& pack, const std::string& name)
    {
        if (dravel::test::runTool("mkarc", {dir_.file("tree/" + pack), serverFile(name)}) != 0) {
            return false;
        }
        script_.files["/files/personal_" + name + "/" + name] = serverFile(name);
        server_.setScript(script_);
        return true;
    }

    // Removes every file from the server.
    void clear()
    {
        std::filesystem::remove_all(dir_.file("server"));
        std::filesystem::create_directories(dir_.file("server"));
        script_.files.clear();
        server_.setScript(script_);
    }

    std::string serverFile(const std::string& name) const { return dir_.file("server/" + name); }
    std::string downloadFolder() const { return dir_.file("data/tmp"); }
    std::string wholeData(const std::string& pack) const { return dir_.read("tree/" + pack + "/" + pack + ".dat"); }
    std::uintmax_t gameDataSize(const std::string& pack) const
    {
        return std::filesystem::file_size(packFolder_ + pack + ".dat");
    }
    bool downloadedAnything() const
    {
        std::error_code error;
        return std::filesystem::exists(downloadFolder(), error) && !std::filesystem::is_empty(downloadFolder(), error);
    }

private:
    dravel::test::TempDir dir_;
    std::string packFolder_;
    dravel::test::PurchaseTestApplication application_;
    dravel::test::net::ServerClientScript script_;
    dravel::test::net::ServerClientServer server_;
    purchase::IPacketEncryptKeyAccess* previousKeys_ = nullptr;
};

class RecordingListener : public IDownloadListener {
public:
    struct Event {
        char kind; // 's' start, 'f' finish, 'r' retry
        bool background;
        DownloadProgress progress;
    };

    void onDownloadStart(bool background, const DownloadProgress* progress) override
    {
        events.push_back({'s', background, *progress});
    }
    void onDownloadFinish(bool background, const DownloadProgress* progress) override
    {
        events.push_back({'f', background, *progress});
    }
    void onDownloadError(bool, int, int*) override { ADD_FAILURE() << "the loader does not report errors this way"; }
    void onDownloadRetry(bool background) override { events.push_back({'r', background, {}}); }

    std::string kinds() const
    {
        std::string text;
        for (const Event& event : events) {
            text += event.kind;
        }
        return text;
    }

    std::vector<Event> events;
};

// Steps the loader as the game's main loop does until `done` holds, noting
// each state the machine is left in; false after the time-out.
inline bool stepUntil(Loader& loader, const std::function<bool()>& done, std::vector<std::int32_t>* states = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        loader.update(0.0f);
        if (states != nullptr) {
            states->push_back(loader.downloadState());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool stepUntilIdle(Loader& loader, std::vector<std::int32_t>* states = nullptr)
{
    return stepUntil(
        loader, [&loader] { return !loader.isDownloading(); }, states);
}

} // namespace mirel::app::loader::test
