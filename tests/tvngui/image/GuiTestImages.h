#pragma once
// Blocks of the counting allocator as the GUI decoders take them, and the
// stored test images.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Fixtures.h"
#include "TestImageFiles.h"
#include "orlet/OlMemory.h"

namespace tvn::gui::test {

using namespace dravel::test;

// The bytes in a block of the counting allocator.
inline std::uint8_t* toBlock(const Bytes& bytes)
{
    auto* block = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(bytes.size(), 0));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

inline Bytes readFixtureBytes(std::string_view relative)
{
    const std::string text = dravel::test::readFixture(relative);
    return Bytes(text.begin(), text.end());
}

inline Bytes fromBlock(const std::uint8_t* block, std::size_t size)
{
    return Bytes(block, block + size);
}

} // namespace tvn::gui::test
