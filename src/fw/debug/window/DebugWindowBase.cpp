/*
 * Base of the debug windows: it owns an optional title, a list of cells and one child window,
 * which may have its own child. Layout evens out the widths of the parts and placing centres the
 * window on the screen, moving the cells along with it.
 */
#include "dravel/fw/debug/DebugWindowBase.h"

namespace dravel::fw::debug {
namespace {

// Half a cell's height: the column of cells is centred on the screen.
constexpr int kHalfCell = DebugWindowPartsBase::kHeight / 2;
// Beyond half the title's width, so that the title's box sits centred.
constexpr int kTitleInset = 28;

} // namespace

DebugWindowBase::DebugWindowBase(std::int16_t x, std::int16_t y, const std::string& title) : x_(x), y_(y)
{
    if (!title.empty()) {
        title_ = new DebugWindowPartsTitle(x, y, title);
    }
}

DebugWindowBase::~DebugWindowBase()
{
    while (DebugWindowPartsBase* cell = cells_.head()) {
        // Unlinked before the delete, so the list never points to a freed cell and head() moves
        // on.
        cells_.remove(cell);
        delete cell;
    }
    delete child_;
    delete title_;
}

// Takes ownership of the new child; the old one is deleted along with its own children.
void DebugWindowBase::setChild(DebugWindowBase* child)
{
    delete child_;
    child_ = child;
}

DebugWindowBase* DebugWindowBase::innermost()
{
    DebugWindowBase* window = this;
    while (window->child_ != nullptr) {
        window = window->child_;
    }
    return window;
}

void DebugWindowBase::addCell(DebugWindowPartsBase* cell)
{
    cells_.pushBack(cell);
    ++cellcount_;
}

// Unlinks without deleting, so the caller owns the cell afterwards. The cell must be in this
// window's list, since the count drops regardless.
void DebugWindowBase::forgetCell(DebugWindowPartsBase* cell)
{
    cells_.remove(cell);
    --cellcount_;
}

void DebugWindowBase::layout()
{
    const std::int32_t width = textWidth();
    const auto widenNarrower = [width](DebugWindowPartsBase& part) {
        if (static_cast<std::int32_t>(part.text().size()) < width) {
            part.widen(width);
        }
    };
    if (title_ != nullptr) {
        widenNarrower(*title_);
    }
    for (DebugWindowPartsBase* cell = cells_.head(); cell != nullptr; cell = cell->nextNode()) {
        widenNarrower(*cell);
    }
}

void DebugWindowBase::place(const DebugScreen& screen)
{
    // Without a title the length is 0 and only the fixed inset shifts the window left; ten
    // characters shift it by 8 * 10 + 28 = 108.
    const int titleLength = title_ != nullptr ? static_cast<int>(title_->text().size()) : 0;
    // The window's own fields are 16-bit, and so is the arithmetic.
    const auto x = static_cast<std::int16_t>(screen.left + screen.width / 2 - (8 * titleLength + kTitleInset));
    const auto y = static_cast<std::int16_t>(screen.top + screen.height / 2 - kHalfCell * itemCount());
    // Must be worked out before x_ and y_ change. Cells move by this difference and so keep their
    // arrangement, while the title goes straight to the window's corner.
    const auto dx = static_cast<std::int16_t>(x - x_);
    const auto dy = static_cast<std::int16_t>(y - y_);
    for (DebugWindowPartsBase* cell = cells_.head(); cell != nullptr; cell = cell->nextNode()) {
        cell->moveTo(static_cast<std::int16_t>(cell->x() + dx), static_cast<std::int16_t>(cell->y() + dy));
    }
    x_ = x;
    y_ = y;
    if (title_ != nullptr) {
        title_->moveTo(x, y);
    }
}

// Draws only the title here; cells are left to others.
std::int32_t DebugWindowBase::update()
{
    if (title_ != nullptr) {
        title_->draw();
    }
    return 0;
}

} // namespace dravel::fw::debug
