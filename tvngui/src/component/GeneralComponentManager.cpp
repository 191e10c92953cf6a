/*
 * Loads component files by name, hands the same node to every widget that asks, and deletes it
 * when its last use is returned. getComponent either loads the file or shares the entry, then
 * counts a use and has the widget record the name. releaseWidget walks those recorded names to
 * give the uses back, and moves a node to another user when its owner leaves first. The loader has
 * to be set before the first request.
 */
#include "GeneralComponentManager.h"

#include <algorithm>

#include "../base/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "ComponentNode.h"
#include "ComponentFileReader.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

GeneralComponentManager::GeneralComponentManager(GuiServices& /*manager*/) {}

GeneralComponentManager::~GeneralComponentManager()
{
    // The entries own their components; a manager reset drops this object
    // after its menus, so no widget uses them any more.
    for (auto& [name, entry] : entries_) {
        delete entry.component;
    }
    noteTeardown("GeneralComponentManager");
}

ComponentNode* GeneralComponentManager::getComponent(const char* name, GuiWidget* widget)
{
    if (name == nullptr) {
        return nullptr;
    }
    // A file that refers to itself, directly or through other files, would
    // load again and again; the inner request gets nothing and takes no use.
    if (loading_.contains(name)) {
        orlet::OlLogger::error("[tvngui] component file %s refers to itself while it loads", name);
        return nullptr;
    }
    ComponentNode* component = nullptr;
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        // The name is marked only while its own load runs. If file A asks for B and B asks for A,
        // the set holds both names and the inner request for A gets null.
        loading_.insert(name);
        component = loadComponentFile(name, widget);
        loading_.erase(name);
        if (widget != nullptr) {
            widget->addComponentFileName(name);
        }
        // The load adds the entry, so the iterator from before it still says "not found". After a
        // failed load it stays at the end, and the null component below keeps it from being
        // dereferenced.
        found = entries_.find(name);
    } else {
        component = found->second.component;
        if (widget != nullptr) {
            widget->shareGeneralComponent(component);
            widget->addComponentFileName(name);
            std::vector<GuiWidget*>& users = found->second.users;
            // A widget is listed once however often it asks, while the use count grows with each
            // successful request: three requests from one widget make one user and three uses.
            if (std::find(users.begin(), users.end(), widget) == users.end()) {
                users.push_back(widget);
            }
        }
    }
    if (component != nullptr) {
        ++found->second.useCount;
    }
    return component;
}

ComponentNode* GeneralComponentManager::loadComponentFile(const char* name, GuiWidget* widget)
{
    // Counts no use itself: a new entry starts at 0 and getComponent adds the first one.
    ComponentNode* component = loader_ != nullptr ? loader_->loadComponentFile(name, widget) : nullptr;
    if (component == nullptr) {
        orlet::OlLogger::warn("GeneralComponentManager::loadComponentFile(%s) コンポーネントファイルの読み込みに失敗",
                              name);
        return nullptr;
    }
    Entry& entry = entries_[name];
    entry.component = component;
    entry.users.assign(1, widget);
    return component;
}

void GeneralComponentManager::releaseWidget(GuiWidget* widget)
{
    if (widget == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < widget->getComponentFileCount(); ++i) {
        const std::string name = widget->getComponentFileName(i);
        auto found = name.empty() ? entries_.end() : entries_.find(name);
        if (found == entries_.end()) {
            continue;
        }
        Entry& entry = found->second;
        // With two widgets holding one use each, the owner leaving takes the count from 2 to 1 and
        // the node moves to the other widget; when that one leaves, the count reaches 0 and the
        // node is deleted.
        if (--entry.useCount <= 0) {
            delete entry.component;
            entries_.erase(found);
        } else if (entry.users.size() >= 2 && entry.component->getOwner() == widget) {
            moveOwnership(entry, widget);
        }
    }
    // Runs over all entries, including those where the widget was not the owner, so that no user
    // list keeps a pointer to a widget being destroyed.
    for (auto& [name, entry] : entries_) {
        std::erase(entry.users, widget);
    }
}

void GeneralComponentManager::moveOwnership(Entry& entry, GuiWidget* leaving)
{
    // The leaving widget has to go first, or front() below could pick it again. The list is in
    // order of first request, so the earliest remaining user takes over.
    std::erase(entry.users, leaving);
    if (entry.users.empty()) {
        return;
    }
    GuiWidget* next = entry.users.front();
    orlet::OlLogger::info("general component %s : owner %s -> %s", entry.component->getName().c_str(),
                          leaving->getLayerName().c_str(), next->getLayerName().c_str());
    // setOwnerRecursive tells every node of the tree that its owner changed.
    entry.component->setOwnerRecursive(next);
    // Sent after the owner change, so nodes that react to it already see the new owner.
    entry.component->broadcastLoaded();
}

void GeneralComponentManager::dump() const
{
    orlet::OlLogger::info("general component count %d", static_cast<int>(entries_.size()));
    for (const auto& [name, entry] : entries_) {
        orlet::OlLogger::info("general component : %s", name.c_str());
    }
}

std::int32_t GeneralComponentManager::getUseCount(const std::string& name) const
{
    auto found = entries_.find(name);
    return found != entries_.end() ? found->second.useCount : 0;
}

std::vector<GuiWidget*> GeneralComponentManager::getUsers(const std::string& name) const
{
    // Returns a copy of the list, which stays valid after the entry is erased but does not follow
    // later changes.
    auto found = entries_.find(name);
    return found != entries_.end() ? found->second.users : std::vector<GuiWidget*>{};
}

} // namespace tvn::gui
