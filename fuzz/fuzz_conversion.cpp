// Runs the whole conversion on arbitrary input bytes in a private scratch
// folder and checks the output invariants of every run that finishes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/startup.h"
#include "output_invariants.h"
#include "test_support.h"

namespace {

std::filesystem::path ScratchFolder() {
  static std::filesystem::path dir = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto p = base / ("kavelor_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto dir = ScratchFolder();
  for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry);
  {
    std::ofstream in(dir / "in.sca", std::ios::binary);
    in.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kav::test::ScriptConsole con({"y", "in.sca", ""});
  kav::FileTable files(dir);
  int status = kav::RunTool(con, files);
  if (status != 0) return 0;
  auto faults = kav::test::CheckOutputInvariants(kav::test::ReadFile(dir / "OUTPUT.ASM"));
  if (!faults.empty()) {
    for (const auto& f : faults) std::fprintf(stderr, "invariant: %s\n", f.c_str());
    std::abort();
  }
  return 0;
}
