// The object writers: Intel HEX and S-records (record closing, checksums,
// the end records, text beyond one buffer) and the binary image.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "run/location.h"
#include "object/object.h"
#include "support.h"
#include "symbols/symtab.h"

namespace {

using Bytes = std::vector<std::pair<uint16_t, uint8_t>>;

// The writers keep the open record or image between calls of objbyte(), so a test that emits more
// than once calls resetall() in between.
class WritersTest : public Fresh {
 protected:
  // Runs the bytes and the flush through objbyte in the given format and
  // returns the file; the console output goes to `console`.
  std::string emit(int format, const Bytes &bytes) {
    obj.object_format = static_cast<uint16_t>(format);
    FILE *f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    testing::internal::CaptureStdout();
    for (auto [a, b] : bytes) objbyte(f, a, b, 0);
    // The last argument 1 asks for the flush; the address and byte passed with it do not appear in
    // the output.
    objbyte(f, 0, 0, 1);
    std::fflush(stdout);
    console = testing::internal::GetCapturedStdout();
    // The text has to be taken before the close, which also deletes the temporary file.
    std::string text = filetext(f);
    std::fclose(f);
    return text;
  }
  std::string console;
};

// Addresses wrap at 16 bits. The data goes 3, 10, 17 and so on, and as 7 is odd it takes 256
// different values before it repeats, so lost or swapped bytes show up.
Bytes run(uint16_t start, int n, int step = 1) {
  Bytes b;
  for (int i = 0; i < n; ++i)
    b.emplace_back(static_cast<uint16_t>(start + i * step), static_cast<uint8_t>((i * 7 + 3) & 0xFF));
  return b;
}

std::string hex2(unsigned v) {
  char buf[8];
  // The mask matters for hexline(), which passes 256 when the low byte of its sum is 0 and needs
  // "00".
  std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
  return buf;
}
std::string hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x", v & 0xFFFF);
  return buf;
}

// Record text built from the record rules, independent of the writers.
std::string hexline(uint16_t start, const std::vector<uint8_t> &data) {
  // The sum takes in the length and both address bytes; the record type is 00 and adds nothing.
  unsigned sum = data.size() + (start >> 8) + (start & 0xFF);
  std::string s = ":" + hex2(data.size()) + hex4(start) + "00";
  for (uint8_t d : data) {
    s += hex2(d);
    sum += d;
  }
  // The checksum brings the sum to 0 modulo 256: for 23 05 at address 0 it is 02 + 23 + 05 = 2A,
  // and 100 - 2A = D6.
  return s + hex2(256 - (sum & 0xFF)) + "\r\n";
}
std::string srecline(uint16_t start, const std::vector<uint8_t> &data) {
  // The count covers the two address bytes and the checksum as well as the data, so two data bytes
  // give 05.
  unsigned count = data.size() + 3;
  unsigned sum = count + (start >> 8) + (start & 0xFF);
  std::string s = "S1" + hex2(count) + hex4(start);
  for (uint8_t d : data) {
    s += hex2(d);
    sum += d;
  }
  // Here the sum is subtracted from FF, not from 100: 05 + 23 + 05 = 2D gives D2.
  return s + hex2(255 - (sum & 0xFF)) + "\r\n";
}

// A record is closed by a byte that is not at the next address, by a full
// record, and by the end.
std::string reference(const Bytes &bytes, size_t maxbytes,
                      std::string (*line)(uint16_t, const std::vector<uint8_t> &), const char *end) {
  std::string text;
  std::vector<uint8_t> data;
  uint16_t start = 0, last = 0;
  for (auto [a, b] : bytes) {
    // The cast makes address 0 the successor of FFFF, so a record can run across the top. The test
    // for empty data comes first because `last` means nothing before the first byte.
    if (!data.empty() && (a != static_cast<uint16_t>(last + 1) || data.size() == maxbytes)) {
      text += line(start, data);
      data.clear();
    }
    // This comes after the closing above, so the byte that closed one record also opens the next.
    if (data.empty()) start = a;
    data.push_back(b);
    last = a;
  }
  if (!data.empty()) text += line(start, data);
  return text + end;
}
std::string hexref(const Bytes &b) { return reference(b, 16, hexline, ":00000001ff\r\n"); }
// A full S-record holds 26 data bytes, a full hex record 16.
std::string srecref(const Bytes &b) { return reference(b, 26, srecline, "S9030000FC\r\n"); }

const std::string hexend = ":00000001ff\r\n";
// The end record has upper-case digits, unlike the data records, which are in lower case.
const std::string srecend = "S9030000FC\r\n";

TEST_F(WritersTest, HexFlushAlone) {
  // With no bytes there is no empty data record, just the end record.
  EXPECT_EQ(emit(0, {}), hexend);
  EXPECT_EQ(console, "");
}

TEST_F(WritersTest, HexExampleRecord) {
  EXPECT_EQ(emit(0, {{0, 0x23}, {1, 0x05}}), ":020000002305d6\r\n" + hexend);
}

TEST_F(WritersTest, HexSeventeenBytes) {
  Bytes b;
  for (int i = 0; i < 17; ++i) b.emplace_back(i, i);
  const std::string expected =
      ":10000000000102030405060708090a0b0c0d0e0f78\r\n"
      ":0100100010df\r\n" + hexend;
  EXPECT_EQ(emit(0, b), expected);
  EXPECT_EQ(hexref(b), expected);  // the reference agrees with the hand-made text
}

TEST_F(WritersTest, HexGapBackwardsAndRepeatCloseRecords) {
  // Three reasons to close in a row: a gap from 2 to 100, a step back from 100 to 50, and address
  // 50 repeated.
  Bytes b = {{0, 0xAA}, {1, 0xBB}, {2, 0xCC}, {0x100, 0x01}, {0x50, 0x02}, {0x50, 0x03}};
  const std::string expected =
      ":03000000aabbcccc\r\n"
      ":0101000001fd\r\n"
      ":0100500002ad\r\n"
      ":0100500003ac\r\n" + hexend;
  EXPECT_EQ(emit(0, b), expected);
  EXPECT_EQ(hexref(b), expected);
}

TEST_F(WritersTest, HexRecordRunsAcrossTheTop) {
  EXPECT_EQ(emit(0, {{0xFFFF, 0x11}, {0, 0x22}, {1, 0x33}}), ":03ffff0011223399\r\n" + hexend);
}

TEST_F(WritersTest, HexFirstByteOpensItsOwnRecord) {
  // Address 1 is what would come after a last address of 0, yet as the first byte it must open a
  // record at 0001. Address 0 after FFFF is the same case.
  EXPECT_EQ(emit(0, {{1, 0x7F}}), ":010001007f7f\r\n" + hexend);
  resetall();
  EXPECT_EQ(emit(0, {{0, 0x7F}}), ":010000007f80\r\n" + hexend);
  resetall();
  EXPECT_EQ(emit(0, {{0xFFFF, 0x00}}), ":01ffff000001\r\n" + hexend);
}

TEST_F(WritersTest, HexUnalignedRun) {
  // Records are cut by length, not at round addresses: 16 bytes at 0008, then 4 at 0018.
  Bytes b = run(0x0008, 20);
  EXPECT_EQ(emit(0, b), hexref(b));
}

TEST_F(WritersTest, SrecFlushAlone) { EXPECT_EQ(emit(2, {}), srecend); }

TEST_F(WritersTest, SrecExampleRecord) {
  EXPECT_EQ(emit(2, {{0, 0x23}, {1, 0x05}}), "S10500002305d2\r\n" + srecend);
}

TEST_F(WritersTest, SrecTwentySevenBytes) {
  Bytes b;
  for (int i = 0; i < 27; ++i) b.emplace_back(i, i);
  // The full record has the count 1D, which is 26 + 3; the last byte goes to 001A.
  const std::string expected =
      "S11d0000000102030405060708090a0b0c0d0e0f101112131415161718199d\r\n"
      "S104001a1ac7\r\n" + srecend;
  EXPECT_EQ(emit(2, b), expected);
  EXPECT_EQ(srecref(b), expected);
}

TEST_F(WritersTest, SrecGapAndFirstByte) {
  EXPECT_EQ(emit(2, {{0, 0xAA}, {2, 0xBB}}), "S1040000aa51\r\nS1040002bb3e\r\n" + srecend);
  resetall();
  EXPECT_EQ(emit(2, {{1, 0x7F}}), "S10400017f7b\r\n" + srecend);
  resetall();
  // Four records are expected: 5 with 6, then 5, then 5 again, then FFFF with 0.
  Bytes b = {{5, 1}, {6, 2}, {5, 3}, {5, 4}, {0xFFFF, 5}, {0, 6}};
  EXPECT_EQ(emit(2, b), srecref(b));
}

// More record text than one 65,536-byte buffer holds: every record once,
// in order, the end record last.
TEST_F(WritersTest, TextBeyondOneBuffer) {
  struct Case {
    const char *name;
    int format;
    Bytes bytes;
  } cases[] = {
      {"hex consecutive", 0, run(0, 40000)},
      {"hex single-byte records", 0, run(0, 5000, 2)},
      {"hex wrapping", 0, run(0x8000, 70000)},
      {"srec consecutive", 2, run(0, 40000)},
      {"srec single-byte records", 2, run(0x10, 5000, 3)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    resetall();
    std::string expected = c.format == 0 ? hexref(c.bytes) : srecref(c.bytes);
    // Checks the test itself: a shorter text would not go beyond one buffer. With a step of 2 each
    // byte takes a record of 15 characters, 75,000 in all.
    ASSERT_GT(expected.size(), 65536u);
    std::string got = emit(c.format, c.bytes);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);  // not printed: the texts are large
    const std::string &end = c.format == 0 ? hexend : srecend;
    // If the text were shorter than the end record, the subtraction below would wrap and substr()
    // would throw.
    ASSERT_GE(got.size(), end.size());
    EXPECT_EQ(got.substr(got.size() - end.size()), end);
  }
}

TEST_F(WritersTest, BinaryNoCode) {
  // Without code the image is still one byte long, the fill byte at address 0.
  EXPECT_EQ(emit(1, {}), std::string(1, '\xFF'));
  EXPECT_EQ(console, "Binary File Size      Total 0001 bytes\n");
}

TEST_F(WritersTest, BinaryImageFromAddressZero) {
  std::string got = emit(1, {{0x100, 1}, {0x101, 2}, {0x102, 3}});
  // The image runs from 0 to the highest address written, 102, which makes 103 bytes in
  // hexadecimal, as the console shows.
  EXPECT_EQ(got, std::string(256, '\xFF') + "\x01\x02\x03");
  EXPECT_EQ(console, "Binary File Size      Total 0103 bytes\n");
}

TEST_F(WritersTest, BinaryLaterByteWinsAndOrderDoesNotMatter) {
  // Address 3 is written twice and keeps 44; address 2 is never written and keeps the fill byte.
  std::string got = emit(1, {{3, 0x33}, {1, 0x11}, {3, 0x44}, {0, 0x0A}});
  EXPECT_EQ(got, std::string("\x0A\x11\xFF\x44", 4));
}

TEST_F(WritersTest, BinaryByteAtTopGivesFullImage) {
  std::string got = emit(1, {{0xFFFF, 0x5A}, {0, 0x00}});
  ASSERT_EQ(got.size(), 65536u);
  EXPECT_EQ(got[0], '\x00');
  EXPECT_EQ(got[1], '\xFF');
  EXPECT_EQ(got[0xFFFE], '\xFF');
  EXPECT_EQ(got[0xFFFF], '\x5A');
  // The size takes five digits here, so the four digits seen elsewhere are a minimum width.
  EXPECT_EQ(console, "Binary File Size      Total 10000 bytes\n");
}

TEST_F(WritersTest, BinaryFillTakenAtFirstCall) {
  obj.fillbyte = 0x00;
  obj.object_format = 1;
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  testing::internal::CaptureStdout();
  // The first byte fixes the fill for the whole image, so addresses 0, 1, 3 and 4 all read 00.
  objbyte(f, 2, 0x22, 0);
  obj.fillbyte = 0x55;  // too late for the gaps
  objbyte(f, 5, 0x55, 0);
  objbyte(f, 0, 0, 1);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Binary File Size      Total 0006 bytes\n");
  // The length is given because the text starts with a zero byte, which would otherwise end it.
  EXPECT_EQ(filetext(f), std::string("\x00\x00\x22\x00\x00\x55", 6));
  std::fclose(f);

  resetall();
  obj.fillbyte = 0x00;
  // With no bytes the flush is itself the first call, and it picks up the fill set just before.
  EXPECT_EQ(emit(1, {}), std::string(1, '\x00'));
}

TEST_F(WritersTest, ObjectOffDropsBytesAndFlush) {
  for (int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    resetall();
    // Set after resetall(), which would switch the output on again.
    obj.object_on = 0;
    EXPECT_EQ(emit(format, run(0, 5)), "");
    EXPECT_EQ(console, "");
  }
}

TEST_F(WritersTest, NothingReachesTheFileBeforeTheFlush) {
  for (int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    resetall();
    obj.object_format = static_cast<uint16_t>(format);
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    testing::internal::CaptureStdout();
    for (auto [a, b] : run(0, 100)) objbyte(f, a, b, 0);
    // filetext() flushes the stream first, so text waiting in the stdio buffer would show up here
    // too.
    EXPECT_EQ(filetext(f), "");
    // filetext() has rewound and read the file, so the stream is put back to its end before the
    // writer uses it.
    std::fseek(f, 0, SEEK_END);
    objbyte(f, 0, 0, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(filetext(f), "");
    std::fclose(f);
  }
}

TEST_F(WritersTest, LabelBlockComesBeforeTheRecords) {
  addsym("L", LABEL, 0x12, dirhandler(noop))->flags = LOCATED;
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // The label block goes to the file at once, while the records wait for the flush, which settles
  // their order.
  debugsyms(f);
  objbyte(f, 0, 0x23, 0);
  objbyte(f, 1, 0x05, 0);
  objbyte(f, 0, 0, 1);
  EXPECT_EQ(filetext(f), "0 L            00012H\r\n $\r\n:020000002305d6\r\n" + hexend);
  std::fclose(f);
}

TEST_F(WritersTest, Extensions) {
  // Indexed by format: 0 is Intel HEX, 1 the binary image, 2 the S-records.
  const char *ext[] = {".hex", ".bin", ".mot"};
  for (int format : {0, 1, 2}) {
    obj.object_format = static_cast<uint16_t>(format);
    EXPECT_STREQ(objext(), ext[format]);
  }
}

TEST_F(WritersTest, LabelBlockInSlotOrder) {
  // Slots: FWD 276, BITX 687, START 1127, AVERYLONGLABELNAME 1250, C 1943.
  addsym("START", LABEL, 0x100, dirhandler(noop))->flags = LOCATED;
  // C and BITX are not of type LABEL and stay out of the block. FWD is listed although its flags
  // were never set.
  addsym("C", CONST, 5, dirhandler(noop));
  addsym("AVERYLONGLABELNAME", LABEL, 0xABCD, dirhandler(noop))->flags = EQUATED;
  addsym("BITX", BIT, 3, dirhandler(noop));
  addsym("FWD", LABEL, 0xFFFF, dirhandler(noop));
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  debugsyms(f);
  // Names are padded or cut to 12 characters, so AVERYLONGLABELNAME ends after LAB.
  EXPECT_EQ(filetext(f),
            "0 FWD          0ffffH\r\n"
            "0 START        00100H\r\n"
            "0 AVERYLONGLAB 0abcdH\r\n"
            " $\r\n");
  std::fclose(f);
}

}  // namespace
