// gen_scasm: writes a seeded SCASM scenery input of a given vertex count.
//
//   gen_scasm [--seed S] [--span LONDEG LATDEG] [--centre LAT LON] VERTICES [FILE]
//   gen_scasm --lake KM [--seed S] [--centre LAT LON] VERTICES [FILE]
//
// The first form writes polygons of many sizes over a region; --lake writes
// one lake outline of VERTICES vertices, a wobbly circle KM kilometres
// across around the centre (default N47 E8.5). Without FILE the input goes to standard output. A line on standard error
// tells how many polygons were written and over which region.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "scasm_gen.h"

namespace {

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "gen_scasm: %s\nusage: gen_scasm [--seed S] [--span LONDEG LATDEG] "
               "[--centre LAT LON] [--lake KM] VERTICES [FILE]\n",
               why);
  std::exit(2);
}

double Number(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0') Usage("not a number");
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  kavbench::GenOptions opt;
  std::string file;
  bool have_count = false;
  double lake_km = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      opt.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--span" && i + 2 < argc) {
      opt.span_lon = Number(argv[++i]);
      opt.span_lat = Number(argv[++i]);
    } else if (arg == "--centre" && i + 2 < argc) {
      opt.centre_lat = Number(argv[++i]);
      opt.centre_lon = Number(argv[++i]);
    } else if (arg == "--lake" && i + 1 < argc) {
      lake_km = Number(argv[++i]);
      if (!(lake_km > 0)) Usage("--lake wants a positive extent in km");
    } else if (!arg.empty() && arg[0] == '-') {
      Usage("unknown option");
    } else if (!have_count) {
      opt.vertices = static_cast<long>(Number(argv[i]));
      have_count = true;
    } else if (file.empty()) {
      file = arg;
    } else {
      Usage("too many arguments");
    }
  }
  if (!have_count) Usage("missing vertex count");
  if (opt.vertices < 3) Usage("need at least 3 vertices");

  std::ofstream fout;
  if (!file.empty()) {
    fout.open(file, std::ios::binary);
    if (!fout) Usage("cannot create the output file");
  }
  std::ostream& out = file.empty() ? std::cout : fout;
  kavbench::GenSummary sum;
  if (lake_km > 0) {
    kavbench::LakeOptions lake;
    lake.seed = opt.seed;
    lake.vertices = opt.vertices;
    lake.extent_km = lake_km;
    lake.centre_lat = opt.centre_lat;
    lake.centre_lon = opt.centre_lon;
    sum = kavbench::GenerateLake(lake, out);
  } else {
    sum = kavbench::GenerateScasm(opt, out);
  }
  out.flush();
  if (!out) {
    std::fprintf(stderr, "gen_scasm: write failed\n");
    return 1;
  }
  std::fprintf(stderr, "gen_scasm: %ld vertices in %zu polygons over %.2f x %.2f degrees\n",
               sum.vertices, sum.polygons.size(), sum.span_lon, sum.span_lat);
  return 0;
}
