#pragma once
// The game's look without art files: every sprite it paints, registered with the engine by name.
// A file under resources/sprites of the same name still takes the place of its painter.
//
// Called at start-up, before the first scene is built: by the program, the
// test rigs of game tests and the tools and benchmarks that run the game. Once a process; later
// calls do nothing.

namespace Vorrendal {

void RegisterGameArt();

}  // namespace Vorrendal
