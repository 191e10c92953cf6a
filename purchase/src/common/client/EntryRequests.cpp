#include <algorithm>
#include <array>
#include <cstring>

#include "purchase/Client.h"
#include "purchase/Entry.h"
#include "dravel/fw/util/BigEndian.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

constexpr int kNamedValuesCommand = 54;
constexpr int kUserTextsCommand = 90;

// Payload layouts (numbers big-endian). Named values: 24 slots of {name[8],
// value}, then the count; the session adds its check digest and request
// number in the tail. User texts: three zero-terminated fields.
constexpr std::size_t kNamedValuesPayloadSize = 320;
constexpr std::size_t kNamedValueCountOffset = 288;
constexpr std::size_t kUserTextsPayloadSize = 584;
constexpr std::size_t kFirstTextOffset = 0;
constexpr std::size_t kFirstTextField = 32;
constexpr std::size_t kSecondTextOffset = 32;
constexpr std::size_t kSecondTextField = 4;
constexpr std::size_t kThirdTextOffset = 40;
constexpr std::size_t kThirdTextField = 32;

// Copies at most field - 1 characters; the field's last byte stays zero.
void putText(std::uint8_t* field, std::size_t fieldSize, const char* text)
{
    if (text != nullptr) {
        std::memcpy(field, text, strnlen(text, fieldSize - 1));
    }
}

} // namespace

int sendNamedValues(std::span<const NamedValue> values)
{
    if (values.size() > kMaxNamedValues) {
        return kErrorTooManyValues;
    }
    std::array<std::uint8_t, kNamedValuesPayloadSize> payload{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint8_t* item = payload.data() + i * sizeof(NamedValue);
        std::memcpy(item, values[i].name, sizeof(values[i].name));
        be::put32(item + sizeof(values[i].name), static_cast<std::uint32_t>(values[i].value));
    }
    be::put32(payload.data() + kNamedValueCountOffset, static_cast<std::uint32_t>(values.size()));
    return Client::instance().pollRequest(kNamedValuesCommand, payload);
}

int sendUserTexts(const char* first, const char* second, const char* third)
{
    std::array<std::uint8_t, kUserTextsPayloadSize> payload{};
    putText(payload.data() + kFirstTextOffset, kFirstTextField, first);
    putText(payload.data() + kSecondTextOffset, kSecondTextField, second);
    putText(payload.data() + kThirdTextOffset, kThirdTextField, third);
    return Client::instance().pollRequest(kUserTextsCommand, payload);
}

} // namespace purchase
