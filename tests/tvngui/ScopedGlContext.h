#pragma once
// The GL fixture's context for one scope of a plain test: for suites that
// also hold tests needing none (a suite has one fixture class). Textures
// start on a GL placeholder, so every texture request needs one.

// GLEW goes ahead of any other GL header.
#include "GlTestFixture.h"

namespace tvn::gui::test {

class ScopedGlContext : public dravel::test::GlTestFixture {
public:
    ScopedGlContext() { SetUp(); }
    ~ScopedGlContext() override { TearDown(); }
    void TestBody() override {}
};

} // namespace tvn::gui::test
