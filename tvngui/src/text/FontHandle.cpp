#include "tvn/gui/FontHandle.h"

#include <mutex>
#include <thread>

#include "GuiFontTable.h"

namespace tvn::gui {

namespace {

// What a scan of the table found for one label; the caller holds the mutex.
struct Lookup {
    FontEntry* free = nullptr;
    bool known = false;

    // Nothing to wait for: a free face, or no face of the label at all.
    bool ready() const { return free != nullptr || !known; }
};

Lookup findFree(const GuiFontTable& table, const orlet::OlQID& label)
{
    Lookup found;
    if (label == orlet::OlQID()) {
        return found;
    }
    for (const std::unique_ptr<FontEntry>& entry : table.entries()) {
        if (entry->label == label) {
            found.known = true;
            if (!entry->inUse) {
                found.free = entry.get();
                return found;
            }
        }
    }
    return found;
}

} // namespace

void FontHandle::acquire(GuiFontTable& table, const orlet::OlQID& label)
{
    release();
    while (true) {
        {
            std::lock_guard lock(table.mutex());
            const Lookup found = findFree(table, label);
            if (found.ready()) {
                if (found.free != nullptr) {
                    found.free->inUse = true;
                    table_ = &table;
                    entry_ = found.free;
                }
                return;
            }
        }
        std::this_thread::yield();
    }
}

void FontHandle::acquirePair(GuiFontTable& table, const orlet::OlQID& mainLabel, const orlet::OlQID& subLabel,
                             FontHandle& main, FontHandle& sub)
{
    main.release();
    sub.release();
    const bool separateSub = !(subLabel == mainLabel);
    while (true) {
        {
            std::lock_guard lock(table.mutex());
            const Lookup mainFound = findFree(table, mainLabel);
            const Lookup subFound = separateSub ? findFree(table, subLabel) : Lookup{};
            if (mainFound.ready() && subFound.ready()) {
                if (mainFound.free != nullptr) {
                    mainFound.free->inUse = true;
                    main.table_ = &table;
                    main.entry_ = mainFound.free;
                }
                if (subFound.free != nullptr) {
                    subFound.free->inUse = true;
                    sub.table_ = &table;
                    sub.entry_ = subFound.free;
                }
                return;
            }
        }
        std::this_thread::yield();
    }
}

void FontHandle::release()
{
    if (entry_ == nullptr) {
        return;
    }
    {
        std::lock_guard lock(table_->mutex());
        // The entry keeps its address while its font is loaded, so the
        // handle's pointer is the entry's identity.
        entry_->inUse = false;
    }
    entry_ = nullptr;
    table_ = nullptr;
}

} // namespace tvn::gui
