/*
 * Turns loaded config data into views and hands them to the service's view table. buildViews first
 * creates a view for each tree node and then builds them one by one, so a view under construction
 * can already find the others through findView. During a build, widgetFor and componentFor
 * translate a diagram description into the object the current view made from it, using the
 * positions beginView has set up.
 */
#include "dravel/fw/view/ViewBuilder.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {
namespace {

constexpr std::size_t kInitialBuckets = 8;

// The map holds a description's index in the detail list, and base is the size of the view's list
// before the build: with base 2, the description at index 1 is list[3]. This holds only while the
// view appends its objects in the order of the detail list. An object not built yet lies past the
// end and gives null.
template <typename Position>
auto* objectAt(const std::unordered_map<const diagram::Object*, std::size_t>& positions, const Position& list,
               std::size_t base, const diagram::Object* description)
{
    using Value = typename Position::value_type::element_type;
    const auto found = positions.find(description);
    if (found == positions.end() || base + found->second >= list.size()) {
        return static_cast<Value*>(nullptr);
    }
    return list[base + found->second].get();
}

} // namespace

ViewBuilder::ViewBuilder(ViewFactory factory, ViewTable& serviceViews, const System* system)
    : factory_(std::move(factory)), serviceViews_(serviceViews), views_(kInitialBuckets), vocabulary_(system)
{
    views_.max_load_factor(1.0f);
    // A System passed in wins over the shared instance; with neither, the builder owns one for its
    // own lifetime.
    if (vocabulary_ == nullptr) {
        vocabulary_ = System::getInstance();
    }
    if (vocabulary_ == nullptr) {
        ownVocabulary_ = std::make_unique<System>();
        vocabulary_ = ownVocabulary_.get();
    }
}

ViewBuilder::~ViewBuilder() = default;

void ViewBuilder::buildViews(const ConfigData& config)
{
    const ViewTreeData* tree = config.tree().get();
    if (tree == nullptr) {
        ViewLog::print("ページ @views のロードに失敗しています。");
        return;
    }
    for (const auto& node : tree->nodes()) {
        std::shared_ptr<View> view = factory_ ? factory_(node->label()) : nullptr;
        if (view == nullptr) {
            view = std::make_shared<View>();
        }
        // emplace keeps the first view when two nodes share a label, so the second node builds
        // into that same view, behind the objects already there.
        views_.emplace(node->label(), std::move(view));
    }
    for (const auto& node : tree->nodes()) {
        // A "detail" property redirects the lookup: a node "Menu" with detail "Common" is built
        // from "Common", and without the property from "Menu".
        const char* detailProperty = node->cell().findProperty("detail");
        const ViewDetailData* detail = config.findDetail(detailProperty != nullptr ? detailProperty : node->label());
        const std::shared_ptr<View> view = findView(node->label());
        beginView(*view, detail);
        Object::LoadContext context(*this, *view);
        view->build(context, *node, detail);
        serviceViews_.emplace(node->label(), view);
    }
    // Outside a build there is no current view, so widgetFor and componentFor return null again.
    currentView_ = nullptr;
    currentDetail_ = nullptr;
}

std::shared_ptr<View> ViewBuilder::findView(const std::string& name) const
{
    const auto found = views_.find(name);
    return found != views_.end() ? found->second : nullptr;
}

Widget* ViewBuilder::widgetFor(const diagram::Object* description) const
{
    return currentView_ != nullptr ? objectAt(widgetPositions_, currentView_->widgets(), widgetBase_, description)
                                   : nullptr;
}

Component* ViewBuilder::componentFor(const diagram::Object* description) const
{
    return currentView_ != nullptr
               ? objectAt(componentPositions_, currentView_->components(), componentBase_, description)
               : nullptr;
}

void ViewBuilder::beginView(View& view, const ViewDetailData* detail)
{
    currentView_ = &view;
    currentDetail_ = detail;
    widgetBase_ = view.widgets().size();
    componentBase_ = view.components().size();
    widgetPositions_.clear();
    componentPositions_.clear();
    if (detail == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < detail->widgetList().size(); ++i) {
        widgetPositions_.emplace(detail->widgetList()[i], i);
    }
    for (std::size_t i = 0; i < detail->componentList().size(); ++i) {
        componentPositions_.emplace(detail->componentList()[i], i);
    }
}

} // namespace dravel::fw::view
