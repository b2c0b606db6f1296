#pragma once
// The "session" section of a world file (Worlds/README.md): it fills the game's session record as the game
// would before the session starts.

// Registers the section.
void RegisterSessionSection();
