#pragma once
// Standing particle effects a world file places for the host to draw in its pictures, until the library's
// classes that carry such effects are built: a "particles" section whose lines name the effect and the
// entities it stands at (Worlds/README.md). The host calls the library's exported particle functions.
class CWorld;

// Registers the world-file section and the view pass that draws its effects.
void RegisterStandingEffects();
// Forgets the world's effects.
void EndStandingEffects(CWorld &wo);
