#pragma once
// A shader plan's variant flags in build order, to compare with a list.
#include <cstdint>
#include <vector>

#include "orlet/OlShaderSet.h"

namespace orlet::dw::test {

inline std::vector<std::uint8_t> flagsOf(const std::vector<OlShaderVariantSpec>& plan)
{
    std::vector<std::uint8_t> flags;
    for (const OlShaderVariantSpec& spec : plan) {
        flags.push_back(spec.flags());
    }
    return flags;
}

} // namespace orlet::dw::test
