/*
 * Keeps a node for each labelled record of the view tree, in creation order; a record with an
 * empty label yields null.
 */
#include "dravel/fw/view/ViewTreeData.h"

namespace dravel::fw::view {

std::shared_ptr<diagram::Object> ViewTreeData::createObject(diagram::RegexCache& /*regexCache*/,
                                                            const diagram::ObjectRecord& record)
{
    if (record.label[0] == '\0') {
        return nullptr;
    }
    auto node = std::make_shared<ViewNodeData>(record);
    nodes_.push_back(node);
    return node;
}

} // namespace dravel::fw::view
