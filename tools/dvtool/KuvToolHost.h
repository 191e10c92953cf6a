#pragma once
// The tool as the live-service client's host: a fixed server environment and
// application identifier, no machine description and no browser.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "fw/kuv/KuvHost.h"

namespace dvtool {

class KuvToolHost final : public dravel::fw::kuv::KuvHost {
public:
    explicit KuvToolHost(std::string serverEnv = {}, std::string appId = "dvtool")
        : serverEnv_(std::move(serverEnv)), appId_(std::move(appId))
    {
    }
    std::string configuredServerEnv() override { return serverEnv_; }
    std::string effectiveServerEnv() override { return serverEnv_; }
    std::string applicationId() override { return appId_; }
    std::int32_t languageIndex() override { return 0; }
    dravel::fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
    void openWebViewRequest(const dravel::fw::frame::WebViewRequest&, const std::string& url,
                            dravel::fw::frame::WebViewListener) override
    {
        std::fprintf(stderr, "dvtool: no browser for %s\n", url.c_str());
    }

private:
    std::string serverEnv_;
    std::string appId_;
};

} // namespace dvtool
