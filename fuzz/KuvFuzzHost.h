#pragma once
// The live-service client's host for the harnesses: environment "dev", no
// machine description.
#include <string>

#include "fw/kuv/KuvHost.h"

namespace dravel::fuzz {

class KuvFuzzHost final : public fw::kuv::KuvHost {
public:
    std::string configuredServerEnv() override { return "dev"; }
    std::string effectiveServerEnv() override { return "dev"; }
    std::string applicationId() override { return "fuzz"; }
    std::int32_t languageIndex() override { return 0; }
    fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
    void openWebViewRequest(const fw::frame::WebViewRequest&, const std::string&, fw::frame::WebViewListener) override
    {
    }
};

} // namespace dravel::fuzz
