// The whole program run in-process, several times in a row: every run
// starts from the start-up state, whatever the runs before it left behind.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "run/files.h"
#include "support.h"

namespace {

struct Outcome {
  int status;
  std::string console, errors, listing, object;
};

std::string slurp(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const std::string &name, const std::string &text) { std::ofstream(name, std::ios::binary) << text; }

// Runs zebas with these words after the program name; the listing and the
// object file are read back under the base name.
Outcome assemble(const std::string &base, std::vector<std::string> words, const char *ext = ".hex") {
  std::vector<std::string> all{"zebas", base};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char *> argv;
  for (auto &w : all) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = zebas_main(static_cast<int>(all.size()), argv.data());
  std::fflush(stdout);
  Outcome r;
  r.status = status;
  r.console = testing::internal::GetCapturedStdout();
  r.errors = testing::internal::GetCapturedStderr();
  r.listing = slurp(base + ".lst");
  r.object = slurp(base + ext);
  return r;
}

void expectsame(const Outcome &a, const Outcome &b) {
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.console, b.console);
  EXPECT_EQ(a.errors, b.errors);
  EXPECT_EQ(a.listing, b.listing);
  EXPECT_EQ(a.object, b.object);
}

class RerunTest : public Fresh {};

TEST_F(RerunTest, SameAssemblyTwiceGivesTheSameResults) {
  write("rerun_a.a80",
        "; labels, a forward reference, an error, segments and data\n"
        "START:\tJMP\tLATER\n"
        "\tMOV\tA,#12H\n"
        "\tBOGUS\n"
        "X\tEQU\t1FH\n"
        "\tDSEG\n"
        "BUF:\tDS\t4\n"
        "\tCSEG\n"
        "LATER:\tDB\t\"AB\",X\n"
        "\tDJNZ\tR3,LATER\n"
        "\tDW\tUNDEFINED\n"
        // Read in the default base; a new segment gets the first free number.
        "\tDB\t10\n"
        "\tSEG\tMORE\n"
        "\tDB\t20\n"
        "\tSEG\t2\n"
        "\tDB\t30\n"
        "\tCSEG\n"
        // A gap for the fill byte of the binary image.
        "\tORG\t40H\n"
        "\tNOP\n"
        // Outside Intel mode LIST reads its operand.
        "\tLIST\t0\n"
        "\tNOP\n"
        "\tLIST\n");
  // Everything the other run changes is state that must not carry over: the
  // number base, Intel mode and its word operators, the title and paging,
  // the fill byte, segment names, object output switched off, debug mode.
  write("rerun_b.a80",
        "\tBASE\t16\n"
        "\t$INTEL\n"
        "\tTITLE\tOther\n"
        "\tPAGELENGTH\t10\n"
        "\tFILLBYTE\t0\n"
        "\tSEG\tEXTRA\n"
        "\tDB\t10 SHR 1\n"
        "\tGEN\t1\n"
        "\tDEBUG\n"
        "\tLIST\t0\n"
        "\tOBJECT\t0\n");

  Outcome hex = assemble("rerun_a", {});
  EXPECT_EQ(hex.status, 4);
  EXPECT_NE(hex.listing.find("BOGUS"), std::string::npos);
  Outcome bin = assemble("rerun_a", {"-b"}, ".bin");

  Outcome other = assemble("rerun_b", {"-b", "-c", "-n", "-s", "-I", "-p", "-w8", "-0100H"}, ".bin");
  EXPECT_EQ(other.status, 0);

  expectsame(hex, assemble("rerun_a", {}));
  expectsame(bin, assemble("rerun_a", {"-b"}, ".bin"));
}

TEST_F(RerunTest, EarlyEndsLeaveNothingOpen) {
  // A run that ends early (a missing source; the help text) returns its
  // status, and the next run is unaffected.
  write("rerun_c.a80", "\tNOP\n");
  Outcome clean = assemble("rerun_c", {});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(assemble("rerun_missing", {}).status, 1);
  EXPECT_EQ(assemble("rerun_c", {"-?"}).status, 0);
  expectsame(clean, assemble("rerun_c", {}));
}

// The binary image is filled afresh in every run: after a run that wrote
// code over the low addresses, the gaps of the next run hold that run's own
// fill byte, not the bytes the earlier run left in the image.
TEST_F(RerunTest, BinaryImageGapsHoldTheFillOfTheirOwnRun) {
  write("rerun_full.a80", "\tDB\t1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n");
  write("rerun_gap.a80", "\tNOP\n\tORG\t8\n\tNOP\n");
  write("rerun_gapaa.a80", "\tFILLBYTE\t0AAH\n\tNOP\n\tORG\t8\n\tNOP\n");
  const std::string nop(1, '\0');
  struct Case {
    const char *base;
    std::string image;
  } cases[] = {
      {"rerun_gap", nop + std::string(7, '\xFF') + nop},
      {"rerun_gapaa", nop + std::string(7, '\xAA') + nop},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.base);
    Outcome full = assemble("rerun_full", {"-b"}, ".bin");
    ASSERT_EQ(full.status, 0);
    ASSERT_EQ(full.object.size(), 16u);
    Outcome gap = assemble(c.base, {"-b"}, ".bin");
    EXPECT_EQ(gap.status, 0);
    EXPECT_EQ(gap.object, c.image);
    EXPECT_NE(gap.console.find("Binary File Size      Total 0009 bytes\n"), std::string::npos) << gap.console;
  }
}

// Memory mode: the same run with its inputs registered by name and its
// outputs kept in memory gives the same results as on disk, and creates no
// file.
TEST_F(RerunTest, MemoryModeRunsTheSameAndTouchesNoFile) {
  const std::string source =
      "M\tMACRO\tX\n\tDB\t@X\n\tENDM\n"
      "\tM\t5\n"
      "\tINCLUDE\trerun_inc.a80\n"
      "\tBOGUS\n";
  const std::string included = "\tDW\t1234H\n";
  write("rerun_d.a80", source);
  write("rerun_inc.a80", included);
  Outcome disk = assemble("rerun_d", {});

  std::remove("rerun_d.lst");
  std::remove("rerun_d.hex");
  std::string defs = slurp(std::string(ZEBAS_SOURCE_DIR) + "/data/zebas.defs");
  memorymode(true);
  memfile((exedir(nullptr) + "zebas.defs").c_str(), defs.data(), defs.size());
  memfile("rerun_d.a80", source.data(), source.size());
  memfile("rerun_inc.a80", included.data(), included.size());
  std::vector<std::string> all{"zebas", "rerun_d"};
  std::vector<char *> argv;
  for (auto &w : all) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  int status = zebas_main(2, argv.data());
  std::fflush(stdout);
  std::string console = testing::internal::GetCapturedStdout();
  std::string listing(memoutput("rerun_d.lst"));
  std::string object(memoutput("rerun_d.hex"));
  memorymode(false);

  EXPECT_EQ(status, disk.status);
  EXPECT_EQ(console, disk.console);
  EXPECT_EQ(listing, disk.listing);
  EXPECT_EQ(object, disk.object);
  EXPECT_FALSE(std::ifstream("rerun_d.lst").good());
  EXPECT_FALSE(std::ifstream("rerun_d.hex").good());
}

}  // namespace
