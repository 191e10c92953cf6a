// GuiManager: which pad bits move, page, confirm and cancel (so components
// never hard-code them), the colour-matrix modes the whole GUI is drawn
// through, the saturation matrix of image nodes, and the pad chip sheet.
#include <algorithm>
#include <cstdint>

#include "../draw/GuiDrawTarget.h"
#include "orlet/OlDwMatrix44.h"
#include "../input/GuiCollisionList.h"
#include "../file/GuiFileAccess.h"
#include "GuiManager_local.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {
namespace {

// Bits of the pad input word.
constexpr std::uint32_t kDpadUp = 0x1;
constexpr std::uint32_t kDpadRight = 0x2;
constexpr std::uint32_t kDpadDown = 0x4;
constexpr std::uint32_t kDpadLeft = 0x8;
constexpr std::uint32_t kFaceUp = 0x10;
constexpr std::uint32_t kFaceRight = 0x20;
constexpr std::uint32_t kFaceDown = 0x40;
constexpr std::uint32_t kFaceLeft = 0x80;
constexpr std::uint32_t kShoulderL1 = 0x100;
constexpr std::uint32_t kShoulderR1 = 0x200;
constexpr std::uint32_t kShoulderL2 = 0x400;
constexpr std::uint32_t kShoulderR2 = 0x800;
constexpr std::uint32_t kLeftStickLeft = 0x100000;
constexpr std::uint32_t kLeftStickRight = 0x200000;
constexpr std::uint32_t kLeftStickUp = 0x400000;
constexpr std::uint32_t kLeftStickDown = 0x800000;
constexpr std::uint32_t kRightStickLeft = 0x1000000;
constexpr std::uint32_t kRightStickRight = 0x2000000;
constexpr std::uint32_t kRightStickUp = 0x4000000;
constexpr std::uint32_t kRightStickDown = 0x8000000;

// Navigation flags of a list or tab.
constexpr std::uint32_t kNavDpadOnly = 0x1;
constexpr std::uint32_t kNavStickOnly = 0x2;
constexpr std::uint32_t kNavFirstShoulders = 0x4;
constexpr std::uint32_t kNavHorizontal = 0x8;
constexpr std::uint32_t kNavSecondShoulders = 0x20;

// A whole file is at most 30 bits long, so its size fits the sheet's int32.
static_assert(GuiFileAccess::kMaxWholeFileSize <= 0x3FFFFFFFu);

// The bits of one direction. The callers fill it by position, so the order d-pad, left stick,
// right stick must stay as it is.
struct DirectionBits {
    std::uint32_t dpad;
    std::uint32_t leftStick;
    std::uint32_t rightStick;
};

// stickOnly is tested first and wins when both restrictions are set. The right stick joins only on
// request and never in the d-pad-only case. For up with no restriction and withRightStick set, the
// result is 0x1 | 0x400000 | 0x4000000 = 0x4400001.
std::uint32_t directionMask(const DirectionBits& bits, bool stickOnly, bool dpadOnly, bool withRightStick)
{
    const std::uint32_t rightStick = withRightStick ? bits.rightStick : 0;
    if (stickOnly) {
        return bits.leftStick | rightStick;
    }
    if (dpadOnly) {
        return bits.dpad;
    }
    return bits.dpad | bits.leftStick | rightStick;
}

// One paging direction: the shoulder buttons, then the left stick's and the
// d-pad's bits along each axis.
struct PagingBits {
    // kNextBits and kPrevBits are filled by position, and the second shoulder comes before the
    // first; reordering the fields would silently swap buttons.
    std::uint32_t secondShoulder;
    std::uint32_t firstShoulder;
    std::uint32_t stickHorizontal;
    std::uint32_t stickVertical;
    std::uint32_t dpadHorizontal;
    std::uint32_t dpadVertical;
};

// The first matching flag wins, in the order the rows are tested.
std::uint32_t pagingMask(const PagingBits& bits, std::uint32_t flags)
{
    // A shoulder flag replaces sticks and d-pad altogether, and the second pair beats the first:
    // flags 0x24 page with the second shoulder alone.
    if ((flags & kNavSecondShoulders) != 0) {
        return bits.secondShoulder;
    }
    if ((flags & kNavFirstShoulders) != 0) {
        return bits.firstShoulder;
    }
    // This flag only picks the axis and restricts nothing by itself; without it paging is
    // vertical.
    const bool horizontal = (flags & kNavHorizontal) != 0;
    const std::uint32_t stick = horizontal ? bits.stickHorizontal : bits.stickVertical;
    const std::uint32_t dpad = horizontal ? bits.dpadHorizontal : bits.dpadVertical;
    // As in directionMask, the stick wins if both restrictions are set.
    if ((flags & kNavStickOnly) != 0) {
        return stick;
    }
    if ((flags & kNavDpadOnly) != 0) {
        return dpad;
    }
    // With kNextBits, flags 0 arrive here and give left stick down | d-pad down = 0x800004, while
    // flags 0x9 (horizontal, d-pad only) have already returned d-pad right = 0x2.
    return stick | dpad;
}

// The two rows mirror each other field by field: next is R, right and down, previous is L, left
// and up. A change to one needs its opposite in the other, or a page could be turned one way and
// not back.
constexpr PagingBits kNextBits{kShoulderR2, kShoulderR1, kLeftStickRight, kLeftStickDown, kDpadRight, kDpadDown};
constexpr PagingBits kPrevBits{kShoulderL2, kShoulderL1, kLeftStickLeft, kLeftStickUp, kDpadLeft, kDpadUp};

// Modes 1 to 3 own a matrix, stored at mode - 1. This test has to come before every index into
// modeMatrices_, since mode 0 would give index -1, which becomes huge once cast to size_t.
bool isStoredColorMatrixMode(std::int32_t mode)
{
    return mode >= 1 && mode <= 3;
}

// Matrix4 and the queue's Matrix44 are separate types over the same element array, so the elements
// are copied over in unchanged order.
orlet::dw::Matrix44 colorMatrixForQueue(const Matrix4& matrix)
{
    orlet::dw::Matrix44 out;
    out.m = matrix.m;
    return out;
}

} // namespace

std::uint32_t GuiServices::getUpInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const
{
    return directionMask({kDpadUp, kLeftStickUp, kRightStickUp}, stickOnly, dpadOnly, withRightStick);
}

std::uint32_t GuiServices::getDownInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const
{
    return directionMask({kDpadDown, kLeftStickDown, kRightStickDown}, stickOnly, dpadOnly, withRightStick);
}

std::uint32_t GuiServices::getLeftInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const
{
    return directionMask({kDpadLeft, kLeftStickLeft, kRightStickLeft}, stickOnly, dpadOnly, withRightStick);
}

std::uint32_t GuiServices::getRightInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const
{
    return directionMask({kDpadRight, kLeftStickRight, kRightStickRight}, stickOnly, dpadOnly, withRightStick);
}

std::uint32_t GuiServices::getNextInputMask(std::uint32_t flags) const
{
    return pagingMask(kNextBits, flags);
}

std::uint32_t GuiServices::getPrevInputMask(std::uint32_t flags) const
{
    return pagingMask(kPrevBits, flags);
}

void GuiManager::setTouchLocked(bool locked)
{
    // Locking is refused while the system collision list has a focused node, and the caller is not
    // told. Unlocking passes in any state.
    if (locked && systemCollisions_->getFocusedNode() != nullptr) {
        return;
    }
    touchManager_->setTouchLocked(locked);
}

// Sets both pairs at once. setDecideCancelSwap changes only the first pair and leaves the third
// and fourth buttons as they were last set.
void GuiManager::setButtonSwap(bool swap)
{
    settings_.decideCancelSwap = swap;
    settings_.thirdFourthSwap = swap;
}

void GuiManager::setDecideCancelSwap(bool swap)
{
    settings_.decideCancelSwap = swap;
}

std::uint32_t GuiServices::getDecideButtonBit() const
{
    // Unswapped, decide is the lower face button (0x40) and cancel the right one (0x20).
    // getCancelButtonBit reads the same flag with the two exchanged, so decide and cancel never
    // share a bit.
    return settings_.decideCancelSwap ? kFaceRight : kFaceDown;
}

std::uint32_t GuiServices::getCancelButtonBit() const
{
    return settings_.decideCancelSwap ? kFaceDown : kFaceRight;
}

std::uint32_t GuiServices::getThirdButtonBit() const
{
    // Follows its own flag, so the third and fourth buttons can stay put while decide and cancel
    // are swapped.
    return settings_.thirdFourthSwap ? kFaceLeft : kFaceUp;
}

std::uint32_t GuiServices::getFourthButtonBit() const
{
    return settings_.thirdFourthSwap ? kFaceUp : kFaceLeft;
}

void GuiManager::setColorMatrixMode(std::int32_t mode)
{
    // Any number is kept and returned as given; a value outside 1 to 3 simply acts as the identity
    // when the matrix is needed.
    settings_.colorMatrixMode = mode;
}

std::int32_t GuiManager::getColorMatrixMode() const
{
    return settings_.colorMatrixMode;
}

Matrix4 GuiManager::getColorMatrix() const
{
    const std::int32_t mode = settings_.colorMatrixMode;
    // Mode 2, for example, returns modeMatrices_[1]. drawCursor multiplies its opacity into the
    // returned copy, so the stored matrix does not change.
    return isStoredColorMatrixMode(mode) ? modeMatrices_[static_cast<std::size_t>(mode - 1)] : Matrix4::identity();
}

void GuiServices::setDrawColorMatrix(const Matrix4& matrix)
{
    orlet::dw::Matrix44 colorMatrix = colorMatrixForQueue(matrix);
    // The mode is read on each call, so a change of mode reaches the queue only with the next
    // matrix that is set.
    const std::int32_t mode = settings_.colorMatrixMode;
    if (isStoredColorMatrixMode(mode)) {
        // The mode's matrix acts on the colour first.
        orlet::dw::Matrix44::multiply(colorMatrix, colorMatrix,
                                      colorMatrixForQueue(modeMatrices_[static_cast<std::size_t>(mode - 1)]));
    }
    detail::drawQueue().setColorMatrix(colorMatrix);
}

// The result points to a member that the next call overwrites, so a caller must use or copy it
// before asking for another saturation.
const Matrix4* GuiServices::setSaturationMatrix(float saturation)
{
    // The saturate matrix of SVG's feColorMatrix (luminance weights 0.213,
    // 0.715, 0.072), column by column; each column's fourth float is kept.
    const float s = saturation;
    // At s = 1 this is the identity and colours stay as they are. At s = 0 each output channel is
    // 0.213 r + 0.715 g + 0.072 b, a grey; the weights add up to 1, so white stays white.
    const float columns[3][3] = {
        {0.213f + 0.787f * s, 0.213f - 0.213f * s, 0.213f - 0.213f * s},
        {0.715f - 0.715f * s, 0.715f + 0.285f * s, 0.715f - 0.715f * s},
        {0.072f - 0.072f * s, 0.072f - 0.072f * s, 0.072f + 0.928f * s},
    };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Four floats per column: column 2, row 1 lands in m[9]. Elements 3, 7 and 11 and the
            // whole last column are not written.
            saturationMatrix_.m[static_cast<std::size_t>(column * 4 + row)] = columns[column][row];
        }
    }
    return &saturationMatrix_;
}

void GuiManager::setPadType(std::int32_t type)
{
    settings_.padType = type;
}

void GuiManager::setPadChipImage(const void* bytes, std::int32_t size, const char* fileName)
{
    // Null bytes keep the present sheet. Anything else replaces it before the new image is read,
    // so the old sheet does not come back if the load fails.
    if (bytes == nullptr) {
        return;
    }
    padChipSheet_.reset(new ImageAsset(this));
    // A negative size counts as 0; cast directly, -1 would become the largest size_t.
    padChipSheet_->loadPadSheetFromMemory(bytes, static_cast<std::size_t>(std::max(size, 0)), fileName);
}

void GuiManager::loadPadChipImage(const std::string& path)
{
    const std::unique_ptr<GuiFileBuffer> file = GuiFileAccess::readWholeFile(path.c_str(), 16);
    // A file that cannot be read, or whose buffer is still busy, leaves the present sheet in
    // place.
    if (file == nullptr || file->isBusy()) {
        return;
    }
    // The buffer is marked busy while setPadChipImage works from its bytes, and released again
    // before the unique_ptr frees it at the end of the method.
    file->setBusy(true);
    setPadChipImage(file->data(), static_cast<std::int32_t>(file->size()), path.c_str());
    file->setBusy(false);
}

} // namespace tvn::gui
