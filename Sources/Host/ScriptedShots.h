#pragma once
// Shots a world file fires at given times, until the classes that fire them (the player's weapons, enemies)
// are built: a "shots" section whose lines fire a bullet from one entity toward another, or throw a burst of
// debris from an entity (Worlds/README.md). The host calls the library's exported bullet and debris members,
// as the engine and the game may, and prints what each shot left.
class CWorld;

// Registers the world-file section.
void RegisterScriptedShots();
// Fires the world's shots whose time has come; the run calls it before each tick.
void FireScriptedShots(CWorld &wo);
// Forgets the world's shots.
void EndScriptedShots(CWorld &wo);
