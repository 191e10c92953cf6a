#pragma once
// Whole files as bytes, for tests that take a written file apart or plant a
// damaged one.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dravel::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace dravel::test
