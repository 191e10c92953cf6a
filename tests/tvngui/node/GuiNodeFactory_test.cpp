/*
 * Checks how slot numbers lead to node creators, what ownership a created node comes with, and how
 * the shared factory instance is made and released. A table of slots is run through create, and
 * each node is held by a unique_ptr while its kind, owner and parent are compared. The allocator's
 * block count, taken before and after a step, shows whether memory was taken or given back. The
 * factory instance is global state shared by the tests: the first makes sure it exists, the last
 * releases it before starting, and the middle one uses a factory of its own.
 */
#include "../../../tvngui/src/node/GuiNodeFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/GuiWidget.h"

namespace {

using tvn::gui::GuiNode;
using tvn::gui::GuiNodeFactory;
using Slot = GuiNodeFactory::Slot;

// Every node slot, in order, with the kind it makes.
struct SlotCase {
    Slot slot;
    // The expected numeric value of the slot. It is checked apart from the name because a slot can
    // also be addressed by a cast number, so moving an entry in the enumeration would redirect
    // such callers.
    std::int32_t number;
    std::int32_t kind;
};
// Covers slots 3 to 37 without a gap. Slots 16 and 17 expect the same kind number, so this table
// cannot tell them apart; the checks after the loop do.
constexpr SlotCase kSlots[] = {
    {Slot::Node, 3, tvn::gui::kKindNumberNode},
    {Slot::CollisionNode, 4, tvn::gui::kKindNumberCollision},
    {Slot::ImageNode, 5, tvn::gui::kKindNumberImage},
    {Slot::PadImageNode, 6, tvn::gui::kKindNumberPadImage},
    {Slot::NineGridNode, 7, tvn::gui::kKindNumberNineGrid},
    {Slot::NumericalNode, 8, tvn::gui::kKindNumberNumerical},
    {Slot::TextNode, 9, tvn::gui::kKindNumberText},
    {Slot::WidgetNode, 10, tvn::gui::kKindNumberWidget},
    {Slot::MovieNode, 11, tvn::gui::kKindNumberMovie},
    {Slot::AttachmentListComponentNode, 12, tvn::gui::kKindNumberAttachmentList},
    {Slot::AutoScrollListComponentNode, 13, tvn::gui::kKindNumberAutoScrollList},
    {Slot::ButtonComponentNode, 14, tvn::gui::kKindNumberButton},
    {Slot::ButtonSetComponentNode, 15, tvn::gui::kKindNumberButtonSet},
    {Slot::ComponentNode, 16, tvn::gui::kKindNumberComponent},
    {Slot::CustomComponentNode, 17, tvn::gui::kKindNumberComponent},
    {Slot::GaugeComponentNode, 18, tvn::gui::kKindNumberGauge},
    {Slot::IconComponentNode, 19, tvn::gui::kKindNumberIcon},
    {Slot::InputTextComponentNode, 20, tvn::gui::kKindNumberInputText},
    {Slot::ListComponentNode, 21, tvn::gui::kKindNumberList},
    {Slot::ListItemComponentNode, 22, tvn::gui::kKindNumberListItem},
    {Slot::MagneticSliderComponentNode, 23, tvn::gui::kKindNumberMagneticSlider},
    {Slot::ScrollbarComponentNode, 24, tvn::gui::kKindNumberScrollbar},
    {Slot::ScrollviewComponentNode, 25, tvn::gui::kKindNumberScrollview},
    {Slot::SliderBarComponentNode, 26, tvn::gui::kKindNumberSliderBar},
    {Slot::TabComponentNode, 27, tvn::gui::kKindNumberTab},
    {Slot::WindowComponentNode, 28, tvn::gui::kKindNumberWindow},
    {Slot::LogComponentNode, 29, tvn::gui::kKindNumberLog},
    {Slot::ScrollTextComponentNode, 30, tvn::gui::kKindNumberScrollText},
    {Slot::KeySignalComponentNode, 31, tvn::gui::kKindNumberKeySignal},
    {Slot::GlowComponentNode, 32, tvn::gui::kKindNumberGlow},
    {Slot::BlurComponentNode, 33, tvn::gui::kKindNumberBlur},
    {Slot::NoiseComponentNode, 34, tvn::gui::kKindNumberNoise},
    {Slot::DialogComponentNode, 35, tvn::gui::kKindNumberDialog},
    {Slot::HPGaugeComponentNode, 36, tvn::gui::kKindNumberHPGauge},
    {Slot::ButtonGaugeComponentNode, 37, tvn::gui::kKindNumberButtonGauge},
};

// Each slot makes its kind for the widget and parent it is given, counted
// by the allocator, without linking it into the parent.
TEST(GuiNodeFactory, SlotsInOrderMakeTheirKinds)
{
    // Has no effect when an instance already exists, so the test runs alone or after others.
    GuiNodeFactory::createInstance();
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    ASSERT_NE(factory, nullptr);
    // The widget is declared before the parent node that points to it, so it is destroyed after
    // that node.
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer"));
    GuiNode parent(widget.get(), nullptr);
    for (const SlotCase& c : kSlots) {
        EXPECT_EQ(static_cast<std::int32_t>(c.slot), c.number);
        // Read inside the loop, because the node of the previous pass has been freed by then and
        // the count has dropped again.
        const std::uint32_t blocks = orlet::OlMemoryProvider::getBlockCount();
        // The caller owns the node: create sets its parent pointer but does not add it to the
        // parent's children. If it were linked, this pointer and the parent could both claim it.
        std::unique_ptr<GuiNode> node(factory->create(c.slot, widget.get(), &parent));
        ASSERT_NE(node, nullptr) << "slot " << c.number;
        EXPECT_EQ(node->getKind(), c.kind) << "slot " << c.number;
        // Only a rise is required, since a node may take further blocks for its members.
        EXPECT_GT(orlet::OlMemoryProvider::getBlockCount(), blocks) << "slot " << c.number;
        EXPECT_EQ(node->getOwner(), widget.get()) << "slot " << c.number;
        EXPECT_EQ(node->getParent(), &parent) << "slot " << c.number;
        EXPECT_EQ(parent.getFirstChild(), nullptr) << "slot " << c.number;
    }

    // Slot 16 is the bare component base, slot 17 (the layout's
    // "ComponentNode") the custom component.
    std::unique_ptr<GuiNode> bare(factory->create(Slot::ComponentNode, widget.get(), nullptr));
    // Made without a parent, which the factory accepts. Both report the component kind, so only
    // asCustomComponent tells the two classes apart.
    std::unique_ptr<GuiNode> custom(factory->create(Slot::CustomComponentNode, widget.get(), nullptr));
    EXPECT_NE(bare->asComponentNode(), nullptr);
    EXPECT_EQ(bare->asCustomComponent(), nullptr);
    EXPECT_NE(custom->asCustomComponent(), nullptr);

    // Baseline for the menu and the widget together: each must take at least one block, hence the
    // 2 added below.
    const std::uint32_t blocks = orlet::OlMemoryProvider::getBlockCount();
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> menu(factory->createMenu(orlet::OlQID("menu")));
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> made(factory->createWidget(orlet::OlQID("made"), "made"));
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(menu->getName(), orlet::OlQID("menu"));
    EXPECT_GE(orlet::OlMemoryProvider::getBlockCount(), blocks + 2);
}

// The slots are virtual: a factory that overrides one creator is what
// addressing that slot reaches.
TEST(GuiNodeFactory, SlotAddressingReachesOverrides)
{
    // Replaces the creator of one slot with a plain node carrying a name. Finding that name on the
    // result proves that create went through the virtual method and not straight to a class.
    struct TaggingFactory : GuiNodeFactory {
        GuiNode* createMovieNode(tvn::gui::GuiWidget* widget, GuiNode* parent) override
        {
            GuiNode* node = createNode(widget, parent);
            node->setName(orlet::OlQID("movie"));
            return node;
        }
    };
    TaggingFactory factory;
    // Widget and parent may both be null.
    std::unique_ptr<GuiNode> node(factory.create(Slot::MovieNode, nullptr, nullptr));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), orlet::OlQID("movie"));
    // One past the last slot, 37: an unknown number gives null and creates nothing.
    EXPECT_EQ(factory.create(static_cast<Slot>(38), nullptr, nullptr), nullptr);
}

TEST(GuiNodeFactory, CreateInstanceOnceAndReleaseForgets)
{
    // Starts from a known state, whichever tests ran before; the second release below shows that
    // releasing without an instance does no harm.
    GuiNodeFactory::releaseInstance();
    EXPECT_EQ(GuiNodeFactory::getInstance(), nullptr);
    GuiNodeFactory::releaseInstance();
    GuiNodeFactory::createInstance();
    GuiNodeFactory* first = GuiNodeFactory::getInstance();
    ASSERT_NE(first, nullptr);
    // Taken once the instance exists, so it serves two checks: a second createInstance must leave
    // it unchanged, and the release must bring it below this value.
    const std::uint32_t blocks = orlet::OlMemoryProvider::getBlockCount();
    GuiNodeFactory::createInstance();
    EXPECT_EQ(GuiNodeFactory::getInstance(), first);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocks);
    GuiNodeFactory::releaseInstance();
    EXPECT_EQ(GuiNodeFactory::getInstance(), nullptr);
    EXPECT_LT(orlet::OlMemoryProvider::getBlockCount(), blocks);
}

} // namespace
