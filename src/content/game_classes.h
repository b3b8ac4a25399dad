// The game's component classes a scene file may name: made from the file, called by its controls or
// wired by it.
#pragma once

namespace content {

/// Publishes the game's classes under their names; once is enough, later calls do nothing.
void publishGameClasses();

}  // namespace content
