// GuiManager: the click, enter and leave requests a script addresses to
// collision nodes, which each collision node takes on its own update.
#include <memory>
#include <vector>

#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiInterface.h"
#include "GuiManager_local.h"

namespace tvn::gui {
namespace {

using RequestList = std::vector<std::weak_ptr<GuiInterface>>;

void appendRequest(RequestList& list, const std::weak_ptr<GuiInterface>& target)
{
    const std::shared_ptr<GuiInterface> live = target.lock();
    if (live && live->getNode() != nullptr) {
        list.push_back(target);
    }
}

// The collision node a request's object addresses by its kind: a hit area
// itself or a button's hit area. List (15) and attachment-list (22) nodes,
// which the click list alone addresses, do not exist yet.
const CollisionNode* addressedNode(GuiNode& node)
{
    if (const CollisionNode* collision = node.asCollisionNode()) {
        return collision;
    }
    if (const ButtonComponentNode* button = node.asButtonComponent()) {
        return button->getCollisionNode();
    }
    return nullptr;
}

std::shared_ptr<GuiInterface> takeRequest(RequestList& list, const CollisionNode& node)
{
    for (auto it = list.begin(); it != list.end();) {
        std::shared_ptr<GuiInterface> target = it->lock();
        if (!target) {
            it = list.erase(it);
            continue;
        }
        if (addressedNode(*target->getNode()) == &node) {
            list.erase(it);
            return target;
        }
        ++it;
    }
    return nullptr;
}

} // namespace

void GuiManager::requestClick(const std::weak_ptr<GuiInterface>& target)
{
    appendRequest(clickRequests_, target);
}

void GuiManager::requestEnter(const std::weak_ptr<GuiInterface>& target)
{
    appendRequest(enterRequests_, target);
}

void GuiManager::requestLeave(const std::weak_ptr<GuiInterface>& target)
{
    appendRequest(leaveRequests_, target);
}

std::shared_ptr<GuiInterface> GuiServices::takeLeaveRequest(const CollisionNode& node)
{
    return takeRequest(leaveRequests_, node);
}

std::shared_ptr<GuiInterface> GuiServices::takeEnterRequest(const CollisionNode& node)
{
    return takeRequest(enterRequests_, node);
}

std::shared_ptr<GuiInterface> GuiServices::takeClickRequest(const CollisionNode& node)
{
    return takeRequest(clickRequests_, node);
}

} // namespace tvn::gui
