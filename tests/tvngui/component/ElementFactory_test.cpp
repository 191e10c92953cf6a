// The element factory: its table of 83 type names, nodes made by element
// name under "Children", the nesting limit, and references to components of
// the same widget node and of general component files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "ComponentSceneSupport.h"
#include "CapturingSink.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/component/GeneralComponentManager.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/WidgetNode.h"

namespace {

using dravel::test::CapturingSink;
using tvn::gui::ComponentNodeFactory;
using tvn::gui::GuiNode;
using tvn::gui::GuiWidget;

using NodePtr = std::unique_ptr<GuiNode>;

// Starts with a colon because the refusal tests put the name of the logging function in front. The
// same text is also the tail of the two constants below, so counting lines with this needle counts
// those as well.
constexpr const char* kNotFound = ": コンポーネントが見つかりませんでした。";
constexpr const char* kFileNotFound = "findRefComponentNodeFromFile: コンポーネントが見つかりませんでした。";
constexpr const char* kWidgetNotFound = "findRefComponentNodeFromWidget: コンポーネントが見つかりませんでした。";

// Counts log lines, not occurrences: a line that holds the needle twice still adds one. The match
// is a plain substring search, so a short needle such as "未対応" also catches longer lines that
// contain it.
std::size_t countLines(const CapturingSink& log, const std::string& needle)
{
    const std::vector<std::string> texts = log.texts();
    return static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(needle) != t.npos; }));
}

// A component file under "/gui/components/": a root of `type` named `name`,
// with `children` under its Children.
std::string componentFile(const std::string& type, const std::string& name, const std::string& children = "")
{
    // The root element is a ComponentNode whatever `type` is, since the real type is carried by
    // xsi:type. `name` goes into both Name and FilePath and need not equal the name the file is
    // stored under: one test stores "frame_root" as frame.gut and finds it as "frame".
    return R"(<ComponentNode xmlns:xsi="x" xsi:type=")" + type + R"("><Name>)" + name + "</Name><Children>" + children +
           "</Children><FilePath>" + name + "</FilePath></ComponentNode>";
}

std::string fileReference(const std::string& type, const std::string& name, const std::string& path)
{
    // The path must sit inside Reference; a FilePath directly under the element is not taken as
    // the target, as FileReferenceTypes shows. `path` may carry an extension or not.
    return "<" + type + "><Name>" + name + "</Name><Children/><Reference><FilePath>" + path +
           "</FilePath></Reference></" + type + ">";
}

std::string widgetReference(const std::string& type, const std::string& name, const std::string& label)
{
    // Here too the nesting decides the meaning: a Label inside Reference names the component to
    // copy, while registerComponent writes one directly under the element as that component's own
    // label.
    return "<" + type + "><Name>" + name + "</Name><Children/><Reference><Label>" + label + "</Label></Reference></" +
           type + ">";
}

// A manager whose root "/gui" is served from memory, two widgets of it and
// a widget node of the first, to refer from.
struct FactoryScene : dravel::test::ComponentScene {
    // Shares the scene's manager with the first widget, so references made for either widget are
    // counted by the same general component manager.
    dravel::test::WidgetRef other{new GuiWidget(orlet::OlQID("w2"), "w2")};
    // Declared last so that it is destroyed first, while both widgets and the manager it depends
    // on are still alive. Keep new members that a widget node needs above it.
    std::unique_ptr<tvn::gui::WidgetNode> root;

    FactoryScene() : ComponentScene("w1")
    {
        // Makes "/gui/components/" the place where component files are looked up, which is why the
        // tests store theirs under that prefix in files.access.files. It has to be set before the
        // first file reference is made.
        manager->setRootPath("/gui", "");
        other->setManager(manager.get());
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
    }

    // The element's own name is its type name.
    NodePtr make(const std::string& bytes, GuiWidget* owner = nullptr, GuiNode* parent = nullptr)
    {
        const tvn::gui::GutElement& element = read(bytes);
        // Owner and parent fall back separately: a caller that passes another owner still gets
        // this scene's widget node as parent. The new node is not appended to that parent here, so
        // the returned pointer is its owner, and a refused element comes back as null.
        return NodePtr(factory().generateElement(element.getName(), element, owner != nullptr ? owner : widget.get(),
                                                 parent != nullptr ? parent : root.get()));
    }

    // A component of the widget node, registered as its Components would be.
    void registerComponent(const std::string& type, const std::string& label)
    {
        // The label doubles as the name, so a test can refer to the component by the same string
        // it registered.
        NodePtr node =
            make("<" + type + "><Name>" + label + "</Name><Children/><Label>" + label + "</Label></" + type + ">");
        tvn::gui::ComponentNode* component = node != nullptr ? node->asComponentNode() : nullptr;
        // A fatal assertion in a helper leaves just the helper. The calling test goes on, with the
        // failure recorded and nothing registered.
        ASSERT_NE(component, nullptr) << type;
        root->registerComponent(component);
        // Gives up ownership once the widget node has the component. Without this the pointer
        // would delete it at the end of the function, and later references would search a
        // component that is gone.
        node.release();
    }
};

std::vector<std::string> childNames(const GuiNode& node)
{
    // Direct children in sibling order, without descending. An element the factory skipped
    // therefore shows up as a missing name, not as a gap.
    std::vector<std::string> names;
    for (const GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        names.push_back(child->getName().c_str());
    }
    return names;
}

TEST(ElementFactory, TableKeysAreTheCrcOfTheirNames)
{
    const auto names = ComponentNodeFactory::getTypeNames();
    ASSERT_EQ(names.size(), 83u);
    std::set<uLong> keys;
    for (std::string_view name : names) {
        // The CRC runs over the characters alone, without a terminating zero. gutKey takes a C
        // string, so the next line first copies the view into a std::string, as a string_view does
        // not promise a terminator.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
        EXPECT_EQ(tvn::gui::gutKey(std::string(name).c_str()), crc) << name;
        keys.insert(crc);
    }
    // A set drops duplicates, so two names with one CRC would leave 82 entries here. Such a pair
    // could not be told apart by key.
    EXPECT_EQ(keys.size(), 83u) << "no two keys equal";

    // The registration order: 24 types, the widget references, the file
    // references (each type-less first), then the nine element types.
    EXPECT_EQ(names[0], "ButtonComponentNode");
    EXPECT_EQ(names[6], "SliderBarComponentNode");
    EXPECT_EQ(names[23], "ButtonGaugeComponentNode");
    // The blocks add up as 24 + 25 + 25 + 9 = 83. Each reference block repeats the 24 types after
    // its type-less entry, so type i sits at 24 + 1 + i and 49 + 1 + i: the slider bar, type 6, is
    // entry 31, and the button, type 0, is entry 50. A new type shifts all these indices.
    EXPECT_EQ(names[24], "ComponentRefNodeOfComponentReferenceWidget");
    EXPECT_EQ(names[31], "SliderBarComponentRefNodeOfComponentReferenceWidget");
    EXPECT_EQ(names[49], "ComponentRefNodeOfComponentReferenceFile");
    EXPECT_EQ(names[50], "ButtonComponentRefNodeOfComponentReferenceFile");
    EXPECT_EQ(names[74], "ComponentNode");
    EXPECT_EQ(names[82], "MovieNode");

    FactoryScene scene;
    CapturingSink log;
    // Built after the sink, so that complaints about duplicate keys made while the table is filled
    // would be heard; the scene and its manager were set up before the sink existed.
    ComponentNodeFactory second(*scene.manager);
    EXPECT_EQ(countLines(log, "ElementGenerator key already exits"), 0u);
}

TEST(ElementFactory, PlainTypesMakeTheirNodes)
{
    using Cast = bool (*)(GuiNode&);
    // The lambdas capture nothing, so they convert to the plain function pointer `Cast`. Each asks
    // for the most specific cast of its type; "ComponentNode" is expected to give the custom
    // component.
    const std::vector<std::pair<std::string, Cast>> cases = {
        {"ComponentNode", [](GuiNode& n) { return n.asCustomComponent() != nullptr; }},
        {"ButtonComponentNode", [](GuiNode& n) { return n.asButtonComponent() != nullptr; }},
        {"GaugeComponentNode", [](GuiNode& n) { return n.asGaugeComponent() != nullptr; }},
        {"HPGaugeComponentNode", [](GuiNode& n) { return n.asHPGaugeComponent() != nullptr; }},
        {"SliderBarComponentNode", [](GuiNode& n) { return n.asSliderBarComponent() != nullptr; }},
        {"ButtonGaugeComponentNode", [](GuiNode& n) { return n.asButtonGaugeComponent() != nullptr; }},
        {"DialogComponentNode", [](GuiNode& n) { return n.asDialogComponent() != nullptr; }},
        {"InputTextComponentNode", [](GuiNode& n) { return n.asInputTextComponent() != nullptr; }},
        {"KeySignalComponentNode", [](GuiNode& n) { return n.asKeySignalComponent() != nullptr; }},
        {"ImageNode", [](GuiNode& n) { return n.asImageNode() != nullptr; }},
        {"PadImageNode", [](GuiNode& n) { return n.asPadImageNode() != nullptr; }},
        {"NineGridNode", [](GuiNode& n) { return n.asNineGridNode() != nullptr; }},
        {"NumericalNode", [](GuiNode& n) { return n.asNumericalNode() != nullptr; }},
        {"TextNode", [](GuiNode& n) { return n.asTextNode() != nullptr; }},
        {"CollisionNode", [](GuiNode& n) { return n.asCollisionNode() != nullptr; }},
        {"WidgetNode", [](GuiNode& n) { return n.asWidgetNode() != nullptr; }},
        {"ListComponentNode", [](GuiNode& n) { return n.asListComponent() != nullptr; }},
        {"ListItemComponentNode", [](GuiNode& n) { return n.asListItemComponent() != nullptr; }},
        {"LogComponentNode", [](GuiNode& n) { return n.asLogComponent() != nullptr; }},
        {"AttachmentListComponentNode", [](GuiNode& n) { return n.asAttachmentListComponent() != nullptr; }},
        {"AutoScrollListComponentNode", [](GuiNode& n) { return n.asAutoScrollListComponent() != nullptr; }},
        {"ScrollTextComponentNode", [](GuiNode& n) { return n.asScrollTextComponent() != nullptr; }},
        {"GlowComponentNode", [](GuiNode& n) { return n.asGlowComponent() != nullptr; }},
        {"BlurComponentNode", [](GuiNode& n) { return n.asBlurComponent() != nullptr; }},
        {"NoiseComponentNode", [](GuiNode& n) { return n.asNoiseComponent() != nullptr; }},
        {"MovieNode", [](GuiNode& n) { return n.asMovieNode() != nullptr; }},
    };
    // One scene serves all the types. Each node lives inside the loop body and is deleted before
    // the next is made, and so before the widget that owns it.
    FactoryScene scene;
    for (const auto& [type, isOfType] : cases) {
        NodePtr node =
            scene.make("<" + type + "><Name>n</Name><Position><X>3</X><Y>4</Y></Position><Children/></" + type + ">");
        ASSERT_NE(node, nullptr) << type;
        EXPECT_TRUE(isOfType(*node)) << type;
        EXPECT_EQ(node->getPosition(), (GuiNode::Pair{3, 4})) << type << ": its layout is read";
        EXPECT_EQ(node->getOwner(), scene.widget.get()) << type;
    }
}

TEST(ElementFactory, UnsupportedTypeSkipped)
{
    FactoryScene scene;
    CapturingSink log;
    // "imageNode" differs from a known type by the case of one letter, which shows that element
    // names are matched exactly.
    NodePtr parent = scene.make(R"(<ComponentNode><Name>p</Name><Children>
<ImageNode><Name>first</Name></ImageNode><imageNode><Name>odd</Name></imageNode>
<TextNode><Name>last</Name></TextNode></Children></ComponentNode>)");
    ASSERT_NE(parent, nullptr);
    // The refused element does not stop the loop over the children: the one after it is still made
    // and linked behind the first.
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"first", "last"}));
    EXPECT_NE(parent->getFirstChild()->asImageNode(), nullptr);
    EXPECT_NE(parent->getLastChild()->asTextNode(), nullptr);
    EXPECT_EQ(parent->getLastChild()->getParent(), parent.get());
    EXPECT_EQ(countLines(log, "GenerateElement::未対応 imageNode"), 1u);
    // The shorter needle is contained in the line counted above, so one match here means that no
    // second element was reported as unsupported.
    EXPECT_EQ(countLines(log, "未対応"), 1u);
}

// `levels` components, each the only child of the one before, the last
// holding `innermost` (when given) as its child; binary, since the XML
// reader refuses such depth itself.
dravel::test::GutbNode componentChain(int levels, std::optional<dravel::test::GutbNode> innermost = std::nullopt)
{
    dravel::test::GutbNode node{"ComponentNode", {}, 0, 0, false, 0, {}, {dravel::test::gutbText("Name", "n")}};
    if (innermost) {
        // `innermost` is extra to `levels`: a chain of 50 with an innermost node is 51 elements
        // deep.
        node.children.push_back(dravel::test::gutbParent("Children", {std::move(*innermost)}));
    }
    // Works from the inside out and starts at 1 because the innermost component already exists.
    // For levels = 3 it wraps twice.
    for (int level = 1; level < levels; ++level) {
        dravel::test::GutbNode outer{"ComponentNode", {}, 0, 0, false, 0, {}, {dravel::test::gutbText("Name", "n")}};
        outer.children.push_back(dravel::test::gutbParent("Children", {std::move(node)}));
        node = std::move(outer);
    }
    return node;
}

// Levels down the first children, counting `top`.
int levelsOf(const GuiNode* top)
{
    // Follows first children only, which is the full depth for the single-child chains used here.
    // A null `top` gives 0, so a failed load shows as a wrong count instead of a crash.
    int levels = 0;
    for (const GuiNode* n = top; n != nullptr; n = n->getFirstChild()) {
        ++levels;
    }
    return levels;
}

TEST(ElementFactory, NestingDeeperThanTheLimitIsRefused)
{
    FactoryScene scene;
    // 300 levels are 44 more than the limit of 256, so the cut has to come from the factory and
    // not from the end of the data.
    const std::string bytes = dravel::test::GutbWriter().build(componentChain(300));
    CapturingSink log;
    NodePtr top = scene.make(bytes);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(levelsOf(top.get()), ComponentNodeFactory::kMaxElementDepth);
    // One line although 44 levels are missing: once the 257th element is refused, nothing below it
    // is visited. The text holds the number itself, so a change of kMaxElementDepth must be
    // followed here and in the two tests below.
    EXPECT_EQ(countLines(log, "[tvngui] GenerateElement: elements nested deeper than 256 are refused"), 1u);

    // The count went back to zero: a second load is cut at the same level.
    NodePtr again = scene.make(bytes);
    EXPECT_EQ(levelsOf(again.get()), ComponentNodeFactory::kMaxElementDepth);
}

TEST(ElementFactory, FileReferenceChainsCountTowardsTheLimit)
{
    // f0 refers to f1, f1 to f2 and so on: each file adds two levels, its
    // reference and its root, so f127's reference is the 257th level.
    FactoryScene scene;
    // 200 files are more than the limit lets through. The last one refers to an f200 that does not
    // exist, but the load is cut long before it is asked for.
    for (int i = 0; i < 200; ++i) {
        const std::string next = "f" + std::to_string(i + 1);
        scene.files.access.files["/gui/components/f" + std::to_string(i) + ".gut"] =
            componentFile("ComponentNode", "f" + std::to_string(i),
                          fileReference("ComponentRefNodeOfComponentReferenceFile", next, next));
    }
    CapturingSink log;
    NodePtr top = scene.make(fileReference("ComponentRefNodeOfComponentReferenceFile", "f0", "f0"));
    ASSERT_NE(top, nullptr);
    int levels = 0;
    for (const GuiNode* n = top.get(); n != nullptr; n = n->getFirstChild()) {
        ++levels;
    }
    // Two levels are counted per file, but one node remains, because the copy of a file's root
    // takes the place of the reference. f0 to f127 thus leave 256 / 2 = 128 nodes.
    EXPECT_EQ(levels, 128);
    EXPECT_EQ(countLines(log, "nested deeper than 256"), 1u);
    EXPECT_EQ(scene.manager->getGeneralComponentManager()->getUseCount("f127"), 1);
    // The refusal comes before the file is requested, so f128 gains no use, while f127, the last
    // file within the limit, has its one.
    EXPECT_EQ(scene.manager->getGeneralComponentManager()->getUseCount("f128"), 0);
}

TEST(ElementFactory, CopiesOfALoadedFileCannotStackPastTheLimit)
{
    // A file loaded once is copied wherever it is referred to; the copy's
    // levels count where it lands, not where the file was first loaded.
    FactoryScene scene;
    // 200 levels are within the limit on their own, so the file itself loads; just the place where
    // its copy lands can take it past 256.
    dravel::test::GutbNode tall = componentChain(200);
    // Before the Children: the 1-byte child offsets of the root reach no further.
    tall.children.insert(tall.children.begin() + 1, dravel::test::gutbText("FilePath", "tall"));
    scene.files.access.files["/gui/components/tall.gutb"] = dravel::test::GutbWriter().build(tall);
    // Puts a reference to "tall" under `levels` plain components. The copy's root replaces the
    // reference element, so the result is `levels` + 200 deep.
    const auto referenceBelow = [](int levels) {
        dravel::test::GutbNode reference{"ComponentRefNodeOfComponentReferenceFile", {}, 0, 0, false, 0, {}, {}};
        reference.children.push_back(dravel::test::gutbText("Name", "ref"));
        reference.children.push_back(
            dravel::test::gutbParent("Reference", {dravel::test::gutbText("FilePath", "tall")}));
        return dravel::test::GutbWriter().build(componentChain(levels, std::move(reference)));
    };

    CapturingSink log;
    // Under the widget node: 1 + 50 + 200 levels.
    NodePtr fits = scene.make(referenceBelow(50));
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(levelsOf(fits.get()), 250);
    EXPECT_EQ(countLines(log, "nested deeper than 256"), 0u);
    // 1 + 60 + 200: the file is not loaded again, its copy is refused.
    NodePtr cut = scene.make(referenceBelow(60));
    ASSERT_NE(cut, nullptr);
    // The refused copy is left out and the 60 components above it stay, so the caller gets a
    // shortened tree and not null.
    EXPECT_EQ(levelsOf(cut.get()), 60);
    // The sink is shared by both loads. The count was 0 after the first, so this one line belongs
    // to the second.
    EXPECT_EQ(countLines(log, "nested deeper than 256"), 1u);
}

TEST(ElementFactory, FileReferenceSharedAndOwned)
{
    FactoryScene scene;
    scene.files.access.files["/gui/components/frame.gut"] =
        componentFile("ComponentNode", "frame_root", "<ImageNode><Name>back</Name></ImageNode>");

    NodePtr first = scene.make(fileReference("ComponentRefNodeOfComponentReferenceFile", "frame", "frame"));
    ASSERT_NE(first, nullptr);
    // Gone from the files, it can only be found loaded.
    scene.files.access.files.erase("/gui/components/frame.gut");
    // Owner and parent differ on purpose: the parent is still the first widget's node, so the
    // owner checks below show that the copy follows the owner argument.
    NodePtr second =
        scene.make(fileReference("ComponentRefNodeOfComponentReferenceFile", "frame2", "frame.gut"), scene.other.get());
    ASSERT_NE(second, nullptr) << "\"frame.gut\" is the file \"frame\" loaded";

    const tvn::gui::GeneralComponentManager& files = *scene.manager->getGeneralComponentManager();
    EXPECT_EQ(files.getUseCount("frame"), 2);
    // The users are listed in the order in which they first referred to the file.
    EXPECT_EQ(files.getUsers("frame"), (std::vector<GuiWidget*>{scene.widget.get(), scene.other.get()}));
    EXPECT_EQ(files.getUseCount("frame.gut"), 0) << "one entry";

    // Each copy takes the referring element's own name, keeps the file's
    // children and belongs, with every node, to the widget that refers.
    for (const auto& [copy, owner, name] : {std::tuple{first.get(), scene.widget.get(), "frame"},
                                            std::tuple{second.get(), scene.other.get(), "frame2"}}) {
        EXPECT_STREQ(copy->getName().c_str(), name);
        EXPECT_NE(copy->asCustomComponent(), nullptr);
        EXPECT_EQ(childNames(*copy), std::vector<std::string>{"back"});
        EXPECT_EQ(copy->getOwner(), owner);
        EXPECT_EQ(copy->getFirstChild()->getOwner(), owner);
        EXPECT_NE(copy->getFirstChild()->asImageNode(), nullptr);
    }
}

TEST(ElementFactory, FileReferenceTypes)
{
    FactoryScene scene;
    scene.files.access.files["/gui/components/button.gut"] = componentFile("ButtonComponentNode", "ok");
    scene.files.access.files["/gui/components/plain.gut"] = componentFile("ComponentNode", "plain");

    // The type-less reference copies any component into a custom one.
    CapturingSink log;
    // The copy takes its type from the reference and not from the file, so the button cast fails
    // on it. The typed reference below keeps the button.
    NodePtr copy = scene.make(fileReference("ComponentRefNodeOfComponentReferenceFile", "ref", "button"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->asCustomComponent(), nullptr);
    EXPECT_EQ(copy->asButtonComponent(), nullptr);
    // The file is stored as button.gut yet asked for as "button.xml": the extension of the request
    // does not take part in the lookup.
    NodePtr button = scene.make(fileReference("ButtonComponentRefNodeOfComponentReferenceFile", "b", "button.xml"));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->asButtonComponent(), nullptr);
    EXPECT_TRUE(log.texts().empty());

    // The first two find the file but not the wanted type, and the line names the create function.
    // The last two do not get as far as a file: one names a missing path, the other has its path
    // outside Reference, although "plain" exists.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {fileReference("ButtonComponentRefNodeOfComponentReferenceFile", "r", "plain"),
         std::string("CreateButtonComponentNodeReferenceFile") + kNotFound},
        {fileReference("SliderBarComponentRefNodeOfComponentReferenceFile", "r", "plain"),
         std::string("CreateSliderComponentNodeReferenceFile") + kNotFound},
        {fileReference("ButtonComponentRefNodeOfComponentReferenceFile", "r", "missing"), kFileNotFound},
        {"<ComponentRefNodeOfComponentReferenceFile><Name>r</Name><Children/><FilePath>plain</FilePath>"
         "</ComponentRefNodeOfComponentReferenceFile>",
         kFileNotFound},
    };
    for (const auto& [xml, line] : refused) {
        // Without this the lines of earlier cases would add to the count, as the two find failures
        // log the same text.
        log.clear();
        EXPECT_EQ(scene.make(xml), nullptr) << xml;
        EXPECT_EQ(countLines(log, line), 1u) << xml;
    }
}

TEST(ElementFactory, FileCyclesEndWithTheFindLine)
{
    // Refers back with the extension while the outer request says "loop", so the cycle is noticed
    // only if both spellings lead to one entry.
    const std::string loopChild = fileReference("ComponentRefNodeOfComponentReferenceFile", "again", "loop.gut");
    const std::string toB = fileReference("ComponentRefNodeOfComponentReferenceFile", "to_b", "b");
    const std::string toA = fileReference("ComponentRefNodeOfComponentReferenceFile", "to_a", "a");
    struct Case {
        std::string file;
        // The names of the copy's first child chain, top down.
        std::vector<std::string> chain;
        std::string refusedFile;
    };
    const std::vector<Case> cases = {
        {"loop", {"top"}, "loop"},
        {"a", {"top", "to_b"}, "a"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that files already loaded and uses already counted do
        // not carry over.
        FactoryScene scene;
        scene.files.access.files["/gui/components/loop.gut"] = componentFile("ComponentNode", "loop", loopChild);
        scene.files.access.files["/gui/components/a.gut"] = componentFile("ComponentNode", "a", toB);
        scene.files.access.files["/gui/components/b.gut"] = componentFile("ComponentNode", "b", toA);
        CapturingSink log;
        NodePtr top = scene.make(fileReference("ComponentRefNodeOfComponentReferenceFile", "top", c.file));
        ASSERT_NE(top, nullptr) << c.file;
        std::vector<std::string> chain;
        for (const GuiNode* n = top.get(); n != nullptr; n = n->getFirstChild()) {
            chain.emplace_back(n->getName().c_str());
        }
        EXPECT_EQ(chain, c.chain) << c.file;
        EXPECT_EQ(countLines(log, kFileNotFound), 1u) << c.file;
        EXPECT_EQ(countLines(log, "[tvngui] component file " + c.refusedFile + " refers to itself while it loads"), 1u)
            << c.file;
        EXPECT_EQ(scene.manager->getGeneralComponentManager()->getUseCount(c.refusedFile), 1)
            << "the refused request took no use";
    }
}

TEST(ElementFactory, WidgetReferenceFindsEarlierComponents)
{
    const std::string longLabel = "a_label_longer_than_fifteen";
    for (const bool hash : {false, true}) {
        FactoryScene scene;
        // Set before the first registration, so that the stored label and the one looked up later
        // are treated in the same way. The 27-character label makes the setting matter.
        scene.manager->setHashLongNames(hash);
        scene.registerComponent("ComponentNode", longLabel);
        scene.registerComponent("ButtonComponentNode", "button");
        CapturingSink log;

        NodePtr copy = scene.make(widgetReference("ComponentRefNodeOfComponentReferenceWidget", "c", longLabel));
        ASSERT_NE(copy, nullptr) << hash;
        EXPECT_NE(copy->asCustomComponent(), nullptr);
        EXPECT_STREQ(copy->getName().c_str(), "c");
        EXPECT_EQ(copy->getOwner(), scene.widget.get());
        NodePtr button = scene.make(widgetReference("ButtonComponentRefNodeOfComponentReferenceWidget", "b", "button"));
        ASSERT_NE(button, nullptr) << hash;
        EXPECT_NE(button->asButtonComponent(), nullptr);
        // This needle is also part of both find lines, so zero rules out a failed search as well
        // as a wrong type.
        EXPECT_EQ(countLines(log, kNotFound), 0u) << "(a cut label only warns that it is cut)";

        // Only what is registered so far is found.
        const std::string later = widgetReference("ComponentRefNodeOfComponentReferenceWidget", "l", "later");
        EXPECT_EQ(scene.make(later), nullptr);
        EXPECT_EQ(countLines(log, kWidgetNotFound), 1u);
        scene.registerComponent("ComponentNode", "later");
        // The same XML that was refused above now succeeds, so the earlier failure was not
        // remembered.
        EXPECT_NE(scene.make(later), nullptr);
    }
}

TEST(ElementFactory, WidgetReferenceRefusals)
{
    FactoryScene scene;
    scene.registerComponent("ComponentNode", "plain");
    scene.registerComponent("ButtonComponentNode", "button");
    // Stands in as a parent that is no widget node and has none above it. "plain" is registered
    // with the scene's widget node and the owner stays the same, so the refusal shows that the
    // search starts from the parent.
    tvn::gui::ComponentNode notAWidgetNode(scene.widget.get(), nullptr);

    struct Case {
        std::string xml;
        // Null means the scene's own widget node, which make() fills in.
        GuiNode* parent;
        std::string line;
    };
    // The type-less widget reference refuses a button, unlike the type-less file reference, which
    // copies one into a custom component.
    const std::vector<Case> cases = {
        {widgetReference("ButtonComponentRefNodeOfComponentReferenceWidget", "r", "plain"), nullptr,
         std::string("CreateButtonComponentNodeReferenceWidget") + kNotFound},
        {widgetReference("ComponentRefNodeOfComponentReferenceWidget", "r", "button"), nullptr,
         std::string("CreateCustomComponentNodeReferenceWidget") + kNotFound},
        {widgetReference("SliderBarComponentRefNodeOfComponentReferenceWidget", "r", "plain"), nullptr,
         std::string("CreateSliderComponentNodeReferenceWidget") + kNotFound},
        {widgetReference("ComponentRefNodeOfComponentReferenceWidget", "r", ""), nullptr, kWidgetNotFound},
        {widgetReference("ComponentRefNodeOfComponentReferenceWidget", "r", "plain"), &notAWidgetNode, kWidgetNotFound},
        {"<ComponentRefNodeOfComponentReferenceWidget><Name>r</Name><Children/><Label>plain</Label>"
         "</ComponentRefNodeOfComponentReferenceWidget>",
         nullptr, kWidgetNotFound},
    };
    for (const Case& c : cases) {
        // A new sink per case keeps the counts apart, since several cases expect the same line.
        CapturingSink log;
        EXPECT_EQ(scene.make(c.xml, nullptr, c.parent), nullptr) << c.xml;
        EXPECT_EQ(countLines(log, c.line), 1u) << c.xml;
    }
}

} // namespace
