// The picture: the polygons of an output file filled by their land flag, the
// area and cell grid, the source outlines on top, a scale bar and a legend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/grid_position.h"
#include "preview/output_file.h"
#include "preview/source_outlines.h"

namespace kav::preview {

struct Rgb {
  std::uint8_t r, g, b;
};

// Colours of the picture; tests read them back from rendered pixels.
constexpr Rgb kBackground{0xf4, 0xf1, 0xe8};
constexpr Rgb kWater{0x2f, 0x6f, 0xc0};
constexpr Rgb kLand{0x6a, 0xa8, 0x3c};
constexpr Rgb kSourceLine{0xd0, 0x10, 0x30};

// From degrees to picture coordinates (pixels): a plate carree whose
// longitudes are shortened by the cosine of the middle latitude, so that
// shapes keep their proportions near the view.
class MapFrame {
 public:
  // The view in degrees and the longest side of the map in pixels.
  MapFrame(double west, double east, double south, double north, double longest_side);
  double X(double lon) const { return margin_ + (lon - west_) * kx_; }
  double Y(double lat) const { return margin_ + (north_ - lat) * k_; }
  double West() const { return west_; }
  double East() const { return east_; }
  double South() const { return south_; }
  double North() const { return north_; }
  double Margin() const { return margin_; }
  double MapWidth() const { return (east_ - west_) * kx_; }
  double MapHeight() const { return (north_ - south_) * k_; }
  // Kilometres on the ground per pixel, east-west at the middle latitude.
  double KmPerPixel() const;

 private:
  double west_, east_, south_, north_;
  double margin_ = 24;
  double k_ = 1, kx_ = 1;
};

struct PictureInput {
  const LwmFile* file = nullptr;
  // Null when no source was given.
  const std::vector<SourceOutline>* outlines = nullptr;
  std::string file_name;
  std::string source_name;
  double longest_side = 1000;
};

// The frame that RenderSvg uses for this input.
MapFrame FrameFor(const PictureInput& in);
std::string RenderSvg(const PictureInput& in);

}  // namespace kav::preview
