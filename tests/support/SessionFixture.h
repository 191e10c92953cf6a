#pragma once
// The session tests' application and fixture: the library started as the
// standby starts it, over a temporary data folder, with the exchange's waits
// scaled down, and stopped again after each case, so the process-wide
// client is left as the case found it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PurchaseTestApplication.h"
#include "TempDir.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel::test::session {

// A whole file as text; empty when it cannot be read.
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using TestApplication = PurchaseTestApplication;

class SessionFixture : public ::testing::Test {
protected:
    // For the cases that lose answers on purpose: waits of 3000 ms become
    // 300 ms. The others keep the session's own waits (waitScale_), within
    // which a loaded machine's slow answer cannot pass for a lost one and
    // be asked again.
    static constexpr double kLostAnswerWaitScale = 0.1;

    SessionFixture()
    {
        app_.dataFolder = dir_.file("data");
        app_.patchFolder = dir_.file("patch");
        previousKeys_ = purchase::packetEncryptKeyAccess();
        client_.clearAccountState();
    }

    ~SessionFixture() override
    {
        purchase::stopLibrary();
        client_.setTcpMode(false);
        client_.setWaitScale(1.0);
        client_.clearAccountState();
        purchase::registerPacketEncryptKeyAccess(previousKeys_);
    }

    void start(const std::string& server)
    {
        app_.server = server;
        purchase::startLibrary(&app_, [](const char* text) { return static_cast<int>(std::strlen(text)); });
        client_.setWaitScale(waitScale_);
        client_.openSession();
    }

    // Calls `operation` every millisecond until it answers; 0 when it has
    // not after 10 s.
    static int poll(const std::function<int()>& operation)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const int result = operation(); result != 0) {
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }

    std::string dataFile(const std::string& name) const { return app_.dataFolder + "/" + name; }

    double waitScale_ = 1.0;
    TempDir dir_;
    TestApplication app_;
    purchase::Client& client_ = purchase::Client::instance();
    purchase::IPacketEncryptKeyAccess* previousKeys_ = nullptr;
};

} // namespace dravel::test::session
