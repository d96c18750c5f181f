/*
 * Collects a script of steps and plays it into the work files through the tool's own writing
 * procedures. Enter, Record and Tri append to one list and return the scenario, so calls chain and
 * their order is the order of writing. Play copies each step into the fields of State that those
 * procedures work on. It leaves the last block open, so whoever finishes the run has to call
 * EndCell.
 */
#include "assembly/scenario.h"

#include <random>

#include "lwm/cells.h"
#include "lwm/polygon_record.h"
#include "platform/work_files.h"

namespace kav::test {

Scenario& Scenario::Enter(float x, float y) {
  Step st;
  st.enter = true;
  st.x = x;
  st.y = y;
  steps.push_back(st);
  return *this;
}

Scenario& Scenario::Record(float area_x, float area_y, std::string kind,
                           std::vector<std::pair<float, float>> vertices) {
  Step st;
  st.x = area_x;
  st.y = area_y;
  st.kind = std::move(kind);
  st.vertices = std::move(vertices);
  steps.push_back(st);
  return *this;
}

Scenario& Scenario::Tri(float area_x, float area_y, int tag, std::string kind) {
  // Tags repeat after 200: 3 and 203 both give (3,0), (255,3), (3,255).
  const float t = static_cast<float>(tag % 200);
  return Record(area_x, area_y, std::move(kind), {{t, 0}, {255, t}, {t, 255}});
}

void Play(State& s, const Scenario& sc) {
  s.io.files.Create(kRecordsFile, "TEMP.TMP");
  s.io.files.Create(kOutputFile, "OUTPUT.ASM");
  for (const Scenario::Step& st : sc.steps) {
    if (st.enter) {
      s.place.XCell = st.x;
      s.place.YCell = st.y;
      // -1 means that no block is open yet, so the State must start with that value.
      if (s.io.book.XCelOld != -1) EndCell(s.out, s.io.book, s.io.tpl);
      StartCellAt(s.out, s.io.book, s.place.XCell, s.place.YCell);
      s.io.book.XCelOld = s.place.XCell;
      s.io.book.YCelOld = s.place.YCell;
      continue;
    }
    s.place.CelAreaX = st.x;
    s.place.CelAreaY = st.y;
    s.block.KindCur = st.kind;
    s.block.KindSel = 0;
    s.record.iStu2 = static_cast<int>(st.vertices.size());
    for (int i = 1; i <= s.record.iStu2; ++i) {
      s.poly.PolyX[i] = st.vertices[static_cast<std::size_t>(i - 1)].first;
      s.poly.PolyY[i] = st.vertices[static_cast<std::size_t>(i - 1)].second;
    }
    // The loop relies on the two calls lowering iStu2, so an outline too long for one record comes
    // round again and gets another head. A step with fewer than two vertices writes nothing.
    while (s.record.iStu2 > 1) {
      WritePolygonHead(s);
      WritePolygonBody(s);
    }
  }
}

Scenario RandomScenario(unsigned seed, int cell_changes, int max_records_per_stretch) {
  // A seed repeats its scenario with the same standard library, but std::uniform_int_distribution
  // may give other numbers with another one.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* kinds[] = {"; water", "; grassland", "", "; lake poly", "; island LAND"};
  Scenario sc;
  std::vector<std::pair<int, int>> seen;
  int tag = 0;
  for (int c = 0; c < cell_changes; ++c) {
    // Now and then go back to a cell entered before.
    if (!seen.empty() && pick(0, 3) == 0) {
      auto [x, y] = seen[static_cast<std::size_t>(pick(0, static_cast<int>(seen.size()) - 1))];
      sc.Enter(static_cast<float>(x), static_cast<float>(y));
    } else {
      int x = pick(0, 767), y = pick(0, 511);
      seen.emplace_back(x, y);
      sc.Enter(static_cast<float>(x), static_cast<float>(y));
    }
    const int records = pick(0, max_records_per_stretch);
    for (int r = 0; r < records; ++r) {
      // About three draws in four fall in columns 4 to 6, and likewise rows 6 and 7, so areas
      // repeat often within a cell.
      const float ax = static_cast<float>(pick(0, 3) == 0 ? pick(0, 31) : pick(4, 6));
      const float ay = static_cast<float>(pick(0, 3) == 0 ? pick(0, 31) : pick(6, 7));
      const std::string kind = kinds[pick(0, 4)];
      if (pick(0, 9) == 0) {
        // A long piece, split into several records.
        std::vector<std::pair<float, float>> v;
        // x runs from 0 to 255 and y rises by 50 with each new run: with tag 5, vertex 300 is (44,
        // 55).
        const int n = pick(60, 700);
        for (int i = 0; i < n; ++i)
          v.emplace_back(static_cast<float>(i % 256), static_cast<float>((i / 256) * 50 + tag % 7));
        sc.Record(ax, ay, kind, v);
      } else {
        sc.Tri(ax, ay, ++tag, kind);
      }
    }
  }
  return sc;
}

}  // namespace kav::test
