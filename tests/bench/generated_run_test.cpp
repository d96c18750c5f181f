// A whole conversion of a generated input of medium size (20 000 vertices
// in about 200 polygons over 3 x 2 degrees, many of them across areas and
// cells), checked byte for byte through checksums of the output file and
// the three work files. The expected values were taken from the tool when
// outlines beyond one area were first cut into their exact parts, so they
// hold every later shortcut to the same bytes.
//
// They change only when the conversion changes on purpose. Then run
//   KAVELOR_PRINT_CHECKSUMS=1 kavelor_tests --gtest_filter='GeneratedRun.*'
// which prints the new values in the form of kExpected below, and commit
// them with the change that explains them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scasm_gen.h"
#include "test_support.h"

namespace kav {
namespace {

// FNV-1a, 64 bits.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

struct FileSum {
  const char* name;
  std::size_t size;
  std::uint64_t fnv;
};

constexpr FileSum kExpected[] = {
    {"OUTPUT.ASM", 4018378, 0x91a259678401cec3ull},
    {"TEMP.TMP", 4229678, 0x2769b647b9c64d28ull},
    {"TEMP$2.TMP", 4014350, 0x9477cb2dd5f461d2ull},
    {"TEMP$3.TMP", 52165, 0x4ae0a512e2895dd3ull},
};

// Outlines finished in turn, and on threads beside the statement loop.
class GeneratedRun : public testing::TestWithParam<int> {};

TEST_P(GeneratedRun, MediumInputGivesTheRecordedFiles) {
  kavbench::GenOptions opt;
  opt.seed = 7;
  opt.vertices = 20000;
  std::ostringstream input;
  kavbench::GenerateScasm(opt, input);

  test::ScratchDir dir;
  const int threads = GetParam();
  const test::RunResult run = test::RunConversion(dir, input.str(), threads);
  ASSERT_EQ(run.status, 0) << run.console;

  const bool print = std::getenv("KAVELOR_PRINT_CHECKSUMS") != nullptr;
  for (const FileSum& want : kExpected) {
    const std::string bytes = dir.Read(want.name);
    const std::uint64_t fnv = Fnv1a(bytes);
    if (print)
      std::printf("    {\"%s\", %zu, 0x%016llxull},\n", want.name, bytes.size(),
                  static_cast<unsigned long long>(fnv));
    EXPECT_EQ(bytes.size(), want.size) << want.name;
    EXPECT_EQ(fnv, want.fnv) << want.name << " differs from the recorded conversion";
  }
}

INSTANTIATE_TEST_SUITE_P(FinishThreads, GeneratedRun, testing::Values(0, 3));

}  // namespace
}  // namespace kav
