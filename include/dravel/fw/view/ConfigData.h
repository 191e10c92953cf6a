#pragma once
// The view service's reading of a view definition: the view tree page and
// the detail pages by name.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "dravel/fw/diagram/Diagram.h"
#include "dravel/fw/diagram/RegexCache.h"
#include "dravel/fw/view/ViewDetailData.h"
#include "dravel/fw/view/ViewTreeData.h"

namespace dravel::fw::view {

class ConfigData : public diagram::Diagram {
public:
    // Reads a view definition; null when the text is not XML. The result
    // holds the parsed document: release it when the load ends.
    static std::shared_ptr<ConfigData> read(diagram::RegexCache& regexCache, const char* text, std::size_t length);

    // The last "@views" page, or null.
    const std::shared_ptr<ViewTreeData>& tree() const { return tree_; }
    // The first page of each detail name.
    const std::map<std::string, std::shared_ptr<ViewDetailData>, std::less<>>& details() const { return details_; }
    const ViewDetailData* findDetail(const std::string& name) const;

protected:
    std::shared_ptr<diagram::Page> createPage(diagram::RegexCache& regexCache,
                                              const diagram::PageRecord& record) override;

private:
    std::shared_ptr<ViewTreeData> tree_;
    std::map<std::string, std::shared_ptr<ViewDetailData>, std::less<>> details_;
};

} // namespace dravel::fw::view
