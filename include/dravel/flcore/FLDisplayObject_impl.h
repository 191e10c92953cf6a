#pragma once
// A node of the display list: a name, a size and a weak link to the
// container holding it. Display objects draw nothing; the list carries
// child order and events.
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <utility>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::display {

class FLDisplayObjectContainer_impl;
class FLLoaderInfo_impl;
class FLStage_impl;

// What can be drawn into a bitmap; display objects have nothing to give.
class FLIBitmapDrawable_decl {
public:
    virtual ~FLIBitmapDrawable_decl() = default;
    virtual flcore::fl_shared_ptr<flcore::fl_object> getDrawableSource() = 0;
};

class FLDisplayObject_impl : public events::FLEventDispatcher_impl, public FLIBitmapDrawable_decl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLDisplayObject_impl); }

    virtual void setHeight(const double& height);
    // The stage's loader info; empty while the object is on no stage.
    virtual flcore::fl_shared_ptr<FLLoaderInfo_impl> getLoaderInfo();
    virtual void setWidth(const double& width);
    // One trace line: `depth` blanks, name="…", type=<class>, ref=<uses
    // besides the dump's own>.
    virtual void dumpTree(std::int32_t& depth);

    flcore::fl_shared_ptr<flcore::fl_object> getDrawableSource() override { return {}; }

    // The topmost object reached through living parents; itself without one.
    flcore::fl_shared_ptr<FLDisplayObject_impl> getRoot();
    // The root when it is a stage.
    flcore::fl_shared_ptr<FLStage_impl> getStage();

    flcore::fl_shared_ptr<FLDisplayObjectContainer_impl> parent() const { return parent_.lock(); }
    const FLString& name() const { return name_; }
    double width() const { return width_; }
    double height() const { return height_; }

protected:
    void setName(FLString name) { name_ = std::move(name); }
    void writeDumpLine(std::int32_t depth);

private:
    // The container alone links and unlinks its children.
    friend class FLDisplayObjectContainer_impl;

    boost::weak_ptr<FLDisplayObjectContainer_impl> parent_;
    FLString name_;
    double width_ = 0;
    double height_ = 0;
};

// The scripting model's interactive object; it adds nothing here.
class FLInteractiveObject_impl : public FLDisplayObject_impl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLInteractiveObject_impl); }
};

} // namespace dravel::fl::flash::display
