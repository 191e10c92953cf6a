#pragma once
// WebP pictures served to the layers through the real resource loader: a
// temporary data folder whose developer resource folder holds the pictures,
// with a loader installed over it and its worker running. The loader
// settings and the previous loader are put back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "TestImageFiles.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dravel::test::kag {

class KagImageFolder {
public:
    using Pixels = std::vector<std::uint8_t>;

    KagImageFolder() : previousLoader_(mirel::app::loader::Loader::getInstance())
    {
        namespace env = mirel::app::loader::environment;
        fw::util::EnginePaths::setDataDirectory(dir_.path().string());
        env::setPackFolder(dir_.file("data"));
        env::setPhysicalMemoryText("8192MB");
        env::setDeveloperSupport(true);
        env::setResolutionDivide(0);
        env::setLargeImageLimit(false);
        fw::setLanguage(0);
    }

    ~KagImageFolder()
    {
        namespace env = mirel::app::loader::environment;
        if (loader_) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!loader_->stopWorker() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        mirel::app::loader::Loader::setInstance(previousLoader_);
        fw::util::EnginePaths::clearDataDirectory();
        env::setPackFolder("");
        env::clearPhysicalMemoryText();
        env::setDeveloperSupport(true);
    }

    KagImageFolder(const KagImageFolder&) = delete;
    KagImageFolder& operator=(const KagImageFolder&) = delete;

    // Before `start`: the loader lists the folder when it is made.
    void addWebp(const std::string& name, const Pixels& rgba, int width, int height) const
    {
        const Bytes webp = encodeLosslessWebp(rgba, width, height);
        dir_.write("data/debug/resource/" + name + ".webp", std::string(webp.begin(), webp.end()));
    }

    // Before `start`: any other resource, served as it is.
    void addFile(const std::string& name, const std::string& bytes) const
    {
        dir_.write("data/debug/resource/" + name, bytes);
    }

    // A script or flow file lying loose where a game's data keeps them.
    void addLooseScript(const std::string& name, const std::string& bytes) const
    {
        dir_.write("data/root/data/kag/" + name, bytes);
    }

    void start()
    {
        loader_ = std::make_shared<mirel::app::loader::Loader>();
        mirel::app::loader::Loader::setInstance(loader_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!loader_->startWorker()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "loader worker did not start";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    mirel::app::loader::Loader& loader() const { return *loader_; }

    // A picture of one colour.
    static Pixels plain(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        Pixels pixels;
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), {r, g, b, a});
        }
        return pixels;
    }

private:
    TempDir dir_;
    std::shared_ptr<mirel::app::loader::Loader> previousLoader_;
    std::shared_ptr<mirel::app::loader::Loader> loader_;
};

// Polls until `done` holds; false after 20 s.
template <class Poll, class Done>
bool pollUntil(Poll poll, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace dravel::test::kag
