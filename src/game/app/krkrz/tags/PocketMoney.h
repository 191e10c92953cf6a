#pragma once
// The shrine's pocket-money display at the bottom of the screen: the frame
// "money", eight digit layers "moneynum_0".."moneynum_7" cut from the strip
// "jj_number" and the yen sign "yen". "Front" layers are fore overlay layers
// that show at once; otherwise back-page picture layers appear with the
// next transition. The money itself is the shrine record's.
#include <array>
#include <cstdint>
#include <memory>

#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

class KAGLayer;
class KagJinjaObject;
struct KagExecContext;

class PocketMoney : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    static constexpr std::int32_t kDigitCount = 8;
    // Eight places hold no more; a larger amount shows this.
    static constexpr std::int32_t kMaxShown = 99999999;
    static constexpr std::int32_t kBlank = -1;

    // The places of an amount, most significant first: blank leading places,
    // one "0" for 0 or less, and how many digits show.
    struct Digits {
        std::array<std::int32_t, kDigitCount> places{};
        std::int32_t shown = 0;
    };
    static Digits splitDigits(std::int32_t amount);
    // Where the digits and the yen sign stand, in virtual pixels.
    static std::int32_t digitLeft(std::int32_t index);
    static std::int32_t yenLeft(std::int32_t shown);

    // `shrine` makes the waiting image layers; not owned.
    explicit PocketMoney(KagJinjaObject* shrine);
    virtual ~PocketMoney();
    void setShrine(KagJinjaObject* shrine) { shrine_ = shrine; }

    // Each makes its layers once; false while a picture still loads.
    bool showFrame(KagExecContext* context, bool front);
    bool showNumber(KagExecContext* context, bool front);
    bool showYen(KagExecContext* context, bool front);
    // Shows `amount` on the digit layers of that page and moves the yen sign
    // behind the last digit; missing layers are passed over.
    static void setDigits(std::int32_t amount, bool front);

private:
    bool showPicture(KagExecContext* context, bool front, const char* storage, const char* name, float left, float top);

    KagJinjaObject* shrine_;
    std::shared_ptr<KAGLayer> numberTemplate_;
};

} // namespace mirel::app::krkrz
