// A small reader of the PNG files a renderer writes (8-bit RGB or RGBA, not
// interlaced), so that tests can look at rendered pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kav::test {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PngImage {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // row by row from the top
  Pixel At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Decodes a PNG file's bytes; throws std::runtime_error for what it cannot read.
PngImage DecodePng(const std::string& bytes);

}  // namespace kav::test
