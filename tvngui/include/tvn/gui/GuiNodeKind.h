#pragma once
// The node kinds that typed queries select by: one per node class, in the
// order of the per-kind operations, plus Node, which every node answers.
// TVN_GUI_NODE_KINDS(X) expands X(Kind, Class, HasBehaviour) once per kind;
// the classes of kinds the framework does not have yet are only declared, so
// no node answers for them.
#include <cstddef>
#include <cstdint>

#define TVN_GUI_NODE_KINDS(X)                         \
    X(ButtonGauge, ButtonGaugeComponentNode, 1)       \
    X(Dialog, DialogComponentNode, 0)                 \
    X(KeySignal, KeySignalComponentNode, 1)           \
    X(Movie, MovieNode, 0)                            \
    X(PadImage, PadImageNode, 0)                      \
    X(Custom, CustomComponentNode, 1)                 \
    X(ScrollText, ScrollTextComponentNode, 1)         \
    X(Widget, WidgetNode, 1)                          \
    X(Log, LogComponentNode, 1)                       \
    X(InputText, InputTextComponentNode, 1)           \
    X(AutoScrollList, AutoScrollListComponentNode, 1) \
    X(MagneticSlider, MagneticSliderComponentNode, 1) \
    X(Tab, TabComponentNode, 1)                       \
    X(ButtonSet, ButtonSetComponentNode, 1)           \
    X(SliderBar, SliderBarComponentNode, 1)           \
    X(Scrollview, ScrollviewComponentNode, 1)         \
    X(Scrollbar, ScrollbarComponentNode, 1)           \
    X(Button, ButtonComponentNode, 1)                 \
    X(Text, TextNode, 0)                              \
    X(Numerical, NumericalNode, 0)                    \
    X(NineGrid, NineGridNode, 0)                      \
    X(AttachmentList, AttachmentListComponentNode, 1) \
    X(List, ListComponentNode, 1)                     \
    X(HPGauge, HPGaugeComponentNode, 1)               \
    X(Gauge, GaugeComponentNode, 1)                   \
    X(Image, ImageNode, 0)                            \
    X(Collision, CollisionNode, 1)                    \
    X(Node, GuiNode, 1)

namespace tvn::gui {

#define TVN_GUI_DECLARE_CLASS(Kind, Class, Behaviour) class Class;
TVN_GUI_NODE_KINDS(TVN_GUI_DECLARE_CLASS)
#undef TVN_GUI_DECLARE_CLASS

enum class GuiNodeKind : std::int32_t {
#define TVN_GUI_KIND_ENUM(Kind, Class, Behaviour) Kind,
    TVN_GUI_NODE_KINDS(TVN_GUI_KIND_ENUM)
#undef TVN_GUI_KIND_ENUM
};

inline constexpr std::size_t kGuiNodeKindCount = static_cast<std::size_t>(GuiNodeKind::Node) + 1;

// The class a kind's queries answer with.
template <GuiNodeKind K>
struct GuiNodeKindTraits;

#define TVN_GUI_KIND_TRAITS(Kind, Class, Behaviour)             \
    template <>                                                 \
    struct GuiNodeKindTraits<GuiNodeKind::Kind> {               \
        using Type = Class;                                     \
        static constexpr bool kHasBehaviour = (Behaviour) != 0; \
    };
TVN_GUI_NODE_KINDS(TVN_GUI_KIND_TRAITS)
#undef TVN_GUI_KIND_TRAITS

template <GuiNodeKind K>
using GuiNodeKindType = typename GuiNodeKindTraits<K>::Type;

// The behaviour kinds numbered 0 … 20 in kind order: the index of the
// manager's scratch node list a kind's registrations reuse.
constexpr std::size_t behaviourSlot(GuiNodeKind kind)
{
    constexpr bool kHas[] = {
#define TVN_GUI_KIND_HAS(Kind, Class, Behaviour) (Behaviour) != 0,
        TVN_GUI_NODE_KINDS(TVN_GUI_KIND_HAS)
#undef TVN_GUI_KIND_HAS
    };
    std::size_t slot = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kind); ++i) {
        slot += kHas[i] ? 1 : 0;
    }
    return slot;
}

static_assert(behaviourSlot(GuiNodeKind::Node) == 20, "21 behaviour kinds");

// The numbers the node classes answer through GuiNode::getKind, shared by the
// whole framework (unrelated to the query order above). Only the classes that
// exist are listed.
inline constexpr std::int32_t kKindNumberNode = 2;
inline constexpr std::int32_t kKindNumberCollision = 3;
inline constexpr std::int32_t kKindNumberText = 7;
inline constexpr std::int32_t kKindNumberWidget = 10;
inline constexpr std::int32_t kKindNumberButton = 11;
inline constexpr std::int32_t kKindNumberComponent = 12;
inline constexpr std::int32_t kKindNumberScrollview = 23;
inline constexpr std::int32_t kKindNumberDialog = 34;
inline constexpr std::int32_t kKindNumberInputText = 27;

} // namespace tvn::gui
