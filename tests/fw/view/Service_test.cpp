// The view service: loading a definition, view changes by name, the request
// list, reloading by names, and the GUI manager's menus.
#include "dravel/fw/view/Service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "ViewFixture.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::view {
namespace {

using test::viewfixture::Fixture;
using Names = std::vector<std::string>;

// These tests drive a Service through its public calls and check the stack of views, the log
// lines, the leave and enter calls and the queued requests that result. A successful load, or a
// prepare followed by an install, leaves the root as the only view on the stack, and named changes
// then move from there. Leave and enter run during the change itself, while the offers wait in a
// queue until the System's update, so currentView can be ahead of activeView. Reload and removal
// also have to clear the System's pointers to components of the old views.
TEST(ViewService, LoadMakesRootCurrentAndPreparesManager)
{
    Fixture f("");
    // Both flags are switched off first, so finding them on afterwards proves that load set them.
    f.manager.setHostEnabled(false);
    f.manager.setFocusCursorFlag(false);
    const std::string text = test::viewfixture::tree();
    ASSERT_TRUE(f.service->load(text.data(), text.size(), "some/path.xml"));
    EXPECT_EQ(f.service->sourcePath(), "some/path.xml");
    EXPECT_EQ(f.service->currentView()->getName(), "tvnview");
    EXPECT_EQ(f.service->rootView(), f.service->currentView());
    EXPECT_EQ(f.service->activeView(), f.service->currentView());
    EXPECT_EQ(f.stackNames(), Names{"tvnview"});
    EXPECT_TRUE(f.manager.isHostEnabled());
    EXPECT_TRUE(f.manager.getFocusCursorFlag());
    EXPECT_EQ(f.service->options(), 0x13);
}

// Two kinds of bad input: well-formed views that lack the root name, and text that cannot be read
// at all. Both make load return false, and both still replace the source path.
TEST(ViewService, LoadFailures)
{
    Fixture f("");
    test::CapturingSink sink;
    // The second argument names the root "top", so the lookup of "tvnview" fails although the
    // views themselves can be read. One log line is expected, and no half-made stack: the current
    // view stays null.
    const std::string rootless = test::viewfixture::tree("a1", "top");
    EXPECT_FALSE(f.service->load(rootless.data(), rootless.size(), "rootless.xml"));
    EXPECT_EQ(sink.texts(), Names{"[tvnview] ルートの View \"tvnview\" が見つかりませんでした。"});
    // The path is kept for a reload even though the load failed.
    EXPECT_EQ(f.service->sourcePath(), "rootless.xml");
    EXPECT_EQ(f.service->currentView(), nullptr);
    EXPECT_TRUE(f.service->viewStack().empty());

    const std::string junk = "not xml";
    EXPECT_FALSE(f.service->load(junk.data(), junk.size(), "junk"));
    EXPECT_EQ(f.service->sourcePath(), "junk");
    // Nothing to change or pop without a stack.
    EXPECT_FALSE(f.service->changeView("a"));
    EXPECT_FALSE(f.service->popView());
}

// Preparing builds the views but leaves the service and its GUI manager as
// they were (another thread prepares while they are in use); installing
// then does what a load does.
TEST(ViewService, PrepareChangesNothingUntilInstalled)
{
    Fixture f("");
    // Cleared so that both halves show: prepare must leave the flags off, and install must turn
    // them on.
    f.manager.setHostEnabled(false);
    f.manager.setFocusCursorFlag(false);
    const std::string text = test::viewfixture::tree();
    PreparedViews prepared = f.service->prepare(text.data(), text.size(), "some/path.xml");
    EXPECT_TRUE(prepared.isRead());
    // The view can be found in the prepared result but not yet in the service, which goes on
    // answering from its own state until install.
    EXPECT_TRUE(prepared.hasView("tvnview"));
    EXPECT_EQ(f.service->findView("tvnview"), nullptr);
    EXPECT_EQ(f.service->rootView(), nullptr);
    EXPECT_TRUE(f.service->viewStack().empty());
    EXPECT_EQ(f.service->sourcePath(), "");
    EXPECT_FALSE(f.manager.isHostEnabled());
    EXPECT_FALSE(f.manager.getFocusCursorFlag());

    // The prepared views are moved into the service, so the local object is not used again after
    // this line.
    ASSERT_TRUE(f.service->install(std::move(prepared)));
    EXPECT_EQ(f.service->sourcePath(), "some/path.xml");
    EXPECT_EQ(f.service->rootView(), f.service->findView("tvnview"));
    EXPECT_EQ(f.service->currentView(), f.service->rootView());
    EXPECT_EQ(f.stackNames(), Names{"tvnview"});
    EXPECT_TRUE(f.manager.isHostEnabled());
    EXPECT_TRUE(f.manager.getFocusCursorFlag());

    const std::string junk = "not xml";
    // A failed read travels inside the result: isRead is false, install refuses it, and yet the
    // path is taken over, just as in a failed load.
    PreparedViews unreadable = f.service->prepare(junk.data(), junk.size(), "junk");
    EXPECT_FALSE(unreadable.isRead());
    EXPECT_FALSE(f.service->install(std::move(unreadable)));
    EXPECT_EQ(f.service->sourcePath(), "junk");
}

// Push puts one view on top of the stack as it is, while change replaces the whole stack with the
// tree path from the root. So pushing a1 gives tvnview, a1 without its parent a, and changing to
// a1 gives tvnview, a, a1.
TEST(ViewService, ChangePushPopByName)
{
    Fixture f;
    ASSERT_TRUE(f.loaded);
    test::CapturingSink sink;
    EXPECT_TRUE(f.service->pushView("a1"));
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "a1"}));
    EXPECT_TRUE(f.service->changeView("b"));
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "b"}));
    EXPECT_TRUE(f.service->pushView("a1"));
    // A pop returns to the tree path of the view beneath, not the stack
    // minus its top.
    EXPECT_TRUE(f.service->changeView("a1"));
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "a", "a1"}));
    EXPECT_TRUE(f.service->popView());
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "a"}));
    EXPECT_TRUE(f.service->popView());
    // Only the root is left after two pops, so the third has nothing beneath to return to and
    // fails.
    EXPECT_FALSE(f.service->popView());
    EXPECT_FALSE(f.service->changeView("nowhere"));
    EXPECT_FALSE(f.service->pushView("nowhere"));
    // The Execute line comes before the outcome is known, so refused calls log it too, followed by
    // their reason. Seven pushes, changes and pops that were tried by then precede the first
    // refusal text; the order is part of the check.
    EXPECT_EQ(sink.texts(), (Names{
                                "[tvnview] Execute Service::pushView(\"a1\")",
                                "[tvnview] Execute Service::changeView(\"b\")",
                                "[tvnview] Execute Service::pushView(\"a1\")",
                                "[tvnview] Execute Service::changeView(\"a1\")",
                                "[tvnview] Execute Service::popView()",
                                "[tvnview] Execute Service::popView()",
                                "[tvnview] Execute Service::popView()",
                                "[tvnview] 現在ビュー tvnview の上流ビューが無いため遷移できません。",
                                "[tvnview] Execute Service::changeView(\"nowhere\")",
                                "[tvnview] 遷移先のビュー nowhere が見つからないため遷移できません。",
                                "[tvnview] Execute Service::pushView(\"nowhere\")",
                                "[tvnview] 遷移先のビュー nowhere が見つからないため遷移できません。",
                            }));
}

// Only the old and the new top views are told of a change. Going from tvnview to a1 passes through
// a, yet a gets no call, and no System update is needed for the calls to arrive.
TEST(ViewService, LeaveAndEnterAtOnce)
{
    Fixture f;
    ASSERT_TRUE(f.service->changeView("a1"));
    ASSERT_TRUE(f.service->changeView("b"));
    // Pushing the current view again, or changing to it, calls neither.
    ASSERT_TRUE(f.service->pushView("b"));
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "b", "b"}));
    ASSERT_TRUE(f.service->changeView("b"));
    EXPECT_EQ(f.calls, (Names{"leave tvnview for a1", "enter a1 from tvnview", "leave a1 for b", "enter b from a1"}));
    EXPECT_EQ(f.service->currentView()->getName(), "b");
}

// Requests are counted per view stepped through, not per change. From tvnview to a1 there are two,
// and from a1 to b three more (a, tvnview, b), which makes five.
TEST(ViewService, RequestsRunInOrder)
{
    Fixture f;
    // Offers: a, a1; then back to a and tvnview, and on to b.
    ASSERT_TRUE(f.service->changeView("a1"));
    EXPECT_EQ(f.service->pendingRequests(), 2u);
    ASSERT_TRUE(f.service->changeView("b"));
    EXPECT_EQ(f.service->pendingRequests(), 5u);
    // The offers wait for the System's step.
    EXPECT_EQ(f.service->activeView()->getName(), "tvnview");
    // One update works through the whole queue, so the active view catches up with the last change
    // and not just with the next step.
    f.system->update();
    EXPECT_EQ(f.service->pendingRequests(), 0u);
    EXPECT_EQ(f.service->activeView()->getName(), "b");

    // A pop queues the offer of the view returned to.
    ASSERT_TRUE(f.service->pushView("a"));
    ASSERT_TRUE(f.service->popView());
    f.system->update();
    EXPECT_EQ(f.service->activeView()->getName(), "b");
}

// A new stack must share a view with the current one. Here tvnview, a meets a stack holding b
// alone, without the root, so applyViewStack returns false before it queues, calls or replaces
// anything.
TEST(ViewService, NoCommonViewChangesNothing)
{
    Fixture f;
    ASSERT_TRUE(f.service->changeView("a"));
    const std::size_t pending = f.service->pendingRequests();
    // Taken as a copy, so the comparison below would notice a stack altered in place.
    const std::vector<View*> before = f.service->viewStack();
    auto stranger = std::make_shared<Service::ViewStack>(Service::ViewStack{f.service->findView("b")});
    EXPECT_FALSE(f.service->applyViewStack(stranger));
    EXPECT_EQ(f.service->pendingRequests(), pending);
    EXPECT_EQ(f.service->viewStack(), before);
    EXPECT_EQ(f.service->currentView()->getName(), "a");
    EXPECT_EQ(f.calls, (Names{"leave tvnview for a", "enter a from tvnview"}));
}

// The path includes both ends: from the root to a1 it is tvnview, a, a1. A search that starts at b
// cannot reach a1, and it must leave the output empty, without the views it tried.
TEST(ViewService, FindViewPathPreOrder)
{
    Fixture f;
    Service::ViewStack path;
    ASSERT_TRUE(Service::findViewPath(path, f.service->rootView(), f.service->findView("a1")));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1]->getName(), "a");
    Service::ViewStack none;
    EXPECT_FALSE(Service::findViewPath(none, f.service->findView("b"), f.service->findView("a1")));
    EXPECT_TRUE(none.empty());
}

// The definition file a reload reads again, removed at the end.
struct ReloadFile {
    ReloadFile() = default;
    // Copying is forbidden because the destructor deletes the file: a copy going out of scope
    // would remove it while the original still needs it.
    ReloadFile(const ReloadFile&) = delete;
    ReloadFile& operator=(const ReloadFile&) = delete;
    ~ReloadFile() { std::remove(path.c_str()); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // reload right after sees the full text. Opening it truncates, so a second write replaces the
    // first.
    void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    const std::string path = ::testing::TempDir() + "view_service_reload.xml";
};

TEST(ViewService, ReloadKeepsTheStackByNames)
{
    // Declared before the fixture, so it is destroyed after it and the file exists for as long as
    // the service does.
    ReloadFile file;
    const std::string text = test::viewfixture::tree();
    file.write(text);
    Fixture f("");
    ASSERT_TRUE(f.service->load(text.data(), text.size(), file.path));
    ASSERT_TRUE(f.service->changeView("a1"));
    const View* old = f.service->currentView();
    f.service->reload();
    EXPECT_EQ(f.stackNames(), (Names{"tvnview", "a", "a1"}));
    // The name is the same but the object is not: pointers to views do not survive a reload. The
    // old one is only compared here, never read through.
    EXPECT_NE(f.service->currentView(), old);
    // Only the requests of the restoring change remain.
    EXPECT_EQ(f.service->pendingRequests(), 2u);

    // The new text has no view named a1, so the remembered name cannot be found and the stack
    // falls back to the root.
    file.write(test::viewfixture::tree("a2"));
    test::CapturingSink sink;
    f.service->reload();
    EXPECT_EQ(sink.texts(), (Names{"[tvnview] ビュー \"a1\" が見つかりません。",
                                   "[tvnview] 選択中のビューを復元できませんでした。"}));
    EXPECT_EQ(f.stackNames(), Names{"tvnview"});
}

// The System keeps plain pointers to the hovered component and the cursor target. Reload replaces
// the components, so both must be null by the time it returns.
TEST(ViewService, ReloadDropsHovered)
{
    ReloadFile file;
    const std::string text = test::viewfixture::tree();
    file.write(text);
    Fixture f("");
    ASSERT_TRUE(f.service->load(text.data(), text.size(), file.path));
    // The hover bit is added to the options already set, so the others keep their values.
    f.service->setOptions(f.service->options() | Service::kOptionHover);
    ASSERT_EQ(f.service->currentView()->components().size(), 1u);
    Component* item = f.service->currentView()->components()[0].get();
    f.system->setCursorTarget(f.service.get(), item, false);
    f.system->hoverCursorTarget();
    ASSERT_EQ(f.system->hovered(), item);

    f.service->reload();
    EXPECT_EQ(f.system->hovered(), nullptr);
    EXPECT_EQ(f.system->cursorTarget(), nullptr);
    // The released component is not asked again (a freed read otherwise).
    f.system->unhoverCursorTarget();
    f.system->updateCursor();
}

// Removal is asked for by manager, not by Service, and resets the cursor state along with both
// component pointers.
TEST(ViewService, RemoveServiceDropsItsHoveredAndTarget)
{
    Fixture f;
    f.service->setOptions(f.service->options() | Service::kOptionHover);
    Component* item = f.service->currentView()->components()[0].get();
    f.system->setCursorTarget(f.service.get(), item, false);
    f.system->hoverCursorTarget();
    System::removeService(&f.manager);
    EXPECT_TRUE(f.system->services().empty());
    EXPECT_EQ(f.system->hovered(), nullptr);
    EXPECT_EQ(f.system->cursorTarget(), nullptr);
    EXPECT_EQ(f.system->cursorState(), 0);
    // The fixture's own reference outlasts the removal. Once it is given up, the unhover below
    // must not reach for the component.
    f.service.reset();
    f.system->unhoverCursorTarget();
}

// Loading main twice leaves one entry, and the list keeps the order of first loading: main, other.
TEST(ViewService, MenusAreKeptOnceAndOfferedToViews)
{
    Fixture f;
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> main(new tvn::gui::GuiMenu(orlet::OlQID("main")));
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> other(new tvn::gui::GuiMenu(orlet::OlQID("other")));
    f.service->onMenuLoaded(main.get());
    f.service->onMenuLoaded(other.get());
    f.service->onMenuLoaded(main.get());
    EXPECT_EQ(f.service->menus(), (std::vector<tvn::gui::GuiMenu*>{main.get(), other.get()}));
    // The root view's frame "main" took the menu of its name.
    const Frame* frame = f.service->rootView()->findFrame("main");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->boundMenu(), main.get());

    // Unloading has to undo both effects, the list entry and the frame's binding, while the other
    // menu stays listed.
    f.service->onMenuUnloaded(main.get());
    EXPECT_EQ(frame->boundMenu(), nullptr);
    EXPECT_EQ(f.service->menus(), std::vector<tvn::gui::GuiMenu*>{other.get()});
}

// A null manager yields no Service and no empty entry either: the count below is still the
// fixture's one.
TEST(ViewService, CreateServiceNeedsAManager)
{
    Fixture f("");
    EXPECT_EQ(f.system->createService("none", nullptr), nullptr);
    // The manager watches the Service weakly: the System's ownership backs it.
    std::weak_ptr<tvn::gui::IGuiMonitor> watched = f.service;
    EXPECT_EQ(f.system->services().size(), 1u);
    EXPECT_FALSE(watched.expired());
}

} // namespace
} // namespace dravel::fw::view
