// The finished output file and the temporary files of the final assembly:
// exact listings for small cases, and equality with a transcription of the
// re-reading algorithm on mixed and large ones.
#include "assembly/assemble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assembly/reference_assembly.h"
#include "assembly/scenario.h"
#include "driver/statement_loop.h"
#include "lwm/cells.h"
#include "lwm/polygon_record.h"
#include "output_invariants.h"
#include "test_support.h"

namespace kav {
namespace {

using Lines = std::vector<std::string>;

const std::string R = "; " + std::string(105, '-');

const Lines kLwmHeader = {
    "LWMHeader   label   word",
    "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd",
    "",
    "LWMStart        label   word",
    R,
    "    datamark_v0 label   word",
    "",
};

const Lines kTrailer = {"", "LWMEnd      label   word", R, ""};

Lines Cat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Lines FileHeader(const std::string& comment, const std::string& bgl) {
  return {R, "include TDFMacros.inc", "include TDFHeaders.inc", R, comment, " ", bgl, ""};
}

// Runs the tool's end-of-input phase on a played scenario.
struct Finished {
  test::StateFixture f;
  explicit Finished(const test::Scenario& sc) {
    test::Play(f.s, sc);
    test::FinishRun(f.s);
  }
  Lines File(const std::string& name) { return test::CrLfLines(f.dir.Read(name)); }
  Lines Output() { return File("OUTPUT.ASM"); }
};

// The lines of one record as the output shows it, from its draw line on.
Lines RecordLines(int ax, int ay, const std::string& kind, const Lines& points,
                  const std::string& poly_line) {
  Lines l = {"        LWMDataAreaDrawPolygons  1, 3, 1,  " + std::to_string(ax) + ",  " +
                 std::to_string(ay),
             kind, poly_line, ""};
  for (const std::string& p : points) l.push_back("      LWMPoint " + p);
  l.push_back("");
  return l;
}

Lines TriLines(int ax, int ay, int tag, const std::string& kind = "; water") {
  const std::string t = std::to_string(tag);
  return RecordLines(ax, ay, kind, {" " + t + ",  0", " 255,  " + t, " " + t + ",  255"},
                     "         LWMPoly2  3, 0, 0, -9999, 0");
}

TEST(FinalAssembly, EmptyRunGivesTheEmptyCaseByteForByte) {
  test::ScratchDir dir;
  test::RunResult r = test::RunConversion(dir, "");
  ASSERT_EQ(r.status, 0);
  const Lines index = {"",  R, "    LWMIndexStart   label   word",
                       "  LWMIndexHeader  0, LWMIndexData", "    LWMIndexData    label   word",
                       "", R, ""};
  const Lines expected = Cat({FileHeader(";  LWM Method1 LWM-Masks 90  -180",
                                         "BGLHeader -92,  89, -179,  194, LWMHeader, "
                                         "TerrainHeaderStart"),
                              kLwmHeader, index, kTrailer});
  std::string bytes;
  for (const std::string& l : expected) bytes += l + "\r\n";
  EXPECT_EQ(dir.Read("OUTPUT.ASM"), bytes);
  EXPECT_EQ(dir.Read("TEMP.TMP"),
            "    datamark_v0  label word\r\n" + R + "\r\nCellv_-1_-1    EQU  LWMCellID 0, 0, 3, -1, -1\r\n");
  EXPECT_EQ(dir.Read("TEMP$2.TMP"), "VTPStartCellID 0, \r\n");
  EXPECT_NE(r.console.find("Output is to: OUTPUT.ASM"), std::string::npos);
}

TEST(FinalAssembly, OneCellOneRecordGivesTheWholeListing) {
  // Built directly: cell 23, 208; a record of area 5, 7 with four vertices
  // and the kind line "; water"; no RefPoint, so no altitude.
  test::StateFixture f;
  f.files.Create(kRecordsFile, "TEMP.TMP");
  f.files.Create(kOutputFile, "OUTPUT.ASM");
  f.s.place.XCell = 23;
  f.s.place.YCell = 208;
  StartCellAt(f.s.out, f.s.io.book, f.s.place.XCell, f.s.place.YCell);
  f.s.io.book.XCelOld = 23;
  f.s.io.book.YCelOld = 208;
  f.s.block.KindCur = "; water";
  f.s.place.CelAreaX = 5;
  f.s.place.CelAreaY = 7;
  const float xs[] = {0, 255, 255, 0}, ys[] = {0, 0, 255, 255};
  for (int i = 1; i <= 4; ++i) {
    f.s.poly.PolyX[i] = xs[i - 1];
    f.s.poly.PolyY[i] = ys[i - 1];
  }
  f.s.record.iStu2 = 4;
  WritePolygonHead(f.s);
  WritePolygonBody(f.s);
  test::FinishRun(f.s);

  const Lines listing = {
      R,
      "include TDFMacros.inc",
      "include TDFHeaders.inc",
      R,
      ";  LWM Method1 LWM-Masks 16.875  -169.2188",
      " ",
      "BGLHeader  18,  15, -168, -171, LWMHeader, TerrainHeaderStart",
      "",
      "LWMHeader   label   word",
      "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd",
      "",
      "LWMStart        label   word",
      R,
      "    datamark_v0 label   word",
      "",
      "        LWMDataAreaDrawPolygons  1, 3, 1,  5,  7",
      "; water",
      "         LWMPoly2  4, 0, 0, -9999, 0",
      "",
      "      LWMPoint  0,  0",
      "      LWMPoint  255,  0",
      "      LWMPoint  255,  255",
      "      LWMPoint  0,  255",
      "",
      "    datamark_v1  label word",
      R,
      "Cellv_23_208    EQU  LWMCellID 0, 0, 3,  23,  208",
      "",
      "",
      "",
      R,
      "    LWMIndexStart   label   word",
      "  LWMIndexHeader  1, LWMIndexData",
      "    LWMIndexData    label   word",
      "    LWMIndexEntry Cellv_23_208, LWMStart, datamark_v0, datamark_v1",
      "",
      R,
      "",
      "",
      "LWMEnd      label   word",
      R,
      "",
  };
  const std::string bytes = f.dir.Read("OUTPUT.ASM");
  const Lines got = test::CrLfLines(bytes);
  ASSERT_EQ(got.size(), listing.size());
  for (std::size_t k = 0; k < listing.size(); ++k) EXPECT_EQ(got[k], listing[k]) << "line " << k + 1;
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");

  // The temporary files keep the cell's stages.
  EXPECT_EQ(test::CrLfLines(f.dir.Read("TEMP$3.TMP")),
            Cat({{""}, Lines(listing.begin() + 15, listing.begin() + 27),
                 {"Cellv_23_208    EQU  LWMCellID 0, 0, 3,  23,  208", ""}}));
}

// The cell data of an output file: the lines after the LWM header block, up
// to the empty line and rule line that open the index.
Lines CellData(const Lines& out) {
  std::size_t from = kLwmHeader.size() + 8, to = out.size();
  while (to > 0 && out[to - 1] != "    LWMIndexStart   label   word") --to;
  return Lines(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(to) - 3);
}

Lines Closing(int j, const std::string& cell, const std::string& nums) {
  return {"    datamark_v" + std::to_string(j) + "  label word", R,
          "Cellv_" + cell + "    EQU  LWMCellID 0, 0, 3, " + nums, "", ""};
}

TEST(FinalAssembly, RecordsOfACellComeInAreaOrderWithTheirEmptyLines) {
  // Areas (5,7), (2,7), (5,7) in that order: (2,7) first, then both (5,7)
  // records in the order written. Each record but the last one of the file
  // carries the leading empty line of the record after it.
  test::Scenario sc;
  sc.Enter(23, 208).Tri(5, 7, 1).Tri(2, 7, 2).Tri(5, 7, 3);
  Finished run(sc);
  Lines r1 = TriLines(5, 7, 1), r2 = TriLines(2, 7, 2), r3 = TriLines(5, 7, 3);
  r1.push_back("");
  r2.push_back("");
  EXPECT_EQ(CellData(run.Output()),
            Cat({r2, r1, r3, Closing(1, "23_208", " 23,  208")}));
}

TEST(FinalAssembly, LastRecordOfTheFileWrittenFirstKeepsOneEmptyLine) {
  test::Scenario sc;
  sc.Enter(23, 208).Tri(9, 7, 1).Tri(3, 2, 2);
  Finished run(sc);
  Lines r1 = TriLines(9, 7, 1), r2 = TriLines(3, 2, 2);
  r1.push_back("");
  EXPECT_EQ(CellData(run.Output()), Cat({r2, r1, Closing(1, "23_208", " 23,  208")}));
}

TEST(FinalAssembly, ThreeCellsSortedRowsThenColumnsWithTheirIndex) {
  test::Scenario sc;
  sc.Enter(24, 208).Tri(1, 1, 1).Enter(23, 209).Tri(1, 1, 2).Enter(23, 208).Tri(1, 1, 3);
  Finished run(sc);
  const Lines out = run.Output();
  EXPECT_EQ(CellData(out), Cat({TriLines(1, 1, 3), Closing(1, "23_208", " 23,  208"),
                                TriLines(1, 1, 1), Closing(2, "24_208", " 24,  208"),
                                TriLines(1, 1, 2), Closing(3, "23_209", " 23,  209")}));
  const Lines index(out.end() - 12, out.end() - 4);
  EXPECT_EQ(index, (Lines{"  LWMIndexHeader  3, LWMIndexData", "    LWMIndexData    label   word",
                          "    LWMIndexEntry Cellv_23_208, LWMStart, datamark_v0, datamark_v1",
                          "    LWMIndexEntry Cellv_24_208, LWMStart, datamark_v1, datamark_v2",
                          "    LWMIndexEntry Cellv_23_209, LWMStart, datamark_v2, datamark_v3", "",
                          R, ""}));
  // Cells 23..24, rows 208..209.
  // Largest row 209 and largest column 24 give the comment's position.
  EXPECT_EQ(out[4], ";  LWM Method1 LWM-Masks 16.52344  -168.75");
}

TEST(FinalAssembly, CellEnteredTwiceGathersBothBlocksFirstBlockFirst) {
  test::Scenario sc;
  sc.Enter(23, 208).Tri(4, 4, 1).Enter(24, 208).Tri(4, 4, 2).Enter(23, 208).Tri(4, 4, 3);
  Finished run(sc);
  Lines second = run.File("TEMP$2.TMP");
  Lines a = TriLines(4, 4, 1), b = TriLines(4, 4, 3);
  Lines expected = {"VTPStartCellID 0, ", ""};
  expected = Cat({expected, a, {""}, b,
                  {"    datamark_v1  label word", R,
                   "Cellv_23_208    EQU  LWMCellID 0, 0, 3,  23,  208", "", "vtpstartcellid", ""},
                  TriLines(4, 4, 2),
                  {"    datamark_v2  label word", R,
                   "Cellv_24_208    EQU  LWMCellID 0, 0, 3,  24,  208", "", "vtpstartcellid"}});
  EXPECT_EQ(second, expected);
  a.push_back("");
  EXPECT_EQ(CellData(run.Output()), Cat({a, b, Closing(1, "23_208", " 23,  208"), TriLines(4, 4, 2),
                                         Closing(2, "24_208", " 24,  208")}));
}

TEST(FinalAssembly, CellWithoutRecordsGetsOnlyItsClosingLines) {
  test::Scenario sc;
  sc.Enter(100, 50).Enter(101, 50).Tri(0, 0, 7).Enter(102, 50);
  Finished run(sc);
  EXPECT_EQ(CellData(run.Output()),
            Cat({Closing(1, "100_50", " 100,  50"), TriLines(0, 0, 7),
                 Closing(2, "101_50", " 101,  50"), Closing(3, "102_50", " 102,  50")}));
  // The last cell's stage in TEMP$3.TMP: nothing but its closing lines.
  EXPECT_EQ(run.File("TEMP$3.TMP"),
            (Lines{"    datamark_v3  label word", R,
                   "Cellv_102_50    EQU  LWMCellID 0, 0, 3,  102,  50",
                   "Cellv_102_50    EQU  LWMCellID 0, 0, 3,  102,  50", ""}));
}

TEST(FinalAssembly, KindLineWithMarkerWordsIsCopiedLikeAnyOther) {
  // A kind comment that names every marker word must neither end its cell
  // block, nor start a record, a cell or a cell's closing lines.
  const std::string kind = "; water DATAMARK LWMCellID VTPStartCellID LWMDataAreaDrawPolygons";
  test::Scenario sc;
  sc.Enter(23, 208).Tri(5, 7, 1, kind).Tri(2, 7, 2, kind).Enter(24, 208).Tri(5, 7, 3, kind);
  Finished run(sc);
  Lines r1 = TriLines(5, 7, 1, kind), r2 = TriLines(2, 7, 2, kind);
  r1.push_back("");
  EXPECT_EQ(CellData(run.Output()), Cat({r2, r1, Closing(1, "23_208", " 23,  208"),
                                         TriLines(5, 7, 3, kind), Closing(2, "24_208", " 24,  208")}));
  EXPECT_EQ(run.File("TEMP$3.TMP").size(), TriLines(5, 7, 3, kind).size() + 1 + 5);
}

// Finishes the same scenario with the tool and with the reference, and
// compares the output file and the temporary files byte for byte. before
// and after, when given, act on both states around the scenario; the output
// invariants are checked only for output a real run can give.
void ExpectSameAsReference(const test::Scenario& sc,
                           const std::function<void(State&)>& before = {},
                           const std::function<void(State&)>& after = {},
                           bool real_output = true) {
  test::StateFixture tool, ref;
  for (State* s : {&tool.s, &ref.s}) {
    if (before) before(*s);
    test::Play(*s, sc);
    if (after) after(*s);
  }
  test::FinishRun(tool.s);
  test::ReferenceFinish(ref.s);
  for (const char* name : test::kRunFiles) {
    const std::string a = tool.dir.Read(name), b = ref.dir.Read(name);
    ASSERT_EQ(a.size(), b.size()) << name;
    EXPECT_TRUE(a == b) << name << " differs";
  }
  EXPECT_EQ(tool.s.io.book.CellCount, ref.s.io.book.CellCount);
  EXPECT_EQ(tool.s.assembly.lists.iArea, ref.s.assembly.lists.iArea);
  if (!real_output) return;
  for (const std::string& fault : test::CheckOutputInvariants(tool.dir.Read("OUTPUT.ASM")))
    ADD_FAILURE() << fault;
}

TEST(FinalAssembly, EqualsTheReReadingAlgorithmOnIrregularBlocks) {
  // Records outside any block, a block opened inside another one, and a
  // block that runs to the end of the file: the search for a cell stops at
  // the first datamark line after the cell start line it found and goes on
  // behind it.
  auto build = [](State& s) {
    s.io.files.Create(kRecordsFile, "TEMP.TMP");
    s.io.files.Create(kOutputFile, "OUTPUT.ASM");
    auto tri = [&](float ax, float ay, float tag) {
      s.place.CelAreaX = ax;
      s.place.CelAreaY = ay;
      s.block.KindCur = "; water";
      s.record.iStu2 = 3;
      s.poly.PolyX[1] = tag, s.poly.PolyY[1] = 0, s.poly.PolyX[2] = 255, s.poly.PolyY[2] = tag;
      s.poly.PolyX[3] = tag, s.poly.PolyY[3] = 255;
      WritePolygonHead(s);
      WritePolygonBody(s);
    };
    auto start = [&](float x, float y) {
      s.place.XCell = x, s.place.YCell = y;
      StartCellAt(s.out, s.io.book, s.place.XCell, s.place.YCell);
      s.io.book.XCelOld = x, s.io.book.YCelOld = y;
    };
    tri(1, 1, 1);  // before any block
    start(5, 5);
    tri(2, 2, 2);
    start(6, 5);  // opened without closing 5, 5
    tri(3, 3, 3);
    EndCell(s.out, s.io.book, s.io.tpl);
    start(5, 5);
    tri(4, 4, 4);
    start(5, 5);  // again inside its own block
    tri(0, 4, 5);
    EndCell(s.out, s.io.book, s.io.tpl);
    tri(7, 7, 6);  // between blocks
    start(6, 5);
    tri(9, 9, 7);  // the last block; FinishRun closes it
  };
  test::StateFixture tool, ref;
  build(tool.s);
  build(ref.s);
  test::FinishRun(tool.s);
  test::ReferenceFinish(ref.s);
  for (const char* name : {"OUTPUT.ASM", "TEMP$2.TMP", "TEMP$3.TMP"})
    EXPECT_EQ(test::CrLfLines(tool.dir.Read(name)), test::CrLfLines(ref.dir.Read(name))) << name;
}

TEST(FinalAssembly, EqualsTheReReadingAlgorithmOnMixedRuns) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSameAsReference(test::RandomScenario(seed, 40, 6));
  }
}

TEST(FinalAssembly, EqualsTheReReadingAlgorithmWhateverTheNotesOfTheWritesTell) {
  // The tool notes the marker lines of TEMP.TMP while writing it and reads
  // the file line by line only where the notes fall short: a record line
  // with a marker word where none belongs, or a line written past them.
  const char* const altitudes[] = {"-9999 datamark", "-9999 LWMCellID",
                                   "-9999 lwmdataareadrawpolygons"};
  const auto line_past_the_notes = [](State& s) {
    s.io.files.WriteLine(kRecordsFile, "VTPStartCellID 0,  1,  2");
  };
  for (unsigned seed = 21; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const test::Scenario sc = test::RandomScenario(seed, 30, 5);
    for (const char* altitude : altitudes)
      ExpectSameAsReference(
          sc, [altitude](State& s) { s.block.Hoehe = altitude; }, {}, false);
    ExpectSameAsReference(sc, {}, line_past_the_notes, false);
  }
}

TEST(FinalAssembly, EqualsTheReReadingAlgorithmWithMarkerWordsInKindLines) {
  test::Scenario sc;
  const char* odd[] = {"; lake datamark", "; LWMCellID water", "; vtpstartcellid poly",
                       "; lwmdataareadrawpolygons island", "datamark"};
  int tag = 0;
  for (int c = 0; c < 6; ++c) {
    sc.Enter(static_cast<float>(300 - c), static_cast<float>(200 + c % 2));
    for (int r = 0; r < 5; ++r) sc.Tri(static_cast<float>((r * 7) % 4), 3, ++tag, odd[(c + r) % 5]);
  }
  sc.Enter(300, 200).Tri(0, 3, ++tag, odd[0]);
  // A kind line that begins like a record's draw line.
  sc.Enter(299, 201).Tri(1, 3, ++tag, "        LWMDataAreaDrawPolygons  1, 3, 1,  9,  9 coastline");
  ExpectSameAsReference(sc);
}

TEST(FinalAssembly, MoreThanAThousandCellsWithRecordsAndReturns) {
  // More cells than the former fixed lists held (all different, as 1536 is
  // the first step that repeats both), with a record in every third one and
  // returns to cell 0, 0. The expected data is built here cell by cell:
  // sorted cells, each with its records in stable area order.
  struct Rec {
    int ax, ay, tag;
  };
  std::map<std::pair<int, int>, std::vector<Rec>> cells;  // key: row, column
  test::Scenario sc;
  int tag = 0;
  auto tri = [&](int x, int y, int ax, int ay) {
    sc.Tri(static_cast<float>(ax), static_cast<float>(ay), ++tag);
    cells[{y, x}].push_back({ax, ay, tag % 200});
  };
  for (int c = 0; c < 1150; ++c) {
    const int x = (c * 37) % 768, y = (c * 11) % 512;
    sc.Enter(static_cast<float>(x), static_cast<float>(y));
    cells[{y, x}];
    if (c % 3 == 0) tri(x, y, c % 32, c % 5);
    if (c % 100 == 0) {
      sc.Enter(0, 0);
      tri(0, 0, 1, 1);
    }
  }
  Finished run(sc);
  Lines expected;
  int j = 0;
  for (auto& [cell, recs] : cells) {
    std::vector<std::size_t> order(recs.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::pair(recs[a].ay, recs[a].ax) < std::pair(recs[b].ay, recs[b].ax);
    });
    auto append = [&](const Lines& l) { expected.insert(expected.end(), l.begin(), l.end()); };
    for (std::size_t k : order) {
      append(TriLines(recs[k].ax, recs[k].ay, recs[k].tag));
      if (k + 1 < recs.size()) expected.push_back("");
    }
    const std::string x = std::to_string(cell.second), y = std::to_string(cell.first);
    append(Closing(++j, x + "_" + y, " " + x + ",  " + y));
  }
  ASSERT_EQ(j, 1150);
  const Lines out = run.Output();
  EXPECT_EQ(CellData(out), expected);
  EXPECT_EQ(run.f.s.io.book.CellCount, 1150);
  EXPECT_EQ(std::count(out.begin(), out.end(), "  LWMIndexHeader  1150, LWMIndexData"), 1);
  EXPECT_EQ(out[out.size() - 8], "    LWMIndexEntry Cellv_" + std::to_string(cells.rbegin()->first.second) +
                                     "_" + std::to_string(cells.rbegin()->first.first) +
                                     ", LWMStart, datamark_v1149, datamark_v1150");
}

TEST(FinalAssembly, EqualsTheReReadingAlgorithmOnManyCells) {
  test::Scenario sc;
  int tag = 0;
  for (int c = 0; c < 150; ++c) {
    sc.Enter(static_cast<float>((c * 37) % 768), static_cast<float>((c * 11) % 512));
    if (c % 3 == 0) sc.Tri(static_cast<float>(c % 32), static_cast<float>(c % 5), ++tag);
    if (c % 10 == 0) sc.Enter(0, 0).Tri(1, 1, ++tag);
  }
  ExpectSameAsReference(sc);
}

TEST(FinalAssembly, MoreThanAThousandRecordsInOneCell) {
  test::Scenario sc;
  sc.Enter(10, 10);
  for (int r = 0; r < 1100; ++r) sc.Tri(static_cast<float>(31 - r % 32), static_cast<float>(r % 3), r);
  ExpectSameAsReference(sc);
}

TEST(FinalAssembly, ACellTooLargeToHoldBesideSmallOnes) {
  // Over 4 MB of records in one cell: read back from TEMP$3.TMP rather
  // than held, while the cells around it are held.
  std::vector<std::pair<float, float>> ring;
  for (int k = 0; k < 300; ++k)
    ring.emplace_back(static_cast<float>(k % 200 + 20), static_cast<float>(k % 7 == 0 ? 0 : 255 - k % 200));
  test::Scenario sc;
  sc.Enter(11, 10).Tri(3, 4, 1);
  sc.Enter(10, 10);
  for (int r = 0; r < 620; ++r) sc.Record(static_cast<float>(31 - r % 32), static_cast<float>(r % 5), "; water", ring);
  sc.Enter(12, 10).Tri(0, 0, 2);
  sc.Enter(10, 10).Tri(1, 1, 3);
  ExpectSameAsReference(sc);
}

}  // namespace
}  // namespace kav
