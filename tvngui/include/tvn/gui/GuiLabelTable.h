#pragma once
// The ids of the framework's standard animation labels and reserved node
// names, made once per manager with its hash flag, and three timing defaults.
// Nodes, components and transitions compare against these ids.
#include <array>
#include <cstddef>

#include "orlet/OlQID.h"

namespace tvn::gui {

// The entries, in table order; the comment gives each one's text.
enum class GuiLabel : std::size_t {
    // Animations a widget node plays at open and close start, and their
    // directional variants.
    InStart,     // "in_start"
    OutStart,    // "out_start"
    InStartL2R,  // "in_startL2R"
    OutStartL2R, // "out_startL2R"
    InStartR2L,  // "in_startR2L"
    OutStartR2L, // "out_startR2L"
    // Labels the components play.
    OnStart,     // "on_start"
    DownOnStart, // "down_on_start"
    DownStart,   // "down_start"
    OffStart,    // "off_start"
    Off,         // "off"
    Disable,     // "disable"
    OverStart,   // "over_start"
    SelectStart, // "select_start"
    Select,      // "select"
    ComIn,       // "com_in": a component's in animation
    ComOut,      // "com_out": its out animation
    InItemStart, // "in_item_start": a list item's entry
    ChangeStart, // "change_start"
    // Reserved node names.
    ButtonHit,    // "tvn_btnhit": a button's hit area
    SliderHit,    // "tvn_sliderhit": a slider's hit area
    ItemView,     // "tvngui_itemview": a list item's view
    Image,        // "image": an image node
    CursorAnchor, // "tvngui_canchor": the cursor anchor
    BackWidget,   // "tvngui_back_w": a widget's back node
    FrontWidget,  // "tvngui_front_w": its front node
    BackButton,   // "tvngui_back_b": the back node's button
    BackLabel,    // "tvngui_back": the label that button is given
    FrontCatcher, // "tvngui_front_c": the front node's hit area
};

class GuiLabelTable {
public:
    static constexpr std::size_t kLabelCount = static_cast<std::size_t>(GuiLabel::FrontCatcher) + 1;

    explicit GuiLabelTable(bool hashLongNames);
    virtual ~GuiLabelTable();
    GuiLabelTable(const GuiLabelTable&) = delete;
    GuiLabelTable& operator=(const GuiLabelTable&) = delete;

    // Makes the ids again for a new hash flag; the timings stay as they are.
    void rebuild(bool hashLongNames);

    const orlet::OlQID& get(GuiLabel label) const { return ids_[static_cast<std::size_t>(label)]; }

    // Seconds menu actions and the orientation switch take when none is given.
    float getTransitionTime() const { return transitionTime_; }
    // Compared, times the widget's scale factor, against a touch's travel.
    float getTouchThreshold() const { return touchThreshold_; }
    // Seconds of a long press for a node that sets none.
    float getLongPressTime() const { return longPressTime_; }
    void setLongPressTime(float seconds) { longPressTime_ = seconds; }

private:
    std::array<orlet::OlQID, kLabelCount> ids_;
    float transitionTime_ = 0.2f;
    float touchThreshold_ = 20.0f;
    float longPressTime_ = 2.0f;
};

} // namespace tvn::gui
