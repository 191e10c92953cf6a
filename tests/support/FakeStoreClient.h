#pragma once
// A store client that only knows its user id, installed as the process's
// store client for its lifetime.
#include <string>
#include <utility>

#include "hiscore/IHiScore.h"

namespace dravel::test {

class FakeStoreClient final : public hiscore::IHiScore {
public:
    explicit FakeStoreClient(std::string userId) : userId_(std::move(userId)) { hiscore::setInstance(this); }
    ~FakeStoreClient() override { hiscore::setInstance(nullptr); }
    std::string getUserId() const override { return userId_; }

private:
    std::string userId_;
};

} // namespace dravel::test
