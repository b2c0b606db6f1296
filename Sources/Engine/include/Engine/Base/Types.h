#pragma once
// Fixed-width names the whole codebase uses; widths match the 32-bit data layouts.
#include <cstddef>
#include <cstdint>

using SBYTE = std::int8_t;
using UBYTE = std::uint8_t;
using SWORD = std::int16_t;
using UWORD = std::uint16_t;
using SLONG = std::int32_t;
using ULONG = std::uint32_t;
using SQUAD = std::int64_t;
using UQUAD = std::uint64_t;
using INDEX = std::int32_t;
using BOOL = std::int32_t;
using FLOAT = float;
using DOUBLE = double;
using ANGLE = float;
using RANGE = float;
using COLOR = std::uint32_t;
using ILLUMINATIONTYPE = std::int32_t;
using ANIMATION = std::int32_t;
// Simulation time in seconds; stored as a 32-bit float like every time property.
using TIME = float;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define ENGINE_API __attribute__((visibility("default")))

#define ARRAYCOUNT(array) (sizeof(array) / sizeof((array)[0]))
