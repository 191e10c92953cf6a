// Listener lists: held once, called in registration order over the list as
// it was when the walk began, however the calls change it; both for short
// lists (copied on the stack) and long ones.
#include "../../../tvngui/src/base/GuiListenerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Listener {
    int id = 0;
    std::vector<int>* calls = nullptr;
};

TEST(GuiListenerList, WalkCoversTheListAsItWasWhenItBegan)
{
    for (const int size : {3, 12}) {
        std::vector<int> calls;
        std::vector<std::unique_ptr<Listener>> listeners;
        tvn::gui::GuiListenerList<Listener> list;
        for (int i = 0; i < size; ++i) {
            listeners.push_back(std::make_unique<Listener>(Listener{i, &calls}));
            list.add(listeners.back().get());
            list.add(listeners.back().get());
        }
        ASSERT_EQ(list.get().size(), static_cast<std::size_t>(size)) << "each held once";
        Listener late{99, &calls};
        list.forEach([&](Listener& listener) {
            listener.calls->push_back(listener.id);
            if (listener.id == 0) {
                // The first call empties the list and adds another.
                for (const auto& each : listeners) {
                    list.remove(each.get());
                }
                list.add(&late);
            }
        });
        std::vector<int> expected;
        for (int i = 0; i < size; ++i) {
            expected.push_back(i);
        }
        EXPECT_EQ(calls, expected) << size;
        ASSERT_EQ(list.get().size(), 1u) << size;
        EXPECT_EQ(list.get().front(), &late) << size;
    }
}

} // namespace
