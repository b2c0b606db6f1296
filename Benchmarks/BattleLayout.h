#pragma once
// The battle the engine benchmarks run: crates and pillars in a walled arena, bodies walking in circles among
// them and idle marker-like entities; plain data, so that the engine and the tight-loop bound build the same.
#include <Engine/Base/Types.h>

#include <random>
#include <vector>

struct BattleBox {
  FLOAT bb_afMin[3], bb_afMax[3];
};

struct BattleBody {
  FLOAT bb_afPosition[3];
  // Heading in degrees, forward speed in m/s and turning in degrees per second.
  FLOAT bb_fHeading, bb_fSpeed, bb_fTurn;
};

struct BattleLayout {
  FLOAT bl_fArena = 120.0f;
  std::vector<BattleBox> bl_abbBrushes;
  std::vector<BattleBody> bl_abbBodies;
  std::vector<BattleBody> bl_abbIdle;
};

// Every body's collision box, relative to its position.
constexpr FLOAT BATTLE_BODY_HALF = 0.4f;
constexpr FLOAT BATTLE_BODY_HEIGHT = 1.8f;
// How far a sensing body looks: one ray ahead and the entities within this radius, each tick.
constexpr FLOAT BATTLE_SENSE_RAY = 50.0f;
constexpr FLOAT BATTLE_SENSE_RADIUS = 30.0f;

inline BattleLayout MakeBattleLayout(INDEX ctBodies, FLOAT fArena, INDEX ctIdle = 500,
                                     INDEX ctBrushes = 300) {
  BattleLayout bl;
  bl.bl_fArena = fArena;
  std::mt19937 rnd(20260101u);
  auto uniform = [&](FLOAT fMin, FLOAT fMax) {
    return std::uniform_real_distribution<FLOAT>(fMin, fMax)(rnd);
  };
  const FLOAT h = fArena * 0.5f;
  // The floor and four walls.
  bl.bl_abbBrushes.push_back(BattleBox{{-h, -1, -h}, {h, 0, h}});
  bl.bl_abbBrushes.push_back(BattleBox{{-h - 1, 0, -h - 1}, {-h, 6, h + 1}});
  bl.bl_abbBrushes.push_back(BattleBox{{h, 0, -h - 1}, {h + 1, 6, h + 1}});
  bl.bl_abbBrushes.push_back(BattleBox{{-h, 0, -h - 1}, {h, 6, -h}});
  bl.bl_abbBrushes.push_back(BattleBox{{-h, 0, h}, {h, 6, h + 1}});
  while ((INDEX)bl.bl_abbBrushes.size() < ctBrushes) {
    const FLOAT x = uniform(-h + 2, h - 6), z = uniform(-h + 2, h - 6);
    const FLOAT sx = uniform(0.8f, 4.0f), sz = uniform(0.8f, 4.0f), sy = uniform(0.6f, 5.0f);
    bl.bl_abbBrushes.push_back(BattleBox{{x, 0, z}, {x + sx, sy, z + sz}});
  }
  auto place = [&](std::vector<BattleBody> &abb, INDEX ct, FLOAT fSpeed) {
    for (INDEX i = 0; i < ct; i++) {
      BattleBody bb{{uniform(-h + 3, h - 3), 0.01f, uniform(-h + 3, h - 3)}, uniform(0, 360), fSpeed, 0};
      bb.bb_fTurn = fSpeed > 0 ? uniform(-40, 40) : 0;
      abb.push_back(bb);
    }
  };
  place(bl.bl_abbBodies, ctBodies, 6.0f);
  place(bl.bl_abbIdle, ctIdle, 0.0f);
  return bl;
}
