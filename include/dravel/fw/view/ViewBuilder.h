#pragma once
// Turns a view configuration into views: one per node of the view tree, each
// built from its node and its detail page and entered in the service's table.
// One builder serves one load.
#include <cstddef>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <unordered_map>

namespace dravel::fw::diagram {
class Object;
}

namespace dravel::fw::view {

class Component;
class ConfigData;
class View;
class ViewDetailData;
class Widget;

class ViewBuilder {
public:
    // Makes the view for a name, or null for a plain View.
    using ViewFactory = std::function<std::shared_ptr<View>(const std::string& name)>;
    using ViewTable = std::unordered_map<std::string, std::shared_ptr<View>>;

    // `serviceViews` is the service's table of views by name; the builder
    // adds to it (an existing entry stays).
    ViewBuilder(ViewFactory factory, ViewTable& serviceViews);

    void buildViews(const ConfigData& config);
    // The view built for `name`, or null.
    std::shared_ptr<View> findView(const std::string& name) const;

    // The view being built and its detail page (null without one).
    View* currentView() const { return currentView_; }
    const ViewDetailData* currentDetail() const { return currentDetail_; }
    // The current view's widget or component made for a description of the
    // current detail page, found by its position there; null for anything
    // else.
    Widget* widgetFor(const diagram::Object* description) const;
    Component* componentFor(const diagram::Object* description) const;

    // The separators of command texts: list items, name and value pairs.
    const std::regex& listSeparator() const { return listSeparator_; }
    const std::regex& nameSeparator() const { return nameSeparator_; }
    const std::regex& valueSeparator() const { return valueSeparator_; }

private:
    void beginView(View& view, const ViewDetailData* detail);

    ViewFactory factory_;
    ViewTable& serviceViews_;
    ViewTable views_;
    View* currentView_ = nullptr;
    const ViewDetailData* currentDetail_ = nullptr;
    // Positions in the current detail page's lists, and where this build's
    // objects begin in the view's lists (a view named by several nodes is
    // built once per node, each time adding objects).
    std::unordered_map<const diagram::Object*, std::size_t> widgetPositions_;
    std::unordered_map<const diagram::Object*, std::size_t> componentPositions_;
    std::size_t widgetBase_ = 0;
    std::size_t componentBase_ = 0;
    std::regex listSeparator_;
    std::regex nameSeparator_;
    std::regex valueSeparator_;
};

} // namespace dravel::fw::view
