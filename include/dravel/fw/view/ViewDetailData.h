#pragma once
// A view's detail page ("NAME@view"): its frames, layers, widgets and
// components and what contains what.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/diagram/Page.h"
#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::view {

// Members by id; the first with an id keeps the entry.
using MemberMap = std::map<std::string, diagram::Object*, std::less<>>;

// A frame, layer or widget box: the name before its tag and what it holds
// (a frame its layers, a layer its widgets, a widget its components).
class TaggedData : public diagram::Object {
public:
    TaggedData(const diagram::ObjectRecord& record, std::string name) : diagram::Object(record), name_(std::move(name))
    {
    }

    const std::string& name() const { return name_; }
    const MemberMap& members() const { return members_; }

private:
    friend class ViewDetailData;

    std::string name_;
    MemberMap members_;
};

class FrameData : public TaggedData {
public:
    using TaggedData::TaggedData;
};

class LayerData : public TaggedData {
public:
    using TaggedData::TaggedData;
};

class WidgetData : public TaggedData {
public:
    using TaggedData::TaggedData;
};

// A component box; its name is its label. The child components are kept in
// id order so that a view is built the same way on every run.
class ComponentData : public diagram::Object {
public:
    using diagram::Object::Object;

    const MemberMap& childComponents() const { return childComponents_; }

private:
    friend class ViewDetailData;

    MemberMap childComponents_;
};

class ViewDetailData : public diagram::Page {
public:
    ViewDetailData(diagram::PageRecord record, std::string detailName)
        : diagram::Page(std::move(record)), detailName_(std::move(detailName))
    {
    }

    const std::string& detailName() const { return detailName_; }
    const std::map<std::string, std::shared_ptr<FrameData>, std::less<>>& frames() const { return frames_; }
    const std::map<std::string, std::shared_ptr<LayerData>, std::less<>>& layers() const { return layers_; }
    const std::map<std::string, std::shared_ptr<WidgetData>, std::less<>>& widgets() const { return widgets_; }
    const std::map<std::string, std::shared_ptr<ComponentData>, std::less<>>& components() const { return components_; }
    // Every widget and component in page order, including those whose id was
    // taken already: the view's objects are made by position in these.
    const std::vector<WidgetData*>& widgetList() const { return widgetList_; }
    const std::vector<ComponentData*>& componentList() const { return componentList_; }

protected:
    // Tried as "@frame", "@layer", "@widget", then as a component when the
    // text is not empty.
    std::shared_ptr<diagram::Object> createObject(diagram::RegexCache& regexCache,
                                                  const diagram::ObjectRecord& record) override;
    // Layers go into frames, widgets into layers, components into widgets or
    // other components; nothing else gets a parent.
    void linkObjects() override;

private:
    std::string detailName_;
    std::map<std::string, std::shared_ptr<FrameData>, std::less<>> frames_;
    std::map<std::string, std::shared_ptr<LayerData>, std::less<>> layers_;
    std::map<std::string, std::shared_ptr<WidgetData>, std::less<>> widgets_;
    std::map<std::string, std::shared_ptr<ComponentData>, std::less<>> components_;
    std::vector<WidgetData*> widgetList_;
    std::vector<ComponentData*> componentList_;
};

} // namespace dravel::fw::view
