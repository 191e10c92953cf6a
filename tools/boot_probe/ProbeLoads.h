#pragma once
// What the game reads on worker threads, finished before the game looks at
// it, so that a run on the stepped clock shows the same picture at the same
// frame however fast the loaders were: a story that waits a frame for a
// script, a picture or a voice otherwise moves every later frame by one (the
// page cursor, a reveal, a fade).
namespace boot_probe {

// Before each game update: the script file and the flowchart files the
// scenario is loading (a frame that finds them loading runs no scenario
// time, while the probe's frame counts go on), at most a generous bound.
void awaitScenarioFiles();

// Before each game update: the pictures the scenario asked the loader for.
// The wait ends at the scenario's own time-out for a picture that never
// comes.
void awaitScenarioPictures();

// From now on every story sound has read its data (or failed to) when the
// game makes it, waiting at most as long as a tag would.
void installLoadedStorySounds();

} // namespace boot_probe
