// The units of the land/water-mask grid that the records are written in:
// 32 x 32 areas to a cell, 255 point units to an area side.
#pragma once

#include <cstdint>

namespace kav {

inline constexpr std::int64_t kAreasPerCellSide = 32;
inline constexpr std::int64_t kAreaUnits = 255;

}  // namespace kav
