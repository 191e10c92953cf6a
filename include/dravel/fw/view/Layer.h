#pragma once
// A layer of a frame: matched to the GUI layers of the frame's menu by the
// pattern made from its name's 16-byte id, holding widgets.

#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/NamePattern.h"
#include "dravel/fw/view/Object.h"

namespace dravel::fw::view {

class Frame;
class LayerData;
class Widget;

class Layer : public Object {
public:
    void build(LoadContext& context, Frame& frame, const LayerData& data);

    const std::string& getName() const override { return name_; }
    Object* getParent() const override;
    // Some member holds the focus; refreshFocus recomputes it from them
    // and passes the question up.
    bool hasFocus() const { return (flags_ & 0x01) != 0; }
    void refreshFocus();
    // The layer's own command map.
    CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) override;

    Frame* frame() const { return frame_; }
    // The pattern of the name's id text (a long name's is its hash).
    const NamePattern& pattern() const { return pattern_; }
    // The layer's widgets (owned by the view).
    const std::vector<Widget*>& widgets() const { return widgets_; }
    // The first widget of that exact name, or null.
    Widget* findWidget(std::string_view name) const;

private:
    Frame* frame_ = nullptr;
    std::string name_;
    NamePattern pattern_;
    std::vector<Widget*> widgets_;
    std::uint8_t flags_ = 0;
};

} // namespace dravel::fw::view
