/*
 * Connects the frame layer's runtime hooks to the manager singleton, so that frames, rendering and
 * input reach it through an interface. The hooks ask for the singleton at call time and keep no
 * pointer to it, so the instance may come and go between calls. installFlRuntime() has to run
 * before the frame layer can reach this adapter.
 */
#include "dravel/flcore/fl_runtime_host.h"

#include "dravel/flcore/fl_manager.h"
#include "dravel/fw/frame/FlRuntime.h"

namespace dravel::flcore {
namespace {

// Every hook reads the singleton, and leaves the runtime alone while no
// instance exists.
class RootRuntime final : public fw::frame::FlRuntime {
public:
    bool exists() const override { return fl_manager::instance() != nullptr; }
    std::int32_t createInstance(std::int32_t width, std::int32_t height) override
    {
        return fl_manager::createInstance(width, height);
    }
    void onResize(std::int32_t width, std::int32_t height) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onResize(width, height);
    }
    std::int32_t runFrame() override
    {
        // Without an instance the frame result is 0; exists() tells whether a manager stands
        // behind the hooks.
        fl_manager_impl* root = fl_manager::instance();
        return root != nullptr ? root->runFrame() : 0;
    }
    void broadcastRender() override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->broadcastRender();
    }
    // Goes straight to the static function with no null test here, so the case without an instance
    // is left to onDisposeInstance() itself.
    std::int32_t onDisposeInstance() override { return fl_manager::onDisposeInstance(); }

    void onMouseDown(std::int32_t x, std::int32_t y, bool* handled) override
    {
        // With no instance the event is dropped and *handled keeps the value the caller gave it,
        // so the caller must set the flag beforehand. The other input hooks behave the same way.
        if (fl_manager_impl* root = fl_manager::instance()) root->onMouseDown(x, y, handled);
    }
    void onMouseUp(std::int32_t x, std::int32_t y, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onMouseUp(x, y, handled);
    }
    void onMouseMove(std::int32_t x, std::int32_t y, std::int32_t buttons, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onMouseMove(x, y, buttons, handled);
    }
    void onMouseWheel(float delta, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onMouseWheel(delta, handled);
    }
    void onMouseLeave(bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onMouseLeave(handled);
    }
    void onTouchMove(std::int32_t x, std::int32_t y, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onTouchMove(x, y, handled);
    }
    void onTouchCancel(std::int32_t x, std::int32_t y, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onTouchCancel(x, y, handled);
    }
    void onKeyDown(std::int32_t key, std::int32_t modifiers, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onKeyDown(key, modifiers, handled);
    }
    void onKeyUp(std::int32_t key, std::int32_t modifiers, bool* handled) override
    {
        if (fl_manager_impl* root = fl_manager::instance()) root->onKeyUp(key, modifiers, handled);
    }
};

} // namespace

void installFlRuntime()
{
    // The static object lives until exit, so the pointer given to install() stays valid after this
    // function returns. A second call installs the same object again.
    static RootRuntime root;
    fw::frame::FlRuntime::install(&root);
}

} // namespace dravel::flcore
