#pragma once
// The game's look and sound without art files: every sprite it paints and every sound it
// synthesises, registered with the engine by name. A file under resources/sprites or
// resources/sounds of the same name still takes the place of either.
//
// Called at start-up, before the audio starts and the first scene is built: by the program, the
// test rigs of game tests and the tools and benchmarks that run the game. Once a process; later
// calls do nothing.

namespace Vorrendal {

void RegisterGameArt();

}  // namespace Vorrendal
