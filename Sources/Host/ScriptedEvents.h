#pragma once
// What a world file asks of the game and of the classes that are not built yet (Worlds/README.md): a
// "session" section fills the game's session record as the game would before the session starts, and an
// "events" section gives a player weapons as the weapon items will, each at its time. The host prints what
// each event did.
class CWorld;

// Registers the two world-file sections.
void RegisterScriptedEvents();
// Sends the world's events whose time has come; the run calls it before each tick.
void SendScriptedEvents(CWorld &wo);
// Forgets the world's events.
void EndScriptedEvents(CWorld &wo);
