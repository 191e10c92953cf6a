#pragma once
// A live-service client over a test host and an engine configuration text,
// put back as they were found when the test ends.
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/config/DravelConfig.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::test {

class KuvTestHost final : public fw::kuv::KuvHost {
public:
    std::string configuredServerEnv() override { return serverEnv; }
    std::string effectiveServerEnv() override { return effectiveEnv; }
    std::string applicationId() override { return appId; }
    std::int32_t languageIndex() override { return language; }
    fw::kuv::KuvDeviceTexts deviceTexts() override { return device; }
    void openWebViewRequest(const fw::frame::WebViewRequest& request, const std::string& url,
                            fw::frame::WebViewListener listener) override
    {
        pages.push_back({request, url, std::move(listener)});
    }

    std::string serverEnv = "dev";
    std::string effectiveEnv = "devqa";
    std::string appId = "mirel";
    std::int32_t language = 0;
    fw::kuv::KuvDeviceTexts device;
    // The pages the client opened, with their listeners.
    struct Page {
        fw::frame::WebViewRequest request;
        std::string url;
        fw::frame::WebViewListener listener;
    };
    std::vector<Page> pages;
};

// The configuration text holds the engine section's lines.
class ScopedEngineConfig {
public:
    explicit ScopedEngineConfig(const std::string& lines)
    {
        fw::util::DravelConfig::unload();
        fw::util::DravelConfig::load("dravel {\n" + lines + "}\n");
    }
    ~ScopedEngineConfig() { fw::util::DravelConfig::unload(); }
    ScopedEngineConfig(const ScopedEngineConfig&) = delete;
    ScopedEngineConfig& operator=(const ScopedEngineConfig&) = delete;
};

// A client against `host` (host name and port) for every endpoint, the
// socket at `socketHost` when one is given.
inline std::string kuvHostLines(const std::string& host, const std::string& socketHost = {})
{
    return "kuv_web_host: " + host + "\nkuv_api_host: " + host +
           "\nkuv_ws_host: " + (socketHost.empty() ? host : socketHost) + "\n";
}

} // namespace dravel::test
