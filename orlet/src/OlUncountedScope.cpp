/*
 * Keeps a nesting depth per thread, so isActive stays true until the thread's outermost scope is
 * destroyed.
 */
#include "orlet/OlUncountedScope.h"

namespace orlet {
namespace {

thread_local int t_uncountedDepth = 0;

} // namespace

OlUncountedScope::OlUncountedScope()
{
    ++t_uncountedDepth;
}

OlUncountedScope::~OlUncountedScope()
{
    --t_uncountedDepth;
}

bool OlUncountedScope::isActive()
{
    return t_uncountedDepth > 0;
}

} // namespace orlet
