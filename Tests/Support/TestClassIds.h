#pragma once
// The class ids of the test doubles, handed out here so that no two doubles of the tests share one: a
// double's state ids are made from its class id (class id << 16 | n), and a double registered under a
// class file stands for that class in every test of its binary. A new double takes the next id.
#include <Engine/Base/Types.h>

enum TestClassId : INDEX {
  // Tests/Support: the shared doubles.
  TCI_WAITING_ENEMY = 9000,
  TCI_WAITING_FINAL_BOSS,
  TCI_SLOT_PLAYER,
  // Weapons
  TCI_MELEE_TEST_WALKER,
};
// A double's state id n.
constexpr SLONG TestStateId(TestClassId tci, SLONG slNumber) {
  return (SLONG(tci) << 16) | slNumber;
}
