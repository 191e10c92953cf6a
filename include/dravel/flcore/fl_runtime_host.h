#pragma once
// Hands the engine's application sub-frame the runtime root (fl_manager) as
// the runtime it drives (dravel/fw/frame/FlRuntime.h); the player does so at
// start, before the engine runs.
namespace dravel::flcore {

void installFlRuntime();

} // namespace dravel::flcore
