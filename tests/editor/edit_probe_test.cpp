// Seeded random edit sequences on the real filters of both games, hostile
// values among them: whatever an edit accepts must read back, after a save
// and a reload, as exactly the rule the editor shows, and every saved rule
// must be one the game reads. A few seeds run every time; set
// LOOTSMITH_PROBE_SEEDS=<n> for a longer run of n seeds per file.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/status.h"
#include "editor/condition_edit.h"
#include "editor/rule_source.h"
#include "editor/rule_states.h"
#include "editor/state.h"
#include "editor/style_edits.h"
#include "filter/parser.h"
#include "filter/rule_check.h"
#include "filter/rule_readback.h"
#include "filter/text_util.h"
#include "filter/writer.h"
#include "support/test_support.h"

namespace ls {
namespace {

using Strings = std::vector<std::string>;

// The length is given because the constructor from a literal would stop at the NUL and keep only
// "x".
const std::string kNul("x\0y", 3);

// Applies random edits directly to an editor state, without session or lock. The seed repeats a
// sequence only within one build: the order in which arguments are evaluated and the numbers a
// distribution draws are left to the compiler and the library.
class Prober {
 public:
  Prober(astEditorState& st, unsigned seed) : st_(st), rng_(seed) {}

  // One random edit; a refusal is an answer too.
  void step() {
    try {
      // Conditions and source text have two cases each, so each gets a third of the steps, while
      // styles and states get a sixth.
      switch (pick(6)) {
        case 0: conditionEdit(); break;
        case 1: sourceEdit(); break;
        case 2: styleEdit(); break;
        case 3: stateEdit(); break;
        case 4: conditionEdit(); break;
        default: sourceEdit(); break;
      }
      // Reached only when the edit did not throw. An exception other than UserError is not caught
      // and fails the test.
      ++accepted;
    } catch (const UserError&) {
      ++refused;
    }
  }

  int accepted = 0, refused = 0;

 private:
  // Gives 0 to n - 1. With n = 0 the subtraction would wrap, so lists must not be empty and the
  // document needs at least one block.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  // Returns a reference into the list. Callers may pass a temporary list because it lives until
  // the end of the full expression, in which the value is used or copied.
  template <class T>
  const T& any(const std::vector<T>& v) { return v[pick(v.size())]; }
  int anyInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Raw blocks are drawn too, so edits also meet blocks that are not rules.
  int anyBlock() { return static_cast<int>(pick(st_.Blocks.size())); }
  // Gives up after 100 draws, so a document without rules cannot loop forever; the result may then
  // be a raw block.
  int anyRule() {
    for (int tries = 0; tries < 100; ++tries) {
      const int i = anyBlock();
      if (st_.Blocks[static_cast<size_t>(i)].isRule()) return i;
    }
    return anyBlock();
  }

  // Known and unknown keywords, operators and values are combined freely, among them line breaks,
  // a NUL, stray quotes and "#", which could turn one value into more text than the editor shows.
  void conditionEdit() {
    static const Strings keywords = {"BaseType", "Class", "Rarity", "ItemLevel", "AreaLevel", "StackSize",
                                     "Corrupted", "HasExplicitMod", "Sockets", "Foulborn", "UnidentifiedItemTier",
                                     "Nope", "SetFontSize", ""};
    static const Strings ops = {"", "==", ">=", "<", "=", "===", "!", "~", "!="};
    static const Strings values = {"\"Chaos Orb\"", "\"Divine Orb\"", "\"混沌石\"", "\"未知之物\"", "Rare",
                                   "Normal", "5", "68", "True", "False", "a\nb", "\"a\nShow\"", kNul, "#",
                                   "\"a#b\"", "x # y", "\"Tyrannical\"", "\"a\"b\"", "", "null", "5RGB", "-3",
                                   "Chaos Orb", "\"\""};
    Strings chosen;
    // Takes zero to three values, and the same one may come twice.
    for (size_t n = pick(4); n > 0; --n) chosen.push_back(any(values));
    astUpdateRuleCondition(st_, anyBlock(), any(keywords), any(ops), chosen);
  }

  // Reads a block's source, changes one line and hands the whole text back, as a user of the
  // source view would.
  void sourceEdit() {
    static const Strings inserts = {"\tSetFontSiz 40", "\tSetFontSize 1000", "\tSetFontSize 30",
                                    "\tSetTextColor 300 0 0 255", "\tSetTextColor 10 20 30", "\tRarity === Rare",
                                    "\tRarity Rare", "\tBaseType \"a", "\tBaseType == \"Exalted Orb\"", "Shw",
                                    "Hide", "Show", "\tNope", "\t# a note", "\tContinue", "\tPlayAlertSound 99 9999",
                                    "\tPlayAlertSound 3 200", "\tMinimapIcon 9 Plaid Blob", "\tMinimapIcon 1 Red Star",
                                    "\tPlayEffect Red Temp", "\tCustomAlertSound \"x.mp3\" 300", "\t" + kNul,
                                    "\tItemLevel >= 70 # comment", "\tHasExplicitMod >=2 \"A\" \"B\"", "Minimal",
                                    "\tDisableDropSound True", "", "#\tRarity Rare"};
    const int index = anyBlock();
    std::string text = astGetRuleSource(st_, index);
    Strings lines;
    size_t from = 0;
    while (true) {
      // At the last line the count runs past the end and substr cuts it there. A text ending in a
      // line break therefore gives a final empty line, and the list always has a first entry.
      const size_t nl = text.find('\n', from);
      lines.push_back(text.substr(from, nl - from));
      if (nl == std::string::npos) break;
      from = nl + 1;
    }
    switch (pick(3)) {
      case 0: lines.insert(lines.begin() + static_cast<long>(pick(lines.size() + 1)), any(inserts)); break;
      // Never removes the header at index 0. A block of a single line goes back without a removal.
      case 1: if (lines.size() > 1) lines.erase(lines.begin() + static_cast<long>(1 + pick(lines.size() - 1))); break;
      // The replacement headers carry no tag comment, except the last one, which keeps the old
      // header and adds a word.
      default: lines[0] = any(Strings{"Show", "Hide", "Shw", "#Show", lines[0] + " extra"}); break;
    }
    text.clear();
    for (const std::string& l : lines) text += l + "\n";
    astUpdateRuleSource(st_, index, text);
  }

  // The number ranges reach beyond what is allowed, such as 0 to 60 for a font size limited to 18
  // to 45, so both accepted and refused values come up.
  void styleEdit() {
    static const Strings words = {"Red", "Blue", "Plaid", "", "Star", "Blob", "Circle", "Red\nShow", kNul};
    static const Strings sounds = {"a.mp3", "\"b c.mp3\"", "two words.mp3", "a\nb", kNul, "\"q\"q\"", ""};
    const int i = anyBlock();
    switch (pick(6)) {
      case 0: astUpdateColor(st_, i, any(Strings{"text", "border", "bg", "x"}), anyInt(-5, 300), anyInt(0, 255), anyInt(0, 255), anyInt(0, 300)); break;
      case 1: astUpdateFontSize(st_, i, anyInt(0, 60)); break;
      case 2: astUpdateSound(st_, i, anyInt(0, 20), anyInt(-1, 400)); break;
      case 3: astUpdateCustomSound(st_, i, any(sounds)); break;
      case 4: astUpdateEffect(st_, i, any(words), pick(2) == 0); break;
      default: astUpdateMinimapIcon(st_, i, anyInt(-1, 4), any(words), any(words)); break;
    }
  }

  void stateEdit() {
    // The two draws may give the same rule, so a list with a duplicate is covered as well.
    astChangeState(st_, {anyRule(), anyRule()}, any(Strings{"show", "hide", "disabled", "bogus", ""}));
  }

  astEditorState& st_;
  std::mt19937 rng_;
};

// Each block of the document as the editor shows it: a rule's canonical
// text and state, a raw block's text.
Strings shown(const std::vector<FilterBlock>& blocks) {
  Strings out;
  for (const FilterBlock& b : blocks) {
    if (!b.isRule()) {
      out.push_back(b.Type + ":" + b.OriginalText.str());
      continue;
    }
    // The file reader keeps a custom sound line among the extra lines.
    RuleNode held = *b.RuleData;
    // Done on the copy, so the document under comparison stays as it is. Both sides go through the
    // same step before their text is compared.
    holdCustomSound(held);
    std::string rule = held.State + ":";
    for (const std::string& l : astGenerateRuleLines(held)) rule += std::string(stripLineEnd(l)) + "\n";
    out.push_back(std::move(rule));
  }
  return out;
}

struct Tally {
  int accepted = 0, refused = 0, runs = 0;
};

// Loads a filter, edits it, then writes and parses it again in memory and compares the two
// documents block by block. A failed assertion leaves only this function, so the caller goes on
// with the next seed.
void probe(const std::string& path, unsigned seed, int edits, Tally& tally) {
  SCOPED_TRACE(path + " seed " + std::to_string(seed));
  astEditorState st;
  // Only two Chinese names are known here, so "混沌石" can be translated while "未知之物" has no English
  // name.
  st.mapping = {{"Chaos Orb", "混沌石"}, {"Divine Orb", "神圣石"}};
  st.Blocks = BlockList(parseFilterText(test::readOrFail(path), st.tagsMap));
  st.originalBlks = st.Blocks;
  Prober prober(st, seed);
  for (int i = 0; i < edits; ++i) prober.step();
  // Of 300 edits more than 30 must be accepted and more than 30 refused. A run that refused nearly
  // everything would pass the comparison below without testing much.
  EXPECT_GT(prober.accepted, edits / 10);
  EXPECT_GT(prober.refused, edits / 10);
  tally.accepted += prober.accepted;
  tally.refused += prober.refused;
  ++tally.runs;

  const std::vector<FilterBlock> edited = st.Blocks.toVector();
  const std::vector<FilterBlock> reloaded = parseFilterText(astDocumentText(edited), st.tagsMap);
  const Strings before = shown(edited), after = shown(reloaded);
  // Stops here on a different number of blocks, as the loop uses one index for both lists. An edit
  // that splits or merges blocks shows up at this point.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(before[i], after[i]) << "block " << i;
    if (!reloaded[i].isRule()) continue;
    const RuleNode& a = *edited[i].RuleData;
    const RuleNode& b = *reloaded[i].RuleData;
    // The parsed conditions are compared besides the text, so that equal lines with a different
    // meaning are noticed.
    ASSERT_EQ(a.Conditions, b.Conditions) << "block " << i;
    Strings lines;
    for (const std::string& l : b.OriginalLines.strings()) lines.emplace_back(stripLineEnd(l));
    // Checks the lines as they were read back, not the canonical text, since those are what the
    // game would get.
    const auto problem = checkRuleText(lines);
    ASSERT_FALSE(problem) << "block " << i << ": " << problem->message();
  }
}

Strings probeFiles() {
  return {test::realdataDir() + "/poe1/Quellmark's filter - 3-STRICT.filter",
          test::realdataDir() + "/poe1/custom-sounds-3-STRICT.filter",
          test::realdataDir() + "/poe2/Quellmark's filter 2 - 3-STRICT.filter"};
}

TEST(EditProbe, RandomEditsOnTheRealFiltersReadBackAsShown) {
  Tally tally;
  for (const std::string& path : probeFiles()) {
    // Three files with two seeds make six runs, 1800 edits in all.
    for (unsigned seed : {1u, 2u}) probe(path, seed, 300, tally);
  }
}

// The longer run: LOOTSMITH_PROBE_SEEDS seeds of 1000 edits per file.
TEST(EditProbe, LongRun) {
  const char* seeds = std::getenv("LOOTSMITH_PROBE_SEEDS");
  if (!seeds) GTEST_SKIP() << "set LOOTSMITH_PROBE_SEEDS for the long run";
  // Text that is not a number gives 0 and so no runs at all.
  const unsigned n = static_cast<unsigned>(std::atoi(seeds));
  Tally tally;
  for (const std::string& path : probeFiles()) {
    // Starts at 100 so that the long run does not repeat the seeds 1 and 2. With n = 5 it uses 100
    // to 104, which makes 15 runs over the three files.
    for (unsigned seed = 100; seed < 100 + n; ++seed) probe(path, seed, 1000, tally);
  }
  std::printf("%d runs, %d edits accepted, %d refused\n", tally.runs, tally.accepted, tally.refused);
}

}  // namespace
}  // namespace ls
