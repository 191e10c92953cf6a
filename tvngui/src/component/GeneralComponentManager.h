#pragma once
// The general component files one GUI manager has loaded: each file under
// the GUI root's "components/" folder is loaded once and its component node
// shared by every widget that names it. A use count decides when the node
// goes; when its owner widget goes first, the next user takes it over.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tvn::gui {

class ComponentFileReader;
class ComponentNode;
class GuiServices;
class GuiWidget;

class GeneralComponentManager {
public:
    explicit GeneralComponentManager(GuiServices& manager);
    ~GeneralComponentManager();
    GeneralComponentManager(const GeneralComponentManager&) = delete;
    GeneralComponentManager& operator=(const GeneralComponentManager&) = delete;

    // The manager's loader, which reads the component files; without one
    // every load fails.
    void setMenuLoader(ComponentFileReader* loader) { loader_ = loader; }

    // The component of the file, loaded on the first request and shared
    // after; each call counts one use. Null for a null name, a file that
    // cannot be read (tried again on the next request) or a file that is
    // being loaded now: a file that refers to itself, directly or through
    // others, gets no component of its own instead of loading forever.
    ComponentNode* getComponent(const char* name, GuiWidget* widget);
    ComponentNode* loadComponentFile(const char* name, GuiWidget* widget);
    // Drops every use the widget's recorded names hold; called by the
    // widget's destructor.
    void releaseWidget(GuiWidget* widget);
    void dump() const;

    // Uses of the named file's component, 0 when none is loaded.
    std::int32_t getUseCount(const std::string& name) const;
    // The widgets using the named file, the owner first.
    std::vector<GuiWidget*> getUsers(const std::string& name) const;

private:
    struct Entry {
        ComponentNode* component = nullptr;
        std::int32_t useCount = 0;
        std::vector<GuiWidget*> users;
    };

    void moveOwnership(Entry& entry, GuiWidget* leaving);

    ComponentFileReader* loader_ = nullptr;
    // Byte-wise name order.
    std::map<std::string, Entry> entries_;
    // The files whose loading has begun and not yet ended.
    std::set<std::string> loading_;
};

} // namespace tvn::gui
