#pragma once
// Exclusive use of one face of a loaded font: a worker renders with it while
// no other thread touches that face.
#include "orlet/OlQID.h"

namespace tvn::gui {

struct FontEntry;
class GuiFontTable;

class FontHandle {
public:
    FontHandle() = default;
    ~FontHandle() { release(); }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    // Takes the first free face of `label`, yielding while every face of it
    // is busy. Empty for the empty label or a label with no face loaded.
    void acquire(GuiFontTable& table, const orlet::OlQID& label);
    // Takes a face of `mainLabel` and one of `subLabel` together or neither,
    // so two threads asking for the same fonts in either order, or a sub font
    // that is the main font on a single worker, cannot wait on each other.
    // An empty sub label, or one equal to the main label, leaves `sub` empty:
    // the caller uses the main face for both.
    static void acquirePair(GuiFontTable& table, const orlet::OlQID& mainLabel, const orlet::OlQID& subLabel,
                            FontHandle& main, FontHandle& sub);
    void release();

    const FontEntry* entry() const { return entry_; }
    FontEntry* entry() { return entry_; }
    bool empty() const { return entry_ == nullptr; }

private:
    GuiFontTable* table_ = nullptr;
    FontEntry* entry_ = nullptr;
};

} // namespace tvn::gui
