#pragma once
// Where a time falls in a key's span: the next key of its track (null
// for the last) and the eased progress towards it.
#include "AnimationTrack.h"

namespace tvn::gui {

template <class Key>
class KeySpan {
public:
    KeySpan(const Key& key, float time)
        : key_(key),
          next_(static_cast<const Key*>(key.track->getNextKey(key))),
          factor_(key.track->getProgress(key, time))
    {
    }

    // own + (next − own) × progress for the value `pick` reads from a key;
    // the key's own value when it is the last.
    template <class Pick>
    float blend(Pick pick) const
    {
        const float own = pick(key_);
        return next_ != nullptr ? own + (pick(*next_) - own) * factor_ : own;
    }

private:
    const Key& key_;
    const Key* next_;
    float factor_;
};

} // namespace tvn::gui
