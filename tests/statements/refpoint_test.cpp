/*
 * Checks the reading of a RefPoint statement, from single position tokens through whole statements
 * to the change of block they cause. Most tests put text into the input file, read the statement's
 * first line into CurLine and call ReadRefPoint, which fetches further lines itself. The results
 * stand in the shared State: position and scale in ref, altitude and kind texts in block, the
 * pending comment and the block count in context. The tests at the end watch through the
 * OnOutlineFinished hook what a closing block hands on.
 */
#include "statements/refpoint.h"

#include <gtest/gtest.h>

#include "statements/input_support.h"
#include "statements/position_token.h"

namespace kav {
namespace {

using test::OpenInput;
using test::ReadStatement;
using test::StateFixture;

TEST(ReadPositionToken, ReadsTheThreeFormsAndHemispheres) {
  struct Case {
    const char* token;
    bool latitude;
    double want;
  } cases[] = {
      {"N47:30:36 ", true, 47.51},
      {"S47:30:36 ", true, -47.51},
      {"-47:30:36 ", true, -47.51},
      {"n47:30:36 ", true, 47.51},
      {"E8:30.5 ", false, 8 + 30.5 / 60},
      {"W8:30.5 ", false, -(8 + 30.5 / 60)},
      {"w8:30.5 ", false, -(8 + 30.5 / 60)},
      {"8.5 ", false, 8.5},
      {"N47.25 ", true, 47.25},
      {"S0.5 ", true, -0.5},
      // The letter only works in front of the number.
      {"47.5N ", true, 0},
      // A letter of the other axis is no hemisphere: read from the start.
      {"E8:30:00 ", true, 0.5},
      // More than two colons: the seconds run from the second colon on.
      {"N1:2:3:4 ", true, 1 + 2 / 60.0 + 3 / 3600.0},
      {"N ", true, 0},
      {"Nabc:x:y ", true, 0},
  };
  for (const Case& c : cases) {
    double got =
        c.latitude ? ReadPositionToken(c.token, 'n', 's') : ReadPositionToken(c.token, 'e', 'w');
    // The sums of minutes and seconds are not exact in binary, hence the tolerance: 47:30:36 is 47
    // + 30/60 + 36/3600 = 47.51.
    EXPECT_NEAR(got, c.want, 1e-12) << c.token;
  }
}

struct RefPointRun {
  StateFixture f;
  explicit RefPointRun(const std::string& input) {
    OpenInput(f, "; first line\n" + input);
    ReadStatement(f);
    ReadStatement(f);
    ReadRefPoint(f.s);
  }
};

TEST(ReadRefPoint, ReadsScalePositionAndAltitude) {
  RefPointRun r("RefPoint( rel :lake 2.5 N47:30:00 E8:30:00 e= 420 )\n");
  State& s = r.f.s;
  EXPECT_EQ(s.ref.SFaktor, 2.5f);
  EXPECT_DOUBLE_EQ(s.ref.Lat, 47.5);
  EXPECT_DOUBLE_EQ(s.ref.Lon, 8.5);
  EXPECT_EQ(s.block.Hoehe, " 420");
  EXPECT_EQ(s.block.Frakt, "0");
  EXPECT_EQ(s.context.BlockCount, 1);
  EXPECT_EQ(r.f.con.out, ".");
  EXPECT_TRUE(r.f.con.diagnostics.empty());
}

TEST(ReadRefPoint, ReadsAltitudeAndItsFraction) {
  struct Case {
    const char* line;
    // The altitude rounded down to whole metres, as text with a blank in the place of the sign
    // unless it is negative: 420.5 gives " 420", but -3.5 gives "-4". Without an "e=" it is
    // "-9999".
    const char* hoehe;
    // What rounding down left over, in steps of 1/128: 0.25 gives 32 and 0.0078125 gives 1. It is
    // added upwards for negative altitudes too, so -3.5 is -4 + 64/128.
    const char* frakt;
    bool warns;  // the altitude text is no number
  } cases[] = {
      {"RefPoint( rel :a 1 N1 E1 e= 420 )", " 420", "0", false},
      {"RefPoint( rel :a 1 N1 E1 e= 420.5 )", " 420", " 64", false},
      {"RefPoint( rel :a 1 N1 E1 e= -3.5 )", "-4", " 64", false},
      {"RefPoint( rel :a 1 N1 E1 E= 12.25 )", " 12", " 32", false},
      {"RefPoint( rel :a 1 N1 E1 e= 0.0078125 )", " 0", " 1", false},
      {"RefPoint( rel :a 1 N1 E1 )", "-9999", "0", false},
      // The number behind "e=" with or without blanks between; blank runs
      // and TABs are one blank in normal form.
      {"RefPoint( rel :a 1 N1 E1 e=420 )", " 420", "0", false},
      {"RefPoint( rel :a 1 N1 E1 E=420 )", " 420", "0", false},
      {"RefPoint( rel :a 1 N1 E1 e=  420 )", " 420", "0", false},
      {"RefPoint( rel :a 1 N1 E1 e=\t420 )", " 420", "0", false},
      {"RefPoint( rel :a 1 N1 E1 e=-3.5 )", "-4", " 64", false},
      {"RefPoint( rel :a 1 N1 E1 e=1500 )", " 1500", "0", false},
      {"RefPoint( rel :a 1 N1 E1 e=.5 )", " 0", " 64", false},
      // No number there: read as before, from the second character behind
      // the "=", with a warning.
      {"RefPoint( rel :a 1 N1 E1 e=abc )", " 0", "0", true},
      {"RefPoint( rel :a 1 N1 E1 e= )", " 0", "0", true},
      {"RefPoint( rel :a 1 N1 E1 e=)", " 0", "0", true},
      {"RefPoint( rel :a 1 N1 E1 e=\n)", " 0", "0", true},
      {"RefPoint( rel :a 1 N1 E1 e= nan )", " 0", "0", true},
      {"RefPoint( rel :a 1 N1 E1 e=x25 )", " 25", "0", true},
  };
  for (const Case& c : cases) {
    RefPointRun r(std::string(c.line) + "\n");
    EXPECT_EQ(r.f.s.block.Hoehe, c.hoehe) << c.line;
    EXPECT_EQ(r.f.s.block.Frakt, c.frakt) << c.line;
    if (c.warns) {
      ASSERT_EQ(r.f.con.diagnostics.size(), 1u) << c.line;
      // The warning shows the altitude without the blank in front, so hoehe + 1 skips one
      // character. That holds because no case that warns has a negative altitude.
      EXPECT_EQ(r.f.con.diagnostics[0],
                std::string("kavelor: warning: in.sca:2: RefPoint altitude behind \"e=\" is no "
                            "number; it reads as ") +
                    (c.hoehe + 1) + " m")
          << c.line;
    } else {
      // The message is evaluated only when the check fails, and then there is a first diagnostic
      // to index.
      EXPECT_TRUE(r.f.con.diagnostics.empty()) << c.line << ": " << r.f.con.diagnostics[0];
    }
  }
}

TEST(ReadRefPoint, WithoutScaleTheReadingShifts) {
  RefPointRun r("RefPoint( rel :lake N47:30:00 E8:30:00 e= 420 )\n");
  State& s = r.f.s;
  // The latitude token is taken as the scale, the longitude as the latitude.
  EXPECT_EQ(s.ref.SFaktor, 0.0f);
  // The token "E8:30:00" is read here with the letters n and s. The E is neither, so the degrees
  // count as 0 and only the 30 minutes remain: 30/60 = 0.5.
  EXPECT_DOUBLE_EQ(s.ref.Lat, 0.5);
  EXPECT_DOUBLE_EQ(s.ref.Lon, 0);
  EXPECT_EQ(s.block.Hoehe, " 420");
}

TEST(ReadRefPoint, JoinsAStatementOverSeveralLines) {
  RefPointRun r("RefPoint( rel :lake 1.0\n N47:30:36\n W8:30.5 e= 10 )\n");
  EXPECT_NEAR(r.f.s.ref.Lat, 47.51, 1e-12);
  EXPECT_NEAR(r.f.s.ref.Lon, -8.508333333333333, 1e-12);
  EXPECT_EQ(r.f.s.block.Hoehe, " 10");
}

TEST(ReadRefPoint, MissingTokensReadAsZeroWithAWarning) {
  struct Case {
    const char* line;
    // A scale that is absent reads as 1, whereas one that is present but no number reads as 0, as
    // in WithoutScaleTheReadingShifts.
    float scale;
    double lat, lon;
    const char* missing;
  } cases[] = {
      {"RefPoint( rel )", 1, 0, 0, "label, scale, latitude and longitude"},
      {"RefPoint( rel :x )", 1, 0, 0, "scale, latitude and longitude"},
      {"RefPoint( rel :x 2 )", 2, 0, 0, "latitude and longitude"},
      {"RefPoint( rel :x 2 N10 )", 2, 10, 0, "longitude"},
  };
  for (const Case& c : cases) {
    // A ")" has to come within five lines; the last line gives it.
    RefPointRun r(std::string(c.line) + "\n)\n");
    const State& s = r.f.s;
    EXPECT_EQ(s.ref.SFaktor, c.scale) << c.line;
    EXPECT_DOUBLE_EQ(s.ref.Lat, c.lat) << c.line;
    EXPECT_DOUBLE_EQ(s.ref.Lon, c.lon) << c.line;
    EXPECT_EQ(s.context.BlockCount, 1) << c.line;
    ASSERT_EQ(r.f.con.diagnostics.size(), 1u) << c.line;
    const std::string& w = r.f.con.diagnostics[0];
    EXPECT_NE(w.find("in.sca:2:"), std::string::npos) << w;
    // The words around the list pin both its ends. A search for "longitude" alone would also
    // accept a warning that names the latitude as missing.
    EXPECT_NE(w.find(std::string("without ") + c.missing + ";"), std::string::npos) << w;
  }
}

TEST(ReadRefPoint, RotatesTheKindLines) {
  StateFixture f;
  OpenInput(f,
            "RefPoint( rel :a 1 N1 E1 )\n"
            "RefPoint( rel :a 1 N1 E1 )\n"
            "RefPoint( rel :a 1 N1 E1 )\n");
  State& s = f.s;
  s.context.KindPending = "; poly water";
  ReadStatement(f);
  ReadRefPoint(s);
  // At the first RefPoint both take the pending comment.
  EXPECT_EQ(s.block.KindCur, "; poly water");
  EXPECT_EQ(s.block.KindPrev, "; poly water");
  EXPECT_EQ(s.context.KindPending, "");

  s.context.KindPending = "; poly land";
  ReadStatement(f);
  ReadRefPoint(s);
  EXPECT_EQ(s.block.KindCur, "; poly land");
  // The former KindCur has moved on to KindPrev before the pending comment took its place.
  EXPECT_EQ(s.block.KindPrev, "; poly water");

  ReadStatement(f);
  ReadRefPoint(s);
  // No comment came before this RefPoint, and the second one had used up KindPending. A kind is
  // therefore not inherited from the block before.
  EXPECT_EQ(s.block.KindCur, "");
  EXPECT_EQ(s.block.KindPrev, "; poly land");
  EXPECT_EQ(s.context.BlockCount, 3);
  EXPECT_EQ(f.con.out, "...");
}

TEST(FlushBlock, FinishesTheOpenOutline) {
  StateFixture f;
  test::CreateTemp(f);
  State& s = f.s;
  int finished = 0;
  s.hooks.OnOutlineFinished = [&](const OutlineClip& st, int) {
    ++finished;
    EXPECT_EQ(st.source.OutlineLon.size(), 3u);
  };
  // The outline is set directly, with iStu2 equal to the number of points in both vectors.
  // FlushBlock has to hand it to the hook first and empty it afterwards.
  s.record.iStu2 = 3;
  s.source.OutlineLon = {1, 2, 3};
  s.source.OutlineLat = {1, 2, 3};
  FlushBlock(s);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(s.record.iStu2, 0);
  EXPECT_TRUE(s.traced.TraceX.empty());
  EXPECT_EQ(s.block.KindSel, 0);
  EXPECT_TRUE(s.source.OutlineLon.empty());
  EXPECT_TRUE(s.source.OutlineLat.empty());
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

TEST(ReadRefPoint, WritesTheClosedBlockWithItsOwnAltitudeAndKind) {
  StateFixture f;
  test::OpenInput(f,
                  "; poly water\n"
                  "RefPoint( rel :a 1 N47.5 E8.5 e= 100 )\n"
                  "RRStart( 6 32 0 0 0 )\n"
                  "RoadCont( 50 0 0 )\n"
                  "RoadCont( 50 0 50 )\n"
                  "; poly land\n"
                  "RefPoint( rel :b 1 N10 E20 e= 200.5 )\n");
  // Copies of what the hook finds while the outline is being finished; by the time of the checks
  // the State has moved on to the second block.
  struct Seen {
    std::string hoehe, frakt, kind_prev, kind_cur;
    double lat;
    std::size_t vertices;
  };
  std::vector<Seen> seen;
  f.s.hooks.OnOutlineFinished = [&](const OutlineClip& s, int) {
    // The latitude comes from the live State and the rest from the clip handed over, which shows
    // how far the second RefPoint has been read at this moment.
    seen.push_back({s.block.Hoehe, s.block.Frakt, s.block.KindPrev, s.block.KindCur, f.s.ref.Lat,
                    s.source.OutlineLon.size()});
  };
  test::HandleAll(f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].vertices, 3u);
  // Position and scale are already the new block's; altitude not yet.
  EXPECT_EQ(seen[0].lat, 10);
  // If the new altitude were stored before the old outline is finished, the water of this block
  // would get the 200 of the next one.
  EXPECT_EQ(seen[0].hoehe, " 100");
  EXPECT_EQ(seen[0].frakt, "0");
  // The records take KindPrev, the closed block's comment.
  EXPECT_EQ(seen[0].kind_prev, "; poly water");
  EXPECT_EQ(seen[0].kind_cur, "; poly land");
  EXPECT_EQ(f.s.block.Hoehe, " 200");
  EXPECT_EQ(f.s.block.Frakt, " 64");
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_TRUE(f.s.source.OutlineLon.empty());
}

}  // namespace
}  // namespace kav
