// What a pixel of a rendered map shows, told by the preview's own colours
// within a margin for the smoothing at edges.
#pragma once

#include <cstdlib>

#include "png_image.h"
#include "preview/svg_picture.h"

namespace kav::preview {

enum class Seen { kBackground, kWater, kLand, kOther };

inline Seen Classify(const test::Pixel& p) {
  auto close = [&](Rgb c) {
    return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= 60;
  };
  if (close(kWater)) return Seen::kWater;
  if (close(kLand)) return Seen::kLand;
  if (close(kBackground)) return Seen::kBackground;
  return Seen::kOther;
}

inline const char* Name(Seen s) {
  switch (s) {
    case Seen::kBackground: return "background";
    case Seen::kWater: return "water";
    case Seen::kLand: return "land";
    default: return "other";
  }
}

}  // namespace kav::preview
