// The symbol table: hashing, probing, the hidden second entry of a name,
// blanking, a full table, the type names, the report sort, the lookup index
// against the probe, and the blocks the names are copied into.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "support.h"
#include "symbols/symtab.h"

namespace {

class SymtabTest : public Fresh {};

Handler nohandler() { return dirhandler(noop); }

int slotof(const Symbol *s) {
  for (int i = 0; i < SYMSLOTS; ++i)
    if (syms.symtab[i] == s) return i;
  return -1;
}

TEST_F(SymtabTest, HashOfKnownNames) {
  struct Case {
    std::string name;
    int slot;
  } cases[] = {
      {"_PASS", 1359},               // sum 406
      {std::string(30, 'Z'), 266},   // 2700 * 29 = 78300, low 16 bits 12764
      {"A\xC8", 261},                // 65 + (-56) = 9; unsigned bytes would give 1436
      {"\xC8", 1422},                // sum wraps to FFC8
      {"\xFF", 934},
      {"AB", 1716},
      {"", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hashname(c.name.c_str()), c.slot);
  }
}

TEST_F(SymtabTest, PassLandsInItsHomeSlot) {
  Symbol *s = addsym("_PASS", CONST, 1, nohandler());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(syms.symtab[1359], s);
}

TEST_F(SymtabTest, NewEntryHoldsItsFieldsAndOwnName) {
  char name[] = "LOOP";
  Symbol *s = addsym(name, LABEL, 0x1234, nohandler());
  ASSERT_NE(s, nullptr);
  std::strcpy(name, "XXXX");
  EXPECT_STREQ(s->name, "LOOP");
  EXPECT_EQ(s->flags, 0);
  EXPECT_EQ(s->value, 0x1234);
  EXPECT_EQ(s->type, LABEL);
  EXPECT_EQ(s->handler, nohandler());
  EXPECT_EQ(findsym("LOOP"), s);
  EXPECT_EQ(findsym("loop"), nullptr);  // case matters
  EXPECT_EQ(findsym("LOO"), nullptr);
  EXPECT_EQ(noop(nullptr), 0);
}

TEST_F(SymtabTest, AnagramsShareHomeSlot) {
  ASSERT_EQ(hashname("AB"), hashname("BA"));
  int home = hashname("AB");
  Symbol *ab = addsym("AB", LABEL, 1, nohandler());
  Symbol *ba = addsym("BA", LABEL, 2, nohandler());
  EXPECT_EQ(syms.symtab[home], ab);
  EXPECT_EQ(syms.symtab[home + 1], ba);
  EXPECT_EQ(findsym("AB"), ab);
  EXPECT_EQ(findsym("BA"), ba);
}

TEST_F(SymtabTest, ProbingWrapsFromLastSlotToFirst) {
  // Two anagrams with the home slot 2082: runs of "z" and one other
  // letter, whose character sum is found from the rules.
  std::string first, second;
  for (unsigned sum = 1; sum < 65536 && first.empty(); ++sum) {
    if (((sum * 29) & 0xFFFF) % SYMSLOTS != SYMSLOTS - 1) continue;
    unsigned k = sum / 'z';
    unsigned rest = sum - k * 'z';
    if (k == 0 || rest < 'A' || rest >= 'z') continue;
    first = std::string(k, 'z') + static_cast<char>(rest);
    second = static_cast<char>(rest) + std::string(k, 'z');
  }
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(refhash(second), SYMSLOTS - 1);
  Symbol *s1 = addsym(first.c_str(), LABEL, 1, nohandler());
  Symbol *s2 = addsym(second.c_str(), LABEL, 2, nohandler());
  EXPECT_EQ(syms.symtab[SYMSLOTS - 1], s1);
  EXPECT_EQ(syms.symtab[0], s2);
  EXPECT_EQ(findsym(second.c_str()), s2);
}

TEST_F(SymtabTest, SecondEntryOfANameIsNeverFound) {
  Symbol *old = addsym("X", LABEL, 1, nohandler());
  Symbol *dup = addsym("X", CONST, 2, nohandler());
  ASSERT_NE(old, nullptr);
  ASSERT_NE(dup, nullptr);
  EXPECT_NE(old, dup);
  EXPECT_EQ(slotof(dup), slotof(old) + 1);
  EXPECT_EQ(findsym("X"), old);
  EXPECT_EQ(err.error_count, 0);
}

TEST_F(SymtabTest, UndefsymBlanksButKeepsProbePaths) {
  int home = hashname("AB");
  Symbol *ab = addsym("AB", LABEL, 1, nohandler());
  Symbol *ba = addsym("BA", LABEL, 2, nohandler());
  undefsym("AB", 1);
  EXPECT_EQ(err.error_count, 0);
  EXPECT_EQ(findsym("AB"), nullptr);
  EXPECT_EQ(findsym("BA"), ba);  // its path crosses the blanked slot
  EXPECT_EQ(syms.symtab[home], ab);
  EXPECT_STREQ(ab->name, "");
  // A new entry of the name goes further along the path and is found.
  Symbol *again = addsym("AB", LABEL, 3, nohandler());
  EXPECT_EQ(syms.symtab[home + 2], again);
  EXPECT_EQ(findsym("AB"), again);
}

TEST_F(SymtabTest, UndefsymOfMissingName) {
  testing::internal::CaptureStdout();
  undefsym("NOSUCH", 0);
  EXPECT_EQ(err.error_count, 0);
  undefsym("NOSUCH", 1);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), errline("Unable to Undef symbol 'NOSUCH'"));
  EXPECT_EQ(err.error_count, 1);
}

TEST_F(SymtabTest, DupsymCopiesTypeValueHandler) {
  Symbol *old = addsym("OLD", CONST, 7, nohandler());
  old->flags = 1;
  dupsym("OLD", "NEW");
  Symbol *n = findsym("NEW");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->type, CONST);
  EXPECT_EQ(n->value, 7);
  EXPECT_EQ(n->handler, nohandler());
  EXPECT_EQ(n->flags, 0);
  testing::internal::CaptureStdout();
  dupsym("MISSING", "OTHER");
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), errline("Unable to Dup symbol 'MISSING'"));
  EXPECT_EQ(findsym("OTHER"), nullptr);
  EXPECT_EQ(err.error_count, 1);
}

TEST_F(SymtabTest, FullTable) {
  for (int i = 0; i < SYMSLOTS; ++i) {
    std::string name = "S" + std::to_string(i);
    ASSERT_NE(addsym(name.c_str(), LABEL, static_cast<uint16_t>(i), nohandler()), nullptr) << name;
  }
  EXPECT_EQ(err.error_count, 0);
  for (int i = 0; i < SYMSLOTS; ++i) ASSERT_NE(syms.symtab[i], nullptr) << i;

  testing::internal::CaptureStdout();
  EXPECT_EQ(addsym("MORE", LABEL, 0, nohandler()), nullptr);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), errline("Symbol table entry full"));
  EXPECT_EQ(err.error_count, 1);

  EXPECT_EQ(findsym("MORE"), nullptr);  // every slot probed, then none
  EXPECT_EQ(findsym("NOSUCH"), nullptr);
  Symbol *last = findsym("S2082");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->value, 2082);
}

TEST_F(SymtabTest, AddsymbothEntersUpperAndLowerCase) {
  struct Case {
    const char *name, *lower, *mixed;
  } cases[] = {
      {"ORG", "org", "Org"},
      {"$INTEL", "$intel", "$Intel"},
      {"DB_X1", "db_x1", "Db_x1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    char text[32];
    std::strcpy(text, c.name);
    addsymboth(text, PSUDOOP, 4, nohandler());
    EXPECT_STREQ(text, c.name);  // the caller's text is not changed
    Symbol *up = findsym(c.name);
    Symbol *low = findsym(c.lower);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_NE(up, low);
    EXPECT_EQ(up->value, low->value);
    EXPECT_EQ(low->type, PSUDOOP);
    EXPECT_EQ(findsym(c.mixed), nullptr);
  }
}

TEST_F(SymtabTest, TypeNames) {
  const char *names[] = {"MNEMONIC", "PSUDOOP", "OPERATOR", "LABEL", "CONST", "BIT",
                         "MACRO", "DEFINE", "STRUCT", "ADDRESSMODE", "SEGNAME"};
  for (int code = 1; code <= 11; ++code) EXPECT_STREQ(typename_(code), names[code - 1]) << code;
  for (int code : {0, 12, 100, 255, -1}) EXPECT_STREQ(typename_(code), "ILLEGAL") << code;
}

TEST_F(SymtabTest, SortByNameEmptySlotsLast) {
  for (const char *n : {"b", "A", "a", "B", "_x", "AB"}) addsym(n, LABEL, 0, nohandler());
  sortsyms(1);
  const char *order[] = {"A", "AB", "B", "_x", "a", "b"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(syms.symtab[i], nullptr) << i;
    EXPECT_STREQ(syms.symtab[i]->name, order[i]) << i;
  }
  for (int i = 6; i < SYMSLOTS; ++i) ASSERT_EQ(syms.symtab[i], nullptr) << i;
}

TEST_F(SymtabTest, SortByValueUnsignedEmptySlotsLast) {
  uint16_t values[] = {0x8000, 5, 0xFFFF, 0x7FFF, 0, 1};
  int i = 0;
  for (uint16_t v : values) addsym(("V" + std::to_string(i++)).c_str(), LABEL, v, nohandler());
  sortsyms(0);
  uint16_t order[] = {0, 1, 5, 0x7FFF, 0x8000, 0xFFFF};
  for (int k = 0; k < 6; ++k) {
    ASSERT_NE(syms.symtab[k], nullptr) << k;
    EXPECT_EQ(syms.symtab[k]->value, order[k]) << k;
  }
  for (int k = 6; k < SYMSLOTS; ++k) ASSERT_EQ(syms.symtab[k], nullptr) << k;
}

// The lookup index must find exactly the entry that probing the slots from
// the name's home slot finds, through any mix of duplicate names, blanked
// entries and names entered again, up to a full table.
Symbol *probefind(const char *name) {
  int slot = hashname(name);
  for (int probes = 0; syms.symtab[slot] && probes < SYMSLOTS; ++probes) {
    if (std::strcmp(syms.symtab[slot]->name, name) == 0) return syms.symtab[slot];
    slot = (slot + 1) % SYMSLOTS;
  }
  return nullptr;
}

// A run of random steps over the names a source makes: each step enters a
// name (a duplicate, often), blanks one, or only looks; after it every name
// asked for must be found as the probe finds it.
template <class Names>
void indexagreeswithprobe(int steps, Names names) {
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  syms.report = nullptr;  // a full table gives thousands of "entry full"
  for (int step = 0; step < steps; ++step) {
    std::vector<std::string> asked = names(next);
    const std::string &n = asked.front();
    switch (next() % 4) {
      case 0: case 1: addsym(n.c_str(), LABEL, static_cast<uint16_t>(step), nohandler()); break;
      case 2: undefsym(n.c_str(), 0); break;
      default: break;
    }
    for (const std::string &a : asked)
      ASSERT_EQ(findsym(a.c_str()), probefind(a.c_str())) << "step " << step << " name " << a;
    ASSERT_EQ(findsym(""), probefind("")) << "step " << step;
  }
}

TEST_F(SymtabTest, IndexFindsWhatTheProbeFinds) {
  // Short names over a small alphabet: many duplicates and anagrams, so the
  // probe paths are long and cross each other, up to a full table.
  indexagreeswithprobe(20000, [](auto &next) {
    auto name = [&next] {
      std::string n;
      int len = 1 + static_cast<int>(next() % 3);
      for (int i = 0; i < len; ++i) n += static_cast<char>('A' + next() % 6);
      return n;
    };
    return std::vector<std::string>{name(), name()};
  });
}

// Names that share index buckets, `perbucket` of them in each of `buckets`
// buckets, found by entering candidates and seeing where each one lands.
std::vector<std::string> bucketmates(int buckets, int perbucket) {
  std::map<uint32_t, std::vector<std::string>> landed;
  std::vector<std::string> mates;
  syms.report = nullptr;
  for (int i = 0; i < 1000000 && buckets > 0; ++i) {
    if (i % 2000 == 0) clearsyms();
    std::string name = "N" + std::to_string(i);
    Symbol *s = addsym(name.c_str(), LABEL, 0, nohandler());
    if (!s) break;
    std::vector<std::string> &group = landed[s->namehash % INDEXBUCKETS];
    group.push_back(name);
    if (static_cast<int>(group.size()) == perbucket) {
      mates.insert(mates.end(), group.begin(), group.end());
      --buckets;
    }
  }
  clearsyms();
  return mates;
}

TEST_F(SymtabTest, IndexKeepsABucketsOtherNamesWhenOneLeaves) {
  // Four names in each of four buckets, entered again and blanked in any
  // order: a name that leaves its bucket, from its front, middle or end,
  // must leave the others of that bucket findable.
  std::vector<std::string> pool = bucketmates(4, 4);
  ASSERT_EQ(pool.size(), 16u);
  indexagreeswithprobe(4000, [&pool](auto &next) {
    std::vector<std::string> asked{pool[next() % pool.size()]};
    asked.insert(asked.end(), pool.begin(), pool.end());
    return asked;
  });
}

// Names are copied into blocks of NAMEBLOCK bytes; once a block is full
// the next one is begun from its start.  Over three blocks of long names,
// every copy must stay whole and findable, also when a cleared table
// fills the kept blocks again.
TEST_F(SymtabTest, NamesRunOverSeveralBlocks) {
  constexpr int LONGNAMES = 1000;  // about 190 bytes each
  static_assert(LONGNAMES * 190 > 2 * NAMEBLOCK && LONGNAMES < SYMSLOTS);
  auto nameof = [](int i) { return std::to_string(i) + std::string(186, static_cast<char>('a' + i % 26)); };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    clearsyms();
    for (int i = 0; i < LONGNAMES; ++i)
      ASSERT_NE(addsym(nameof(i).c_str(), LABEL, static_cast<uint16_t>(i), nohandler()), nullptr) << i;
    EXPECT_EQ(err.error_count, 0);
    for (int i = 0; i < LONGNAMES; ++i) {
      Symbol *s = findsym(nameof(i).c_str());
      ASSERT_NE(s, nullptr) << i;
      EXPECT_EQ(s->name, nameof(i));
      EXPECT_EQ(s->value, i);
    }
  }
}

}  // namespace
