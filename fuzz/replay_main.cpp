// Runs one fuzz harness over every file of one folder (the harness's
// malformed inputs), so the inputs that once crashed stay regression tests.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FuzzHarnesses.h"

namespace {

const FuzzHarness* findHarness(const char* name)
{
    for (size_t i = 0; i < kFuzzHarnessCount; ++i) {
        if (std::strcmp(kFuzzHarnesses[i].name, name) == 0) {
            return &kFuzzHarnesses[i];
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <harness> <folder of inputs>\n", argv[0]);
        return 2;
    }
    const FuzzHarness* harness = findHarness(argv[1]);
    if (harness == nullptr) {
        std::fprintf(stderr, "no harness named %s\n", argv[1]);
        return 2;
    }
    std::error_code error;
    std::filesystem::directory_iterator folder(argv[2], error);
    if (error) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    int count = 0;
    for (const auto& entry : folder) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // One read of the whole file: a byte-wise copy costs seconds for the
        // inputs that test size limits.
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> input(static_cast<std::size_t>(entry.file_size()));
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
        input.resize(static_cast<std::size_t>(in.gcount()));
        std::printf("%s (%zu bytes)\n", entry.path().filename().c_str(), input.size());
        std::fflush(stdout);
        harness->testOneInput(input.data(), input.size());
        ++count;
    }
    std::printf("%d inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
