#pragma once
// What a test sets up in a layer's state that no operation of the layer
// writes from outside: the values a load or the layer's making leaves, and
// the opacity factors' animations. Reads go through the layer's own
// accessors.
#include <cstdint>
#include <string>
#include <utility>

#include "game/app/krkrz/stage/KAGLayerState.h"

namespace mirel::app::krkrz {

struct KAGLayerStateTestAccess {
    // The storage name as given, without the file name rules of
    // `setStorageName`.
    template <class Layer>
    static void setStorage(Layer& layer, std::string storage)
    {
        layer.storage_ = std::move(storage);
    }
    template <class Layer>
    static void setKind(Layer& layer, std::int32_t kind)
    {
        layer.kind_ = kind;
    }
    template <class Layer>
    static void setNoCondition(Layer& layer, bool noCondition)
    {
        layer.nocondition_ = noCondition;
    }
    template <class Layer>
    static void setForceCondition(Layer& layer, bool forceCondition)
    {
        layer.forcecondition_ = forceCondition;
    }
    template <class Layer>
    static void setOptionText1(Layer& layer, std::string text)
    {
        layer.optiontext1_ = std::move(text);
    }
    template <class Layer>
    static void setOptionText2(Layer& layer, std::string text)
    {
        layer.optiontext2_ = std::move(text);
    }
    template <class Layer>
    static void setTransExempt(Layer& layer, bool exempt)
    {
        layer.transexempt_ = exempt;
    }
    template <class Layer>
    static void setAnimatedValueA(Layer& layer, float value)
    {
        layer.animvaluea_ = value;
    }
    // Factor A, then B, from `from` to `to` between the clock times `start`
    // and `end`.
    template <class Layer>
    static void animateA(Layer& layer, float from, float to, std::int32_t start, std::int32_t end)
    {
        layer.animfroma_ = from;
        layer.animtoa_ = to;
        layer.animstarta_ = start;
        layer.animenda_ = end;
    }
    template <class Layer>
    static void animateB(Layer& layer, float from, float to, std::int32_t start, std::int32_t end)
    {
        layer.animfromb_ = from;
        layer.animtob_ = to;
        layer.animstartb_ = start;
        layer.animendb_ = end;
    }
};

} // namespace mirel::app::krkrz
