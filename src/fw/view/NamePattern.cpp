#include "dravel/fw/view/NamePattern.h"

#include <re2/re2.h>

#include "dravel/fw/view/ViewLog.h"
#include "fw/diagram/DefinitionRegex.h"

namespace dravel::fw::view {

void NamePattern::compile(const Object& owner, std::string text)
{
    text_ = std::move(text);
    regex_.reset();
    if (text_.size() > kMaxPatternLength) {
        ViewLog::printFor(&owner, "Name is too long for a pattern; it is compared as plain text.");
        return;
    }
    // Most names are plain words: comparing them as text is the same and
    // much cheaper than running a pattern.
    if (re2::RE2::QuoteMeta(text_) == text_) {
        return;
    }
    regex_ = diagram::compileDefinitionRegex(text_);
    if (regex_ == nullptr) {
        ViewLog::printFor(&owner, "Name is not a valid pattern; it is compared as plain text.");
    }
}

bool NamePattern::matchesPattern(std::string_view text) const
{
    return re2::RE2::FullMatch(re2::StringPiece(text.data(), text.size()), *regex_);
}

} // namespace dravel::fw::view
