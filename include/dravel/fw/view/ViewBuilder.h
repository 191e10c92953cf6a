#pragma once
// Turns a view configuration into views: one per node of the view tree, each
// built from its node and its detail page and entered in the service's table.
// One builder serves one load.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace dravel::fw::diagram {
class Object;
}

namespace dravel::fw::view {

class Component;
class ConfigData;
class System;
class View;
class ViewDetailData;
class Widget;

class ViewBuilder {
public:
    // Makes the view for a name, or null for a plain View.
    using ViewFactory = std::function<std::shared_ptr<View>(const std::string& name)>;
    using ViewTable = std::unordered_map<std::string, std::shared_ptr<View>>;

    // `serviceViews` is the service's table of views by name; the builder
    // adds to it (an existing entry stays). Command names are read with
    // `system`'s tables; without one, the System instance's, else the
    // builder's own.
    ViewBuilder(ViewFactory factory, ViewTable& serviceViews, const System* system = nullptr);
    ~ViewBuilder();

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

    // The name tables commands and command maps are read with.
    const System& vocabulary() const { return *vocabulary_; }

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
    std::unique_ptr<System> ownVocabulary_;
    const System* vocabulary_;
};

} // namespace dravel::fw::view
