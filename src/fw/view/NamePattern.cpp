#include "dravel/fw/view/NamePattern.h"

#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {

void NamePattern::compile(const Object& owner, std::string text)
{
    text_ = std::move(text);
    regex_.reset();
    if (text_.size() > kMaxPatternLength) {
        ViewLog::printFor(&owner, "Name is too long for a pattern; it is compared as plain text.");
        return;
    }
    try {
        regex_.emplace(text_, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        ViewLog::printFor(&owner, "Name is not a valid pattern; it is compared as plain text.");
    }
}

bool NamePattern::matches(std::string_view text) const
{
    if (!regex_) {
        return text == text_;
    }
    try {
        return std::regex_match(text.begin(), text.end(), *regex_);
    } catch (const std::regex_error&) {
        // Too complex to decide: nothing in the view layer may throw.
        return false;
    }
}

} // namespace dravel::fw::view
