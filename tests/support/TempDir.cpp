/*
 * Makes a uniquely named folder under the system's temporary directory and resolves relative names
 * against it, until the destructor removes the tree.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace dravel::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dravel-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    // With an error_code, remove_all reports a failed removal there, so the destructor does not
    // throw over it.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view relative) const
{
    return (path_ / relative).string();
}

std::string TempDir::write(std::string_view relative, std::string_view content) const
{
    std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + target.string());
    }
    return target.string();
}

std::string TempDir::read(std::string_view relative) const
{
    // A file that cannot be opened reads as an empty string, without an exception.
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace dravel::test
