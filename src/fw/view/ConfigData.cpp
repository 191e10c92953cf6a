/*
 * Turns diagram text into the view configuration: `read` has the parser fill a `ConfigData`, and
 * `createPage` sorts page records into the one view tree and the details, which `findDetail` later
 * looks up by the name before the tag.
 */
#include "dravel/fw/view/ConfigData.h"

#include "TagName.h"

namespace dravel::fw::view {
namespace {

constexpr char kTreePageName[] = "@views";

} // namespace

std::shared_ptr<ConfigData> ConfigData::read(diagram::RegexCache& regexCache, const char* text, std::size_t length)
{
    // The unchecked downcast relies on the factory, which makes the diagram a `ConfigData`.
    return std::static_pointer_cast<ConfigData>(
        diagram::Diagram::parse(regexCache, text, length, [] { return std::make_shared<ConfigData>(); }));
}

// The detail stays owned by `details_`; an unknown name gives null.
const ViewDetailData* ConfigData::findDetail(const std::string& name) const
{
    const auto found = details_.find(name);
    return found != details_.end() ? found->second.get() : nullptr;
}

std::shared_ptr<diagram::Page> ConfigData::createPage(diagram::RegexCache& regexCache,
                                                      const diagram::PageRecord& record)
{
    if (record.name == kTreePageName) {
        tree_ = std::make_shared<ViewTreeData>(record);
        return tree_;
    }
    auto detailName = nameBeforeTag(regexCache, "@view", record.name.c_str());
    if (!detailName) {
        // A page that is neither the tree nor a tagged view gets no object.
        return nullptr;
    }
    auto detail = std::make_shared<ViewDetailData>(record, *detailName);
    // Moves the name away, so the detail has to be built from it first.
    details_.emplace(std::move(*detailName), detail);
    return detail;
}

} // namespace dravel::fw::view
