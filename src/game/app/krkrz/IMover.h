#pragma once
// What a layer needs of a mover: a copy for another layer and one
// application to a layer.
//
// Stand-in: the movers plug in here with these two operations.
#include <memory>

namespace mirel::app::krkrz {

class KAGLayer;

class IMover {
public:
    virtual ~IMover() = default;
    virtual std::shared_ptr<IMover> clone() const = 0;
    virtual void apply(KAGLayer& layer) = 0;
};

} // namespace mirel::app::krkrz
