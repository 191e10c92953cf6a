#include "Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dravel::test {

std::string fixturePath(std::string_view relative)
{
    return std::string(DRAVEL_FIXTURES_DIR) + "/" + std::string(relative);
}

std::string toolPath(std::string_view name)
{
    return std::string(DRAVEL_TOOLS_DIR) + "/" + std::string(name);
}

std::string readFixture(std::string_view relative)
{
    std::ifstream in(fixturePath(relative), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << relative;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace dravel::test
