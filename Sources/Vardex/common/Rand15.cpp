/*
 * Folds rand() into fifteen bits and scales them to a fraction.
 */
#include "common/Rand15.h"

#include <cstdlib>

INDEX Rand15() {
  return INDEX(std::rand() % 32768);
}

FLOAT RandUnit() {
  return FLOAT(Rand15()) / 32767.0f;
}
