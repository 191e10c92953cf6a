/*
 * Turns a tag's attributes into a factor and flag bits, looking each attribute up by itself so
 * that an absent one leaves its default and its bits clear.
 */
#include "game/app/krkrz/motion/MagnifyOption.h"

#include <cstdlib>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

MagnifyOption MagnifyOption::parse(const KAGAttributeMap& attributes)
{
    MagnifyOption option;
    if (const auto magnify = attributes.find("magnify"); magnify != attributes.end()) {
        // Text that is no number gives 0, not the default 1, and still counts as given.
        option.magnify = std::strtof(magnify->second.c_str(), nullptr);
        option.flags |= kMagnifyGiven;
    }
    if (const auto spread = attributes.find("spread"); spread != attributes.end()) {
        option.flags |= kSpreadGiven;
        if (readDecimal(spread->second.c_str()) == 0) {
            option.flags |= kSpreadZero;
        }
    }
    if (const auto continuous = attributes.find("continuous"); continuous != attributes.end()) {
        const std::string& value = continuous->second;
        const bool isFalse = !value.empty() && value.front() == 'f';
        const bool isTrue = !value.empty() && value.front() == 't';
        // The first letter decides before any number is read; an empty value has no letter and
        // goes to readDecimal.
        if (isFalse || (!isTrue && readDecimal(value.c_str()) == 0)) {
            option.flags |= kNotContinuous;
        }
    }
    return option;
}

} // namespace mirel::app::krkrz
