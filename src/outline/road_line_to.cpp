#include "outline/road_line_to.h"

namespace kav {

void RoadLineTo(State&) {}

}  // namespace kav
