/*
 * Turns the callers' arguments into the form Client expects and forwards them. Named values are
 * split into parallel arrays of names and numbers.
 */
#include <array>
#include <cstring>

#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace purchase {

int sendNamedValues(std::span<const NamedValue> values)
{
    // The client refuses more than 24 after its gates, before reading any.
    if (values.size() > kMaxNamedValues) {
        return Client::instance().sendNamedValues(nullptr, nullptr, static_cast<int>(values.size()));
    }
    // One byte longer than the name field and zeroed, so a name that fills its field still ends in
    // a terminator.
    std::array<char[sizeof(NamedValue::name) + 1], kMaxNamedValues> names{};
    std::array<const char*, kMaxNamedValues> nameTexts{};
    std::array<int, kMaxNamedValues> numbers{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::memcpy(names[i], values[i].name, sizeof(NamedValue::name));
        // Points into the local array, so the pointers are good only until this function returns.
        nameTexts[i] = names[i];
        numbers[i] = values[i].value;
    }
    return Client::instance().sendNamedValues(nameTexts.data(), numbers.data(), static_cast<int>(values.size()));
}

int sendUserTexts(const char* first, const char* second, const char* third)
{
    return Client::instance().registerProfile(first, second, third);
}

} // namespace purchase
