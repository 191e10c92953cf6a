#pragma once
// The live-service client's host for the harnesses: a development
// environment with no machine description.
#include <string>

#include "fw/kuv/KuvHost.h"

class KuvFuzzHost final : public dravel::fw::kuv::KuvHost {
public:
    std::string configuredServerEnv() override { return "dev"; }
    std::string effectiveServerEnv() override { return "dev"; }
    std::string applicationId() override { return "fuzz"; }
    std::int32_t languageIndex() override { return 0; }
    dravel::fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
};
