#pragma once
// The view tree page ("@views"): one node per view, its links leading to the
// child views.
#include <memory>
#include <vector>

#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/diagram/Page.h"
#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::view {

// A node of the view tree: its label names the view, its links lead to the
// child views, its property "detail" may name the detail page.
class ViewNodeData : public diagram::Object {
public:
    using diagram::Object::Object;
};

class ViewTreeData : public diagram::Page {
public:
    using diagram::Page::Page;

    const std::vector<std::shared_ptr<ViewNodeData>>& nodes() const { return nodes_; }

protected:
    // A node for every box with a text.
    std::shared_ptr<diagram::Object> createObject(diagram::RegexCache& regexCache,
                                                  const diagram::ObjectRecord& record) override;

private:
    std::vector<std::shared_ptr<ViewNodeData>> nodes_;
};

} // namespace dravel::fw::view
