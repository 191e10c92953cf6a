#pragma once
// The walk's reader at a story wait for a button ("s"): the pointer is
// released on the middle of the first button the stage shows, as the story
// frame hands a release on the picture to the running scenario, so that the
// story goes on after the button's label.
namespace dvtool::walk {

// True when a shown button was pressed; false while the stage shows none.
bool pressShownButton();

} // namespace dvtool::walk
