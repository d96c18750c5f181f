// An input name that names no file, but one in another case, or with "\"
// for "/": the error names the file meant.
#include "driver/name_hint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/convert.h"
#include "platform/utf8_path.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

// Whether the file system of dir tells names apart by case (those of
// Windows and, by default, of macOS do not: there no hint is needed).
bool TellsCaseApart(const ScratchDir& dir) {
  dir.Write("probe", "");
  const bool apart = !std::filesystem::exists(dir.path() / "PROBE");
  std::filesystem::remove(dir.path() / "probe");
  return apart;
}

TEST(DidYouMean, NamesTheOneFileThatDiffersOnlyInCaseOrSeparator) {
  struct Case {
    std::vector<std::string> files;  // made in the folder, folders on the way too
    const char* typed;
    const char* hint;
  };
  const Case cases[] = {
      {{"LAKE.SCA"}, "lake.sca", "; did you mean LAKE.SCA?"},
      {{"LAKE.SCA"}, "Lake.Sca", "; did you mean LAKE.SCA?"},
      {{"sub/lake.sca"}, "sub\\lake.sca", "; did you mean sub/lake.sca?"},
      {{"sub/LAKE.SCA"}, "sub\\lake.sca", "; did you mean sub/LAKE.SCA?"},
      {{"Sub/Deep/lake.sca"}, "sub/deep/lake.sca", "; did you mean Sub/Deep/lake.sca?"},
      {{"sub/lake.sca", "other.sca"}, "./SUB/lake.sca", "; did you mean ./sub/lake.sca?"},
      // Two files differ only in case: which one is meant is not known.
      {{"LAKE.SCA", "Lake.sca"}, "lake.sca", ""},
      // Nothing like it, or only a longer name.
      {{"LAKE.SCA"}, "pond.sca", ""},
      {{"LAKE.SCA.bak"}, "lake.sca", ""},
      // A folder is no file to convert.
      {{"LAKE/x"}, "lake", ""},
      // A name that exists failed for another reason: nothing to add.
      {{"lake.sca"}, "lake.sca", ""},
      {{"sub/x"}, "sub", ""},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScratchDir dir;
    if (!TellsCaseApart(dir)) GTEST_SKIP() << "the file system here ignores case in names";
    for (const std::string& f : c.files) {
      std::filesystem::create_directories((dir.path() / f).parent_path());
      dir.Write(f, "; poly water\n");
    }
    EXPECT_EQ(DidYouMean(dir.path(), c.typed), c.hint);
  }
}

TEST(DidYouMean, AnAbsoluteNameKeepsItsRoot) {
  ScratchDir dir;
  if (!TellsCaseApart(dir)) GTEST_SKIP() << "the file system here ignores case in names";
  dir.Write("LAKE.SCA", "");
  const std::filesystem::path typed = dir.path() / "lake.sca";
  EXPECT_EQ(DidYouMean("elsewhere", Utf8FromPath(typed)),
            "; did you mean " + Utf8FromPath(dir.path() / "LAKE.SCA") + "?");
}

// The error of the run names the file meant, and the run touches it not.
TEST(DidYouMean, TheRunsErrorNamesTheFileMeant) {
  ScratchDir dir;
  if (!TellsCaseApart(dir)) GTEST_SKIP() << "the file system here ignores case in names";
  dir.Write("LAKE.SCA", "; poly water\n");
  test::ScriptConsole con;
  EXPECT_EQ(Convert(con, "lake.sca", dir.path(), ConvertOptions()), 1);
  EXPECT_EQ(con.diagnostics,
            std::vector<std::string>{"kavelor: error: lake.sca: cannot open for reading: No such "
                                     "file or directory; did you mean LAKE.SCA?"});
  EXPECT_FALSE(dir.Exists("OUTPUT.ASM"));
  EXPECT_EQ(dir.Read("LAKE.SCA"), "; poly water\n");
}

}  // namespace
}  // namespace kav
