// A received discovery message, or a query for the patch environment answer.
// Byte 0 even: the rest is the received message, opened as the transport
// opens it; an accepted one is 96 to 1302 bytes whose length field says so,
// and its text stays within 1205 characters. Byte 0 odd: the rest is a query
// answered from a conductor whose every setting is "v" and whose hardware
// entry is the query itself; the answer ends inside 4096 bytes, or it is
// refused with all 4096 bytes zero.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "dravel/fw/util/ConductorBase.h"
#include "responder/Message.h"

namespace {

class FixedConductor final : public dravel::conductor::ConductorBase {
public:
    explicit FixedConductor(std::string hardware) : hardware_(std::move(hardware)) {}

    const char* getValue(const char*, const char* key) override
    {
        return std::strcmp(key, "hw_00000000") == 0 ? hardware_.c_str() : "";
    }
    std::int32_t findValue(const char*, const char*, const char** values, std::int32_t capacity) override
    {
        if (capacity < 2) {
            return 0;
        }
        values[0] = "v";
        values[1] = "w";
        return 2;
    }
    void getOverrideText(std::int64_t, std::int64_t&, char* text, std::int32_t capacity,
                         const dravel::conductor::OverrideRequest&) override
    {
        if (capacity > 0) {
            text[0] = '\0';
        }
    }

private:
    std::string hardware_;
};

void openMessage(const std::uint8_t* data, std::size_t size)
{
    responder::Message message{};
    if (size > message.size()) {
        if (responder::open(message, size) != responder::OpenResult::badSize) {
            std::abort();
        }
        return;
    }
    std::memcpy(message.data(), data, size);
    if (responder::open(message, size) != responder::OpenResult::ok) {
        return;
    }
    if (size < responder::kHeaderSize || size > responder::kLongestMessage || responder::lengthOf(message) != size ||
        responder::answerText(message).size() > responder::kAnswerTextLimit) {
        std::abort();
    }
}

void answerQuery(const std::uint8_t* data, std::size_t size)
{
    // Exactly the query's bytes, so any read past them is caught.
    std::vector<char> query(data, data + size);
    FixedConductor conductor(std::string(query.begin(), query.end()));
    conductor.loadHardwareDatabase();
    char output[dravel::conductor::ConductorBase::kAnswerBytes];
    const int result = conductor.makePatchEnv(query.data(), query.size(), output);
    if (result == 0) {
        if (std::memchr(output, 0, sizeof(output)) == nullptr) {
            std::abort();
        }
    } else if (result != dravel::conductor::ConductorBase::kErrorTooLong ||
               !std::all_of(output, output + sizeof(output), [](char c) { return c == 0; })) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        openMessage(data + 1, size - 1);
    } else {
        answerQuery(data + 1, size - 1);
    }
    return 0;
}
