// Plane geometry of pixel positions for picture tests: whether a pixel lies
// inside a ring and how far it lies from the ring's edges.
#pragma once

#include <vector>

namespace kav::test {

struct Px {
  double x, y;
};

// Even-odd rule.
bool Inside(const std::vector<Px>& ring, Px p);
double DistanceToRing(const std::vector<Px>& ring, Px p);

}  // namespace kav::test
