/* geos_clip: cuts an outline into its pieces in the areas of the grid with
 * the GEOS library, as a yardstick for the tool's time on the same outline.
 *
 *   geos_clip FILE.sca
 *
 * FILE.sca holds one RefPoint and one Points list of metres east and north
 * of it (the coast fixtures of tests/fixtures/coasts). Every vertex goes to
 * the global point units of the grid as the tool places a vertex: metres
 * per degree of longitude taken at the RefPoint latitude, then 768 x 512
 * cells over 360 x 180 degrees, 32 x 32 areas to a cell, 255 whole units to
 * an area side, x eastward from 180 W and y southward from the North Pole.
 * The ring (as given, without the tool's densifying) becomes one GEOS
 * polygon, and the box of areas round it is halved along its longer side
 * again and again: each half is cut off with GEOSClipByRect_r, and a half
 * that keeps something is halved in turn, until the box is one area. The
 * pieces left in single areas are counted, the areas the outline wholly
 * covers included, as the tool writes those too.
 *
 * Nothing is written. The last line on standard output gives the vertex
 * count, the number of non-empty area pieces and the CPU and wall time,
 * both of the whole run and of the cutting alone.
 *
 * A benchmark only, built by bench/run.sh where libgeos-dev is installed;
 * the tool does not use GEOS. */
#define _POSIX_C_SOURCE 200809L /* clock_gettime */
#include <geos_c.h>

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The tool's constants: metres per degree and its value of pi. */
static const double kMetPerDegLon = 20037500.0 / 180.0;
static const double kMetPerDegLat = 20003500.0 / 180.0;
static const float kPi = 3.1415927f;
static const long long kAreaUnits = 255;

static double WallNow(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static double CpuNow(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fputs("geos_clip: ", stderr);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
  exit(1);
}

static void GeosMessage(const char* message, void* data) {
  (void)data;
  fprintf(stderr, "geos_clip: GEOS: %s\n", message);
}

/* ---- Reading the outline --------------------------------------------- */

/* A position token such as N54.3179000 or N47:02.2232 (degrees, then
 * minutes and seconds after colons), south and west negative. */
static int ReadPosition(const char* token, double* degrees) {
  const char h = token[0];
  if (h != 'N' && h != 'S' && h != 'E' && h != 'W') return 0;
  const char* p = token + 1;
  double value = 0, unit = 1;
  for (int part = 0; part < 3; ++part) {
    char* end = NULL;
    const double v = strtod(p, &end);
    if (end == p) return 0;
    value += v * unit;
    unit /= 60;
    if (*end != ':') break;
    p = end + 1;
  }
  *degrees = (h == 'S' || h == 'W') ? -value : value;
  return 1;
}

/* Global point units along one axis from a position in cell units, in the
 * steps the tool takes: cell, area in the cell, whole units in the area. */
static long long GlobalUnits(double cell_pos) {
  const double cell = floor(cell_pos);
  const double in_cell = (cell_pos - cell) * 32;
  const float area = (float)floor(in_cell);
  const float units = (float)floor((in_cell - area) * kAreaUnits);
  return ((long long)cell * 32 + (long long)area) * kAreaUnits + (long long)units;
}

struct Ring {
  double* xy; /* x, y pairs in global point units */
  size_t n, cap;
};

static void Push(struct Ring* r, double x, double y) {
  if (r->n == r->cap) {
    r->cap = r->cap ? 2 * r->cap : 1024;
    r->xy = realloc(r->xy, 2 * r->cap * sizeof(double));
    if (!r->xy) Fail("out of memory");
  }
  r->xy[2 * r->n] = x;
  r->xy[2 * r->n + 1] = y;
  ++r->n;
}

/* The vertices of the file's Points list after its RefPoint. */
static struct Ring ReadOutline(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) Fail("cannot open %s", path);
  struct Ring ring = {NULL, 0, 0};
  char line[4096];
  int have_ref = 0, in_points = 0;
  double lat0 = 0, lon0 = 0, scale = 1, per_lon = 0;
  while (fgets(line, sizeof line, f)) {
    if (line[0] == ';') continue;
    if (!have_ref && strstr(line, "RefPoint(")) {
      /* RefPoint( rel :label SCALE LAT LON e= ALT ) */
      char label[256], lat[64], lon[64];
      if (sscanf(strstr(line, "RefPoint(") + 9, " %*s %255s %lf %63s %63s", label, &scale, lat,
                 lon) != 4 ||
          !ReadPosition(lat, &lat0) || !ReadPosition(lon, &lon0))
        Fail("%s: cannot read the RefPoint", path);
      per_lon = cos((double)kPi * lat0 / 180) * kMetPerDegLon;
      have_ref = 1;
    } else if (have_ref && !in_points && strstr(line, "Points(")) {
      in_points = 1;
    } else if (in_points) {
      float east = 0, north = 0;
      if (strchr(line, ')')) break;
      if (sscanf(line, "%f %*f %f", &east, &north) != 2) Fail("%s: bad vertex: %s", path, line);
      const double lon = (float)(scale * east) / per_lon + lon0;
      const double lat = (float)(scale * north) / kMetPerDegLat + lat0;
      const double x = (double)GlobalUnits((lon * 768 + 138240) / 360);
      const double y = (double)GlobalUnits((90 - lat) * 512 / 180);
      /* Vertices that fall on the same whole point are one, as in the tool. */
      if (ring.n == 0 || x != ring.xy[2 * ring.n - 2] || y != ring.xy[2 * ring.n - 1])
        Push(&ring, x, y);
    }
  }
  fclose(f);
  while (ring.n > 1 && ring.xy[0] == ring.xy[2 * ring.n - 2] && ring.xy[1] == ring.xy[2 * ring.n - 1])
    --ring.n;
  if (ring.n < 3) Fail("%s: no outline of three or more vertices", path);
  return ring;
}

/* ---- Cutting into areas ---------------------------------------------- */

/* A box of areas: columns c0 to c1 - 1, rows r0 to r1 - 1. */
struct Box {
  long long c0, r0, c1, r1;
};

/* Cuts g, which lies in box, into single areas; returns the number of
 * non-empty pieces. */
static long long CutToAreas(GEOSContextHandle_t ctx, const GEOSGeometry* g, struct Box box) {
  if (box.c1 - box.c0 == 1 && box.r1 - box.r0 == 1) return 1;
  struct Box half[2] = {box, box};
  if (box.c1 - box.c0 >= box.r1 - box.r0) {
    half[0].c1 = half[1].c0 = box.c0 + (box.c1 - box.c0) / 2;
  } else {
    half[0].r1 = half[1].r0 = box.r0 + (box.r1 - box.r0) / 2;
  }
  long long pieces = 0;
  for (int k = 0; k < 2; ++k) {
    GEOSGeometry* part = GEOSClipByRect_r(
        ctx, g, (double)(half[k].c0 * kAreaUnits), (double)(half[k].r0 * kAreaUnits),
        (double)(half[k].c1 * kAreaUnits), (double)(half[k].r1 * kAreaUnits));
    if (!part) Fail("GEOSClipByRect_r failed");
    if (!GEOSisEmpty_r(ctx, part)) pieces += CutToAreas(ctx, part, half[k]);
    GEOSGeom_destroy_r(ctx, part);
  }
  return pieces;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: geos_clip FILE.sca\n");
    return 2;
  }
  const double wall0 = WallNow(), cpu0 = CpuNow();
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSContext_setErrorMessageHandler_r(ctx, GeosMessage, NULL);

  struct Ring ring = ReadOutline(argv[1]);
  const size_t vertices = ring.n;
  Push(&ring, ring.xy[0], ring.xy[1]); /* GEOS wants the ring closed */
  GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(ctx, ring.xy, (unsigned)ring.n, 0, 0);
  GEOSGeometry* shell = seq ? GEOSGeom_createLinearRing_r(ctx, seq) : NULL;
  GEOSGeometry* polygon = shell ? GEOSGeom_createPolygon_r(ctx, shell, NULL, 0) : NULL;
  if (!polygon) Fail("%s: GEOS does not take the ring", argv[1]);

  /* The rectangle clipper wants a valid polygon. A ring that touches or
   * crosses itself on the whole points is mended first, outside the time
   * of the cutting; the tool takes such rings as they are. */
  const char valid = GEOSisValid_r(ctx, polygon);
  if (!valid) {
    char* why = GEOSisValidReason_r(ctx, polygon);
    fprintf(stderr, "geos_clip: %s: the ring is not valid on the grid (%s); mended\n", argv[1], why);
    GEOSFree_r(ctx, why);
    GEOSGeometry* mended = GEOSMakeValid_r(ctx, polygon);
    if (!mended) Fail("%s: GEOS cannot mend the ring", argv[1]);
    GEOSGeom_destroy_r(ctx, polygon);
    polygon = mended;
  }

  double xmin, ymin, xmax, ymax;
  if (!GEOSGeom_getExtent_r(ctx, polygon, &xmin, &ymin, &xmax, &ymax)) Fail("no extent");
  /* Areas whose closed square the extent reaches; a ring on a border line
   * touches the area beyond only along that line, which clips to nothing. */
  const struct Box box = {(long long)floor(xmin / kAreaUnits), (long long)floor(ymin / kAreaUnits),
                          (long long)floor(xmax / kAreaUnits) + 1,
                          (long long)floor(ymax / kAreaUnits) + 1};

  const double wall1 = WallNow(), cpu1 = CpuNow();
  const long long pieces = CutToAreas(ctx, polygon, box);
  const double wall2 = WallNow(), cpu2 = CpuNow();

  GEOSGeom_destroy_r(ctx, polygon);
  GEOS_finish_r(ctx);
  free(ring.xy);
  printf("geos_clip: %zu vertices, %lld x %lld areas in the box, %lld area pieces; "
         "cutting cpu_s=%.6f wall_s=%.6f; whole run cpu_s=%.6f wall_s=%.6f\n",
         vertices, box.c1 - box.c0, box.r1 - box.r0, pieces, cpu2 - cpu1, wall2 - wall1,
         CpuNow() - cpu0, WallNow() - wall0);
  return 0;
}
