// Lint of the shipped instruction set, data/zebas.defs. The file is read here as
// plain text by the loader's line rules, on purpose without the program's own
// reader, so a fault in one cannot hide a fault in the other. The expected
// instruction set is the verified opcode table of the 8048 and UPI-41 families,
// embedded below and checked against its reference copy in tests/ref.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the expected set. A form names its row uniquely, but an opcode need not: OUTL BUS,A
// and OUT DBB,A are both 0x02, one on each family. The family is compared only with the reference
// copy; the shipped patterns are checked against all rows together.
struct Form {
    const char* form;    // as written in Intel syntax; #data an immediate, addr an address
    int opcode;          // first byte; DJNZ rows carry their register in the low bits
    int length;
    const char* family;  // "both", "8048" or "8041"
};

// Row order matters: EmbeddedTableMatchesTheReferenceCopy compares this table with the reference
// file position by position, so a row added or moved here must be added or moved at the same place
// there.
constexpr Form kForms[] = {
    {"ADD A,R0", 0x68, 1, "both"},
    {"ADD A,R1", 0x69, 1, "both"},
    {"ADD A,R2", 0x6A, 1, "both"},
    {"ADD A,R3", 0x6B, 1, "both"},
    {"ADD A,R4", 0x6C, 1, "both"},
    {"ADD A,R5", 0x6D, 1, "both"},
    {"ADD A,R6", 0x6E, 1, "both"},
    {"ADD A,R7", 0x6F, 1, "both"},
    {"ADD A,@R0", 0x60, 1, "both"},
    {"ADD A,@R1", 0x61, 1, "both"},
    {"ADD A,#data", 0x03, 2, "both"},
    {"ADDC A,R0", 0x78, 1, "both"},
    {"ADDC A,R1", 0x79, 1, "both"},
    {"ADDC A,R2", 0x7A, 1, "both"},
    {"ADDC A,R3", 0x7B, 1, "both"},
    {"ADDC A,R4", 0x7C, 1, "both"},
    {"ADDC A,R5", 0x7D, 1, "both"},
    {"ADDC A,R6", 0x7E, 1, "both"},
    {"ADDC A,R7", 0x7F, 1, "both"},
    {"ADDC A,@R0", 0x70, 1, "both"},
    {"ADDC A,@R1", 0x71, 1, "both"},
    {"ADDC A,#data", 0x13, 2, "both"},
    {"ANL A,R0", 0x58, 1, "both"},
    {"ANL A,R1", 0x59, 1, "both"},
    {"ANL A,R2", 0x5A, 1, "both"},
    {"ANL A,R3", 0x5B, 1, "both"},
    {"ANL A,R4", 0x5C, 1, "both"},
    {"ANL A,R5", 0x5D, 1, "both"},
    {"ANL A,R6", 0x5E, 1, "both"},
    {"ANL A,R7", 0x5F, 1, "both"},
    {"ANL A,@R0", 0x50, 1, "both"},
    {"ANL A,@R1", 0x51, 1, "both"},
    {"ANL A,#data", 0x53, 2, "both"},
    {"ORL A,R0", 0x48, 1, "both"},
    {"ORL A,R1", 0x49, 1, "both"},
    {"ORL A,R2", 0x4A, 1, "both"},
    {"ORL A,R3", 0x4B, 1, "both"},
    {"ORL A,R4", 0x4C, 1, "both"},
    {"ORL A,R5", 0x4D, 1, "both"},
    {"ORL A,R6", 0x4E, 1, "both"},
    {"ORL A,R7", 0x4F, 1, "both"},
    {"ORL A,@R0", 0x40, 1, "both"},
    {"ORL A,@R1", 0x41, 1, "both"},
    {"ORL A,#data", 0x43, 2, "both"},
    {"XRL A,R0", 0xD8, 1, "both"},
    {"XRL A,R1", 0xD9, 1, "both"},
    {"XRL A,R2", 0xDA, 1, "both"},
    {"XRL A,R3", 0xDB, 1, "both"},
    {"XRL A,R4", 0xDC, 1, "both"},
    {"XRL A,R5", 0xDD, 1, "both"},
    {"XRL A,R6", 0xDE, 1, "both"},
    {"XRL A,R7", 0xDF, 1, "both"},
    {"XRL A,@R0", 0xD0, 1, "both"},
    {"XRL A,@R1", 0xD1, 1, "both"},
    {"XRL A,#data", 0xD3, 2, "both"},
    {"INC A", 0x17, 1, "both"},
    {"DEC A", 0x07, 1, "both"},
    {"CLR A", 0x27, 1, "both"},
    {"CPL A", 0x37, 1, "both"},
    {"DA A", 0x57, 1, "both"},
    {"SWAP A", 0x47, 1, "both"},
    {"RL A", 0xE7, 1, "both"},
    {"RLC A", 0xF7, 1, "both"},
    {"RR A", 0x77, 1, "both"},
    {"RRC A", 0x67, 1, "both"},
    {"IN A,P1", 0x09, 1, "both"},
    {"IN A,P2", 0x0A, 1, "both"},
    {"OUTL P1,A", 0x39, 1, "both"},
    {"OUTL P2,A", 0x3A, 1, "both"},
    {"ANL P1,#data", 0x99, 2, "both"},
    {"ANL P2,#data", 0x9A, 2, "both"},
    {"ORL P1,#data", 0x89, 2, "both"},
    {"ORL P2,#data", 0x8A, 2, "both"},
    {"INS A,BUS", 0x08, 1, "8048"},
    {"OUTL BUS,A", 0x02, 1, "8048"},
    {"ANL BUS,#data", 0x98, 2, "8048"},
    {"ORL BUS,#data", 0x88, 2, "8048"},
    {"IN A,DBB", 0x22, 1, "8041"},
    {"OUT DBB,A", 0x02, 1, "8041"},
    {"MOV STS,A", 0x90, 1, "8041"},
    {"MOVD A,P4", 0x0C, 1, "both"},
    {"MOVD A,P5", 0x0D, 1, "both"},
    {"MOVD A,P6", 0x0E, 1, "both"},
    {"MOVD A,P7", 0x0F, 1, "both"},
    {"MOVD P4,A", 0x3C, 1, "both"},
    {"MOVD P5,A", 0x3D, 1, "both"},
    {"MOVD P6,A", 0x3E, 1, "both"},
    {"MOVD P7,A", 0x3F, 1, "both"},
    {"ANLD P4,A", 0x9C, 1, "both"},
    {"ANLD P5,A", 0x9D, 1, "both"},
    {"ANLD P6,A", 0x9E, 1, "both"},
    {"ANLD P7,A", 0x9F, 1, "both"},
    {"ORLD P4,A", 0x8C, 1, "both"},
    {"ORLD P5,A", 0x8D, 1, "both"},
    {"ORLD P6,A", 0x8E, 1, "both"},
    {"ORLD P7,A", 0x8F, 1, "both"},
    {"INC R0", 0x18, 1, "both"},
    {"INC R1", 0x19, 1, "both"},
    {"INC R2", 0x1A, 1, "both"},
    {"INC R3", 0x1B, 1, "both"},
    {"INC R4", 0x1C, 1, "both"},
    {"INC R5", 0x1D, 1, "both"},
    {"INC R6", 0x1E, 1, "both"},
    {"INC R7", 0x1F, 1, "both"},
    {"INC @R0", 0x10, 1, "both"},
    {"INC @R1", 0x11, 1, "both"},
    {"DEC R0", 0xC8, 1, "both"},
    {"DEC R1", 0xC9, 1, "both"},
    {"DEC R2", 0xCA, 1, "both"},
    {"DEC R3", 0xCB, 1, "both"},
    {"DEC R4", 0xCC, 1, "both"},
    {"DEC R5", 0xCD, 1, "both"},
    {"DEC R6", 0xCE, 1, "both"},
    {"DEC R7", 0xCF, 1, "both"},
    {"JMP addr", 0x04, 2, "both"},
    {"JMPP @A", 0xB3, 1, "both"},
    {"DJNZ R0,addr", 0xE8, 2, "both"},
    {"DJNZ R1,addr", 0xE9, 2, "both"},
    {"DJNZ R2,addr", 0xEA, 2, "both"},
    {"DJNZ R3,addr", 0xEB, 2, "both"},
    {"DJNZ R4,addr", 0xEC, 2, "both"},
    {"DJNZ R5,addr", 0xED, 2, "both"},
    {"DJNZ R6,addr", 0xEE, 2, "both"},
    {"DJNZ R7,addr", 0xEF, 2, "both"},
    {"JC addr", 0xF6, 2, "both"},
    {"JNC addr", 0xE6, 2, "both"},
    {"JZ addr", 0xC6, 2, "both"},
    {"JNZ addr", 0x96, 2, "both"},
    {"JT0 addr", 0x36, 2, "both"},
    {"JNT0 addr", 0x26, 2, "both"},
    {"JT1 addr", 0x56, 2, "both"},
    {"JNT1 addr", 0x46, 2, "both"},
    {"JF0 addr", 0xB6, 2, "both"},
    {"JF1 addr", 0x76, 2, "both"},
    {"JTF addr", 0x16, 2, "both"},
    {"JNI addr", 0x86, 2, "8048"},
    {"JOBF addr", 0x86, 2, "8041"},
    {"JNIBF addr", 0xD6, 2, "8041"},
    {"JB0 addr", 0x12, 2, "both"},
    {"JB1 addr", 0x32, 2, "both"},
    {"JB2 addr", 0x52, 2, "both"},
    {"JB3 addr", 0x72, 2, "both"},
    {"JB4 addr", 0x92, 2, "both"},
    {"JB5 addr", 0xB2, 2, "both"},
    {"JB6 addr", 0xD2, 2, "both"},
    {"JB7 addr", 0xF2, 2, "both"},
    {"CALL addr", 0x14, 2, "both"},
    {"RET", 0x83, 1, "both"},
    {"RETR", 0x93, 1, "both"},
    {"CLR C", 0x97, 1, "both"},
    {"CPL C", 0xA7, 1, "both"},
    {"CLR F0", 0x85, 1, "both"},
    {"CPL F0", 0x95, 1, "both"},
    {"CLR F1", 0xA5, 1, "both"},
    {"CPL F1", 0xB5, 1, "both"},
    {"MOV A,R0", 0xF8, 1, "both"},
    {"MOV A,R1", 0xF9, 1, "both"},
    {"MOV A,R2", 0xFA, 1, "both"},
    {"MOV A,R3", 0xFB, 1, "both"},
    {"MOV A,R4", 0xFC, 1, "both"},
    {"MOV A,R5", 0xFD, 1, "both"},
    {"MOV A,R6", 0xFE, 1, "both"},
    {"MOV A,R7", 0xFF, 1, "both"},
    {"MOV A,@R0", 0xF0, 1, "both"},
    {"MOV A,@R1", 0xF1, 1, "both"},
    {"MOV A,#data", 0x23, 2, "both"},
    {"MOV R0,A", 0xA8, 1, "both"},
    {"MOV R1,A", 0xA9, 1, "both"},
    {"MOV R2,A", 0xAA, 1, "both"},
    {"MOV R3,A", 0xAB, 1, "both"},
    {"MOV R4,A", 0xAC, 1, "both"},
    {"MOV R5,A", 0xAD, 1, "both"},
    {"MOV R6,A", 0xAE, 1, "both"},
    {"MOV R7,A", 0xAF, 1, "both"},
    {"MOV @R0,A", 0xA0, 1, "both"},
    {"MOV @R1,A", 0xA1, 1, "both"},
    {"MOV R0,#data", 0xB8, 2, "both"},
    {"MOV R1,#data", 0xB9, 2, "both"},
    {"MOV R2,#data", 0xBA, 2, "both"},
    {"MOV R3,#data", 0xBB, 2, "both"},
    {"MOV R4,#data", 0xBC, 2, "both"},
    {"MOV R5,#data", 0xBD, 2, "both"},
    {"MOV R6,#data", 0xBE, 2, "both"},
    {"MOV R7,#data", 0xBF, 2, "both"},
    {"MOV @R0,#data", 0xB0, 2, "both"},
    {"MOV @R1,#data", 0xB1, 2, "both"},
    {"MOV A,PSW", 0xC7, 1, "both"},
    {"MOV PSW,A", 0xD7, 1, "both"},
    {"XCH A,R0", 0x28, 1, "both"},
    {"XCH A,R1", 0x29, 1, "both"},
    {"XCH A,R2", 0x2A, 1, "both"},
    {"XCH A,R3", 0x2B, 1, "both"},
    {"XCH A,R4", 0x2C, 1, "both"},
    {"XCH A,R5", 0x2D, 1, "both"},
    {"XCH A,R6", 0x2E, 1, "both"},
    {"XCH A,R7", 0x2F, 1, "both"},
    {"XCH A,@R0", 0x20, 1, "both"},
    {"XCH A,@R1", 0x21, 1, "both"},
    {"XCHD A,@R0", 0x30, 1, "both"},
    {"XCHD A,@R1", 0x31, 1, "both"},
    {"MOVX A,@R0", 0x80, 1, "8048"},
    {"MOVX A,@R1", 0x81, 1, "8048"},
    {"MOVX @R0,A", 0x90, 1, "8048"},
    {"MOVX @R1,A", 0x91, 1, "8048"},
    {"MOVP A,@A", 0xA3, 1, "both"},
    {"MOVP3 A,@A", 0xE3, 1, "both"},
    {"MOV A,T", 0x42, 1, "both"},
    {"MOV T,A", 0x62, 1, "both"},
    {"STRT T", 0x55, 1, "both"},
    {"STRT CNT", 0x45, 1, "both"},
    {"STOP TCNT", 0x65, 1, "both"},
    {"EN TCNTI", 0x25, 1, "both"},
    {"DIS TCNTI", 0x35, 1, "both"},
    {"EN I", 0x05, 1, "both"},
    {"DIS I", 0x15, 1, "both"},
    {"SEL RB0", 0xC5, 1, "both"},
    {"SEL RB1", 0xD5, 1, "both"},
    {"SEL MB0", 0xE5, 1, "8048"},
    {"SEL MB1", 0xF5, 1, "8048"},
    {"EN DMA", 0xE5, 1, "8041"},
    {"EN FLAGS", 0xF5, 1, "8041"},
    {"ENT0 CLK", 0x75, 1, "8048"},
    {"NOP", 0x00, 1, "both"},
};

// The loader keeps only the low 8 bits; the table holds 221 entries.
constexpr std::size_t kTableSize = 221;
// The longest line that passes, not counting the line feed, which std::getline removes: 199
// characters are accepted and 200 are a fault.
constexpr std::size_t kMaxLine = 199;
// The longest pattern word that passes: 19 characters are accepted, 20 fail
// EveryPatternWordCanBeLookedUp.
constexpr std::size_t kMaxPatternWord = 19;

// One pattern line as read. The word keeps the letter case of the file, so that the upper-case
// rule can be tested. Opcode and length stay 0 when the field after the word is malformed.
struct Pattern {
    std::string word;
    int opcode = 0;
    int length = 0;
    int line = 0;
};

struct DefsFile {
    // Tells a file that could not be opened from one that opened but holds no patterns; both leave
    // the two vectors empty.
    bool opened = false;
    std::vector<Pattern> patterns;
    std::vector<std::string> faults;  // lines that break the file's layout, with their numbers
};

// ZEBAS_SOURCE_DIR is a macro that the build must supply. Returning a std::string lets callers
// append a path with +.
std::string sourceDir() { return ZEBAS_SOURCE_DIR; }

std::string upper(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 0x7F may have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The value 0 to 15 of a hex digit in either letter case, or -1 for any other character, so
// callers test for a result below 0 before using it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return. Unlike std::isspace it depends on no locale and accepts negative char values.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A pattern line must be exactly "<word> <hh>.<l>": the loader would accept
// sloppier fields with zero values and no message, which is what this guards.
DefsFile readDefs() {
    // This local hides the function defs() declared further down; inside readDefs the name means
    // the result being built.
    DefsFile defs;
    std::ifstream in(sourceDir() + "/data/zebas.defs", std::ios::binary);
    if (!in) return defs;
    defs.opened = true;
    std::string text;
    int lineno = 0;
    // The file is opened in binary mode, so a carriage return before the line feed is still in the
    // text and the check below can see it.
    while (std::getline(in, text)) {
        ++lineno;
        // Captures the current line and its number by reference. A fault is only recorded and
        // reading goes on, so one line can yield several faults and a single run lists them all.
        auto fault = [&](const std::string& why) {
            defs.faults.push_back("line " + std::to_string(lineno) + ": " + why + ": " + text);
        };
        // These two checks come before comments are skipped, so an overlong comment or one with a
        // carriage return is a fault as well.
        if (text.size() > kMaxLine) fault("longer than the loader reads at once");
        if (text.find('\r') != std::string::npos) fault("carriage return");
        // Empty lines, comments and lines that start with a blank yield no pattern. Of these, only
        // a line with something visible after its leading blank is a fault; a line made up of
        // blanks alone passes.
        if (text.empty() || text[0] == ';' || isBlank(text[0])) {
            if (!text.empty() && isBlank(text[0]) &&
                std::any_of(text.begin(), text.end(), [](char c) { return !isBlank(c); }))
                fault("text after leading white space is silently ignored");
            continue;
        }
        // The word ends at the first blank of any kind. For "ADDA,R0 68.1" cut becomes 7, the word
        // is "ADDA,R0" and the field is "68.1".
        std::size_t cut = 0;
        while (cut < text.size() && !isBlank(text[cut])) ++cut;
        Pattern p;
        p.word = text.substr(0, cut);
        p.line = lineno;
        // Exactly one character is skipped after the word. A second space therefore stays in the
        // field, makes it 5 characters long and fails the size test below.
        std::string field = cut < text.size() ? text.substr(cut + 1) : std::string();
        // The order of these tests matters: cut is checked before text[cut] is read, and the
        // field's size before its four characters are indexed.
        if (cut >= text.size() || text[cut] != ' ' || field.size() != 4 || hexDigit(field[0]) < 0 ||
            hexDigit(field[1]) < 0 || field[2] != '.' || field[3] < '0' || field[3] > '9') {
            fault("not <pattern> <hh>.<l>");
        } else {
            // For "68.1" this gives 6 * 16 + 8 = 104, which is 0x68, and a length of 1. The length
            // is a decimal digit, so 0 and 3 to 9 get through here and are left to
            // EveryLengthIsOneOrTwo.
            p.opcode = hexDigit(field[0]) * 16 + hexDigit(field[1]);
            p.length = field[3] - '0';
        }
        // A malformed line is kept too, with opcode and length 0, so its word is still counted and
        // checked by the other tests.
        defs.patterns.push_back(p);
    }
    return defs;
}

const DefsFile& defs() {
    // Read on the first call and then shared by all tests, whichever of them runs first. The tests
    // get a const reference, so none can change what another sees.
    static const DefsFile file = readDefs();
    return file;
}

// With no blank, find returns npos and substr takes the whole string, so "RET" is its own
// mnemonic.
std::string mnemonicOf(const std::string& form) { return form.substr(0, form.find(' ')); }

// Everything after the first blank: "A,#data" for "ADD A,#data", and an empty string for a form
// without operands such as "NOP".
std::string operandOf(const std::string& form) {
    std::size_t blank = form.find(' ');
    return blank == std::string::npos ? std::string() : form.substr(blank + 1);
}

// The text the statement assembler looks up for a form: an address form by its
// first word alone, any other by the words run together up to the '#'.
std::string keyOf(const std::string& form) {
    // "JMP addr" gives "JMP", and "DJNZ R3,addr" gives "DJNZ", so all eight DJNZ rows share one
    // key.
    if (operandOf(form) == "addr" || operandOf(form).find(",addr") != std::string::npos)
        return mnemonicOf(form);
    // The comma before '#' stays in the key: "ADD A,#data" becomes "ADDA,", which keeps it apart
    // from "ADDA,R0" and the other ADD forms.
    std::string key;
    for (char c : form) {
        if (c == '#') break;
        if (c != ' ') key += c;
    }
    return key;
}

// DJNZ Rn is one pattern: the register reaches the opcode from the source.
int patternOpcodeOf(const Form& f) { return mnemonicOf(f.form) == "DJNZ" ? 0xE8 : f.opcode; }

// Patterns keyed by their upper-case word. emplace keeps the first of two equal words and drops
// the later one without notice; NoPatternTwiceInAnyLetterCase is the test that reports such a
// pair.
std::map<std::string, Pattern> byUpperWord() {
    std::map<std::string, Pattern> m;
    for (const Pattern& p : defs().patterns) m.emplace(upper(p.word), p);
    return m;
}

// The two-byte jumps that take an address, apart from JMP, CALL and DJNZ. Entries must be in upper
// case, because they are compared with upper(p.word) and with the keys of byUpperWord.
const std::set<std::string> kPageJumps = {
    "JB0", "JB1", "JB2", "JB3", "JB4", "JB5", "JB6", "JB7", "JC",   "JNC",   "JZ",  "JNZ", "JT0",
    "JNT0", "JT1", "JNT1", "JF0", "JF1", "JTF", "JNI", "JOBF", "JNIBF",
};

TEST(DefsFile, OpensAndEveryLineIsWellFormed) {
    ASSERT_TRUE(defs().opened) << "cannot open " << sourceDir() << "/data/zebas.defs";
    // ADD_FAILURE does not end the test, so every recorded fault is shown.
    for (const std::string& f : defs().faults) ADD_FAILURE() << f;
    // Without this, a file holding only comments would open without a fault and pass each test
    // that merely loops over the patterns.
    EXPECT_FALSE(defs().patterns.empty());
}

TEST(DefsFile, PatternCountFitsTheTable) {
    // A set, because forms that share a key need only one pattern; the number to expect is that of
    // distinct keys, not of rows in kForms.
    std::set<std::string> keys;
    for (const Form& f : kForms) keys.insert(keyOf(f.form));
    // This compares counts only, so one missing pattern and one surplus pattern would cancel out.
    // EqualsTheVerifiedOpcodeTable compares the words themselves.
    EXPECT_EQ(defs().patterns.size(), keys.size());
    EXPECT_LE(defs().patterns.size(), kTableSize);
}

TEST(DefsFile, EveryLengthIsOneOrTwo) {
    // A malformed line has length 0 and so fails here as well as in the first test.
    for (const Pattern& p : defs().patterns)
        EXPECT_TRUE(p.length == 1 || p.length == 2) << p.word << " (line " << p.line << ") length " << p.length;
}

TEST(DefsFile, NoPatternTwiceInAnyLetterCase) {
    std::map<std::string, int> first;
    for (const Pattern& p : defs().patterns) {
        // When the word is already there, emplace inserts nothing and returns the existing entry,
        // so it->second is the line where the word first appeared.
        auto [it, fresh] = first.emplace(upper(p.word), p.line);
        EXPECT_TRUE(fresh) << p.word << " on line " << p.line << " repeats line " << it->second;
    }
}

// '#' and ';' end the looked-up text, so such a pattern could never be found;
// the lookup is by the word's all-upper and all-lower spelling only.
TEST(DefsFile, EveryPatternWordCanBeLookedUp) {
    for (const Pattern& p : defs().patterns) {
        EXPECT_EQ(p.word.find_first_of("#; \t"), std::string::npos) << p.word << " (line " << p.line << ")";
        EXPECT_LE(p.word.size(), kMaxPatternWord) << p.word;
        // Fatal, unlike its neighbours, so the first character is looked at only when there is
        // one. readDefs skips empty lines and lines that begin with a blank, so its words have at
        // least one character.
        ASSERT_FALSE(p.word.empty());
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(p.word[0]))) << p.word << " should start with a letter";
        EXPECT_EQ(p.word, upper(p.word)) << p.word << " should be written in upper case, like the source forms";
    }
}

// The encoder recognises the page jumps by the low digit alone, so the rule must
// hold both ways; the long jump, call and DJNZ are recognised by their opcode.
TEST(DefsFile, PageJumpsAreExactlyTheLengthTwoOpcodesEndingInTwoOrSix) {
    auto patterns = byUpperWord();
    for (const Pattern& p : defs().patterns) {
        // The low hex digit of the opcode: JNZ is 0x96, whose low digit 6 marks a page jump, while
        // JMP is 0x04 and does not match.
        bool lowDigit = (p.opcode & 0x0F) == 2 || (p.opcode & 0x0F) == 6;
        bool isJump = kPageJumps.count(upper(p.word)) != 0;
        // Only two-byte patterns are held to the rule in both directions. One-byte opcodes may end
        // in 2 without being jumps, such as MOV A,T at 0x42.
        if (p.length == 2) {
            EXPECT_EQ(lowDigit, isJump) << p.word << " " << std::hex << p.opcode;
        }
        // A page jump listed with length 1 by mistake would slip past the check above, so the
        // jumps are also tested from their names.
        if (isJump) {
            EXPECT_EQ(p.length, 2) << p.word;
            EXPECT_TRUE(lowDigit) << p.word << " " << std::hex << p.opcode;
        }
    }
    // The loop above sees only patterns that are present; this one catches a page jump that is
    // absent from the file.
    for (const std::string& j : kPageJumps) EXPECT_EQ(patterns.count(j), 1u) << j << " missing";

    struct Fixed { const char* word; int opcode; };
    // The low digits here are 4, 4 and 8, outside the page-jump rule, so these three need their
    // exact opcodes checked.
    for (Fixed s : {Fixed{"JMP", 0x04}, Fixed{"CALL", 0x14}, Fixed{"DJNZ", 0xE8}}) {
        auto it = patterns.find(s.word);
        // Must be fatal, since the lines below read through the iterator and end() must not be
        // dereferenced.
        ASSERT_NE(it, patterns.end()) << s.word << " missing";
        EXPECT_EQ(it->second.opcode, s.opcode) << s.word;
        EXPECT_EQ(it->second.length, 2) << s.word;
    }
}

// The first word is looked up alone before the key is formed, so a bare MOV
// pattern would take every MOV form.
TEST(DefsFile, NoBareMnemonicThatAlsoHasOperandForms) {
    auto patterns = byUpperWord();
    for (const Form& f : kForms) {
        // Forms without operands and address forms are looked up by their mnemonic alone, so for
        // these the bare word has to be a pattern. "ADD A,R0" has the key "ADDA,R0" and goes on to
        // the check, which demands that no pattern "ADD" exists.
        if (keyOf(f.form) == mnemonicOf(f.form)) continue;
        EXPECT_EQ(patterns.count(mnemonicOf(f.form)), 0u)
            << mnemonicOf(f.form) << " is a pattern but has the form " << f.form;
    }
}

// Compares in both directions: each expected form must have its pattern, and each pattern must
// belong to an expected form.
TEST(DefsFile, EqualsTheVerifiedOpcodeTable) {
    auto patterns = byUpperWord();
    std::set<std::string> expectedKeys;
    for (const Form& f : kForms) {
        std::string key = keyOf(f.form);
        expectedKeys.insert(key);
        auto it = patterns.find(key);
        if (it == patterns.end()) {
            ADD_FAILURE() << f.form << ": no pattern " << key;
            // Going on to the next row lists all missing patterns in one run, and keeps the end
            // iterator from being used below.
            continue;
        }
        // patternOpcodeOf levels the DJNZ rows: "DJNZ R3,addr" is 0xEB in the table but is
        // compared as 0xE8, the value its single pattern must have.
        EXPECT_EQ(it->second.opcode, patternOpcodeOf(f)) << f.form << " as " << key << std::hex
                                                          << ": file " << it->second.opcode;
        EXPECT_EQ(it->second.length, f.length) << f.form << " as " << key;
    }
    // The reverse direction: a pattern whose word was not collected in expectedKeys above is a
    // surplus one.
    for (const Pattern& p : defs().patterns)
        EXPECT_EQ(expectedKeys.count(upper(p.word)), 1u) << p.word << " (line " << p.line << ") is no known form";
}

// Five opcodes mean different things on the two families; each family's spelling
// must be there so a source of either family assembles.
TEST(DefsFile, SharedOpcodesCarryBothSpellings) {
    auto patterns = byUpperWord();
    // The words are keys as keyOf would form them, without blanks: "OUTL BUS,A" is written
    // "OUTLBUS,A". They must be in upper case to match the map.
    struct Pair { const char* p8048; const char* p8041; int opcode; };
    const Pair pairs[] = {
        {"OUTLBUS,A", "OUTDBB,A", 0x02}, {"JNI", "JOBF", 0x86},    {"MOVX@R0,A", "MOVSTS,A", 0x90},
        {"SELMB0", "ENDMA", 0xE5},       {"SELMB1", "ENFLAGS", 0xF5},
    };
    for (const Pair& p : pairs) {
        for (const char* word : {p.p8048, p.p8041}) {
            auto it = patterns.find(word);
            // A missing word ends the whole test, so the pairs after it are not checked in that
            // run.
            ASSERT_NE(it, patterns.end()) << word << " missing";
            EXPECT_EQ(it->second.opcode, p.opcode) << word;
        }
    }
}

// Guards the embedded copy against the verified table kept in tests/ref/.
TEST(DefsFile, EmbeddedTableMatchesTheReferenceCopy) {
    std::ifstream in(sourceDir() + "/tests/ref/mcs48-opcodes.tsv");
    ASSERT_TRUE(in) << "tests/ref/mcs48-opcodes.tsv is missing";
    std::string line;
    // The heading row must be dropped, or there would be one row too many and each comparison
    // would be off by one.
    std::getline(in, line);  // column names
    std::vector<std::string> rows;
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(line);
    // Fatal because the loop below indexes kForms by row number; with more rows than entries it
    // would read past the end of the array.
    ASSERT_EQ(rows.size(), std::size(kForms));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::istringstream fields(rows[i]);
        std::string form, opcode, length, family;
        // Three fields end at a tab, while the family runs to the end of the row, so a stray
        // character there makes its comparison fail.
        std::getline(fields, form, '\t');
        std::getline(fields, opcode, '\t');
        std::getline(fields, length, '\t');
        std::getline(fields, family, '\t');
        // The row number in the message counts from 1 and leaves out the heading and any empty
        // lines, so it can differ from the line number in the file.
        EXPECT_EQ(form, kForms[i].form) << "row " << i + 1;
        // Base 16 accepts the digits with or without a leading 0x. std::stoi throws when a field
        // does not start with a number, as with a row that has too few fields.
        EXPECT_EQ(std::stoi(opcode, nullptr, 16), kForms[i].opcode) << form;
        EXPECT_EQ(std::stoi(length), kForms[i].length) << form;
        EXPECT_EQ(family, kForms[i].family) << form;
    }
}

}  // namespace
