#pragma once
// Node kinds in two senses.
//
// The kind numbers: what every node type answers through GuiNode::getKind,
// fixed for the whole framework (List and Log share 15).
//
// The search families: the 28 typed faces that the tag searches of IGuiNode
// (collectByTag, findByTag, forEachByTag) and the widget and menu queries
// offer one overload or operation each for, in their fixed order.
// TVN_GUI_NODE_KINDS(X) expands X(Kind, Face, FaceCast, Behaviour) once per
// family: the face type, the GuiNode operation that casts a node to it (null
// when the node is of another type) and whether the family has behaviour
// registration. Faces of types the framework does not have yet are only
// declared, so no node answers for them.
#include <cstddef>
#include <cstdint>

#define TVN_GUI_NODE_KINDS(X)                                               \
    X(ButtonGauge, IGuiButtonGaugeComponent, asButtonGaugeFace, 1)          \
    X(Dialog, IGuiDialogComponent, asDialogFace, 0)                         \
    X(KeySignal, IGuiKeySignalComponent, asKeySignalFace, 1)                \
    X(Movie, IGuiMovieNode, asMovieFace, 0)                                 \
    X(PadImage, IGuiPadImageNode, asPadImageFace, 0)                        \
    X(Custom, IGuiComponent, asComponentFace, 1)                            \
    X(ScrollText, IGuiScrollTextComponent, asScrollTextFace, 1)             \
    X(Widget, IGuiWidgetNode, asWidgetFace, 1)                              \
    X(Log, IGuiLogComponent, asLogFace, 1)                                  \
    X(InputText, IGuiInputTextComponent, asInputTextFace, 1)                \
    X(AutoScrollList, IGuiAutoScrollListComponent, asAutoScrollListFace, 1) \
    X(MagneticSlider, IGuiMagneticSliderComponent, asMagneticSliderFace, 1) \
    X(Tab, IGuiTabComponent, asTabFace, 1)                                  \
    X(ButtonSet, IGuiButtonSetComponent, asButtonSetFace, 1)                \
    X(SliderBar, IGuiSliderComponent, asSliderFace, 1)                      \
    X(Scrollview, IGuiScrollviewComponent, asScrollviewFace, 1)             \
    X(Scrollbar, IGuiScrollbarComponent, asScrollbarFace, 1)                \
    X(Button, IGuiButtonComponent, asButtonFace, 1)                         \
    X(Text, IGuiTextNode, asTextFace, 0)                                    \
    X(Numerical, IGuiNumericalNode, asNumericalFace, 0)                     \
    X(NineGrid, IGuiNineGridNode, asNineGridFace, 0)                        \
    X(AttachmentList, IGuiAttachmentListComponent, asAttachmentListFace, 1) \
    X(List, IGuiListComponent, asListFace, 1)                               \
    X(HPGauge, IGuiHPGaugeComponent, asHPGaugeFace, 1)                      \
    X(Gauge, IGuiGaugeComponent, asGaugeFace, 1)                            \
    X(Image, IGuiImageNode, asImageFace, 0)                                 \
    X(Collision, IGuiCollisionNode, asCollisionFace, 1)                     \
    X(Node, IGuiNode, getNodeInterface, 1)

namespace tvn::gui {

#define TVN_GUI_DECLARE_FACE(Kind, Face, FaceCast, Behaviour) class Face;
TVN_GUI_NODE_KINDS(TVN_GUI_DECLARE_FACE)
#undef TVN_GUI_DECLARE_FACE

enum class GuiNodeKind : std::int32_t {
#define TVN_GUI_KIND_ENUM(Kind, Face, FaceCast, Behaviour) Kind,
    TVN_GUI_NODE_KINDS(TVN_GUI_KIND_ENUM)
#undef TVN_GUI_KIND_ENUM
};

inline constexpr std::size_t kGuiNodeKindCount = static_cast<std::size_t>(GuiNodeKind::Node) + 1;

// The face a family's searches answer with.
template <GuiNodeKind K>
struct GuiNodeKindTraits;

#define TVN_GUI_KIND_TRAITS(Kind, Face, FaceCast, Behaviour)    \
    template <>                                                 \
    struct GuiNodeKindTraits<GuiNodeKind::Kind> {               \
        using Type = Face;                                      \
        static constexpr bool kHasBehaviour = (Behaviour) != 0; \
    };
TVN_GUI_NODE_KINDS(TVN_GUI_KIND_TRAITS)
#undef TVN_GUI_KIND_TRAITS

template <GuiNodeKind K>
using GuiNodeKindType = typename GuiNodeKindTraits<K>::Type;

// The behaviour families numbered 0 … 20 in family order: the index of the
// manager's scratch node list a family's registrations reuse.
constexpr std::size_t behaviourSlot(GuiNodeKind kind)
{
    constexpr bool kHas[] = {
#define TVN_GUI_KIND_HAS(Kind, Face, FaceCast, Behaviour) (Behaviour) != 0,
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

// The scratch list after the behaviour families': the one the node's
// collect-and-play operations reuse.
inline constexpr std::size_t kPlayOnTaggedScratchSlot = 21;

// The kind numbers (GuiNode::getKind).
inline constexpr std::int32_t kKindNumberNode = 2;
inline constexpr std::int32_t kKindNumberCollision = 3;
inline constexpr std::int32_t kKindNumberImage = 4;
inline constexpr std::int32_t kKindNumberNineGrid = 5;
inline constexpr std::int32_t kKindNumberNumerical = 6;
inline constexpr std::int32_t kKindNumberText = 7;
inline constexpr std::int32_t kKindNumberPadImage = 8;
inline constexpr std::int32_t kKindNumberMovie = 9;
inline constexpr std::int32_t kKindNumberWidget = 10;
inline constexpr std::int32_t kKindNumberButton = 11;
inline constexpr std::int32_t kKindNumberComponent = 12;
inline constexpr std::int32_t kKindNumberGauge = 13;
inline constexpr std::int32_t kKindNumberIcon = 14;
inline constexpr std::int32_t kKindNumberList = 15;
inline constexpr std::int32_t kKindNumberLog = 15;
inline constexpr std::int32_t kKindNumberListItem = 16;
inline constexpr std::int32_t kKindNumberScrollbar = 17;
inline constexpr std::int32_t kKindNumberWindow = 18;
inline constexpr std::int32_t kKindNumberSliderBar = 19;
inline constexpr std::int32_t kKindNumberMagneticSlider = 20;
inline constexpr std::int32_t kKindNumberButtonSet = 21;
inline constexpr std::int32_t kKindNumberAttachmentList = 22;
inline constexpr std::int32_t kKindNumberScrollview = 23;
inline constexpr std::int32_t kKindNumberListScrollView = 24;
inline constexpr std::int32_t kKindNumberTab = 25;
inline constexpr std::int32_t kKindNumberAutoScrollList = 26;
inline constexpr std::int32_t kKindNumberInputText = 27;
inline constexpr std::int32_t kKindNumberScrollText = 29;
inline constexpr std::int32_t kKindNumberKeySignal = 30;
inline constexpr std::int32_t kKindNumberGlow = 31;
inline constexpr std::int32_t kKindNumberBlur = 32;
inline constexpr std::int32_t kKindNumberNoise = 33;
inline constexpr std::int32_t kKindNumberDialog = 34;
inline constexpr std::int32_t kKindNumberHPGauge = 35;
inline constexpr std::int32_t kKindNumberButtonGauge = 36;

} // namespace tvn::gui
