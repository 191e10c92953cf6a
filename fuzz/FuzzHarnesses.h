#pragma once
// The harnesses compiled into the replay driver, each under its own entry
// point (the build renames LLVMFuzzerTestOneInput per harness).
#include <cstddef>
#include <cstdint>

struct FuzzHarness {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

extern const FuzzHarness kFuzzHarnesses[];
extern const size_t kFuzzHarnessCount;
