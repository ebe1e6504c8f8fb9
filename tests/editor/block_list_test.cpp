#include "editor/block_list.h"

#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ls {
namespace {

FilterBlock raw(int n) { return FilterBlock::raw(SharedText("b" + std::to_string(n))); }

std::vector<FilterBlock> raws(int first, int count) {
  std::vector<FilterBlock> v;
  for (int i = 0; i < count; ++i) v.push_back(raw(first + i));
  return v;
}

// The blocks' texts, read through every access path of the list.
std::vector<std::string> texts(const BlockList& list) {
  std::vector<std::string> byIndex, byVisit, byVector;
  for (size_t i = 0; i < list.size(); ++i) byIndex.push_back(list[i].OriginalText.str());
  size_t expected = 0;
  list.forEach([&](size_t i, const FilterBlock& b) {
    EXPECT_EQ(i, expected++) << "forEach passes indices in order";
    byVisit.push_back(b.OriginalText.str());
  });
  for (const auto& b : list.toVector()) byVector.push_back(b.OriginalText.str());
  EXPECT_EQ(byVisit, byIndex);
  EXPECT_EQ(byVector, byIndex);
  return byIndex;
}

std::vector<std::string> texts(const std::vector<FilterBlock>& v) {
  std::vector<std::string> out;
  for (const auto& b : v) out.push_back(b.OriginalText.str());
  return out;
}

TEST(BlockList, BuiltFromListsOfEverySizeAroundAChunk) {
  for (int n : {0, 1, 31, 32, 33, 63, 64, 65, 128, 129, 1000}) {
    SCOPED_TRACE(n);
    const auto blocks = raws(0, n);
    BlockList copied(blocks);
    BlockList moved(raws(0, n));
    EXPECT_EQ(copied.size(), static_cast<size_t>(n));
    EXPECT_EQ(copied.empty(), n == 0);
    EXPECT_EQ(texts(copied), texts(blocks));
    EXPECT_EQ(texts(moved), texts(blocks));
  }
}

TEST(BlockList, IndicesOutsideTheListAreRefused) {
  BlockList empty;
  EXPECT_THROW(empty[0], std::out_of_range);
  EXPECT_THROW(empty.set(0, raw(1)), std::out_of_range);
  EXPECT_THROW(empty.erase(0), std::out_of_range);
  EXPECT_THROW(empty.insert(1, raw(1)), std::out_of_range);

  BlockList list(raws(0, 3));
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_THROW(list.erase(3), std::out_of_range);
  EXPECT_THROW(list.insert(4, raw(9)), std::out_of_range);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"b0", "b1", "b2"})) << "a refused call changes nothing";
}

TEST(BlockList, InsertAndEraseAtTheEdges) {
  BlockList list;
  list.insert(0, raw(1));            // into an empty list
  list.insert(1, raw(2));            // append
  list.insert(0, raw(0));            // front
  EXPECT_EQ(texts(list), (std::vector<std::string>{"b0", "b1", "b2"}));
  list.erase(2);
  list.erase(0);
  list.erase(0);
  EXPECT_TRUE(list.empty());
  list.insert(0, raw(7));  // a list emptied by erasing takes blocks again
  EXPECT_EQ(texts(list), std::vector<std::string>{"b7"});
}

TEST(BlockList, ChunksGrowSplitAndEmpty) {
  // Inserting at one place grows a single chunk past its limit again and
  // again; erasing a whole chunk's worth leaves no empty chunk behind.
  BlockList list(raws(0, 64));
  std::vector<FilterBlock> model = raws(0, 64);
  for (int i = 0; i < 300; ++i) {
    list.insert(10, raw(1000 + i));
    model.insert(model.begin() + 10, raw(1000 + i));
  }
  EXPECT_EQ(texts(list), texts(model));
  for (int i = 0; i < 200; ++i) {
    list.erase(5);
    model.erase(model.begin() + 5);
  }
  EXPECT_EQ(texts(list), texts(model));
  list.insert(list.size(), raw(-1));
  model.push_back(raw(-1));
  EXPECT_EQ(texts(list), texts(model));
}

// Random edits against a plain vector; copies taken along the way must keep
// exactly what the list held when they were taken, whatever happens after.
TEST(BlockList, MatchesAVectorAndCopiesNeverChange) {
  std::mt19937 rng(12345);
  BlockList list(raws(0, 150));
  std::vector<FilterBlock> model = raws(0, 150);
  struct Copy {
    BlockList list;
    std::vector<std::string> expected;
  };
  std::vector<Copy> copies;
  int next = 10000;
  for (int step = 0; step < 3000; ++step) {
    const int op = static_cast<int>(rng() % 4);
    if (op == 0 || model.empty()) {
      const size_t at = rng() % (model.size() + 1);
      list.insert(at, raw(next));
      model.insert(model.begin() + static_cast<ptrdiff_t>(at), raw(next++));
    } else if (op == 1) {
      const size_t at = rng() % model.size();
      list.erase(at);
      model.erase(model.begin() + static_cast<ptrdiff_t>(at));
    } else {
      const size_t at = rng() % model.size();
      list.set(at, raw(next));
      model[at] = raw(next++);
    }
    if (step % 97 == 0) copies.push_back({list, texts(model)});
    if (step % 500 == 0) {
      // Edits made to a copy stay in the copy.
      BlockList scratch = list;
      if (!scratch.empty()) scratch.set(0, raw(-5));
      scratch.insert(0, raw(-6));
      ASSERT_EQ(texts(list), texts(model));
    }
  }
  EXPECT_EQ(texts(list), texts(model));
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    EXPECT_EQ(texts(copies[i].list), copies[i].expected);
  }
}

TEST(BlockList, ACopySharesTheBlocksUntilOneSideChanges) {
  BlockList a(raws(0, 200));
  const BlockList b = a;
  EXPECT_EQ(&a[150], &b[150]) << "a copy of the list does not copy blocks";
  a.set(150, raw(-1));
  EXPECT_EQ(b[150].OriginalText, "b150");
  EXPECT_EQ(&a[10], &b[10]) << "blocks far from the change stay shared";
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

FilterBlock rule(const std::string& tier) {
  auto node = std::make_shared<RuleNode>();
  node->Meta.Tier = SharedText(tier);
  return FilterBlock::rule(std::move(node));
}

// Renaming rules across a document and its baseline: each list sees the
// renamed nodes, a node the lists shared stays shared, raw blocks pass
// untouched, and a list not renamed keeps the old nodes.
TEST(BlockList, ReplacedRulesStaySharedBetweenTheListsRenamedTogether) {
  std::vector<FilterBlock> blocks;
  for (int i = 0; i < 200; ++i) blocks.push_back(i % 3 == 0 ? raw(i) : rule("t" + std::to_string(i)));
  BlockList document(blocks);
  BlockList baseline = document;
  document.set(5, rule("edited"));  // unshares one chunk
  const BlockList untouched = document;
  std::vector<bool> sharedBefore;
  for (size_t i = 0; i < document.size(); ++i) sharedBefore.push_back(document[i].RuleData == baseline[i].RuleData);

  // One copy per node, as the editor renames.
  std::map<const RuleNode*, std::shared_ptr<const RuleNode>> done;
  const BlockList::RuleChange rename = [&](const std::shared_ptr<const RuleNode>& n) {
    auto& copy = done[n.get()];
    if (!copy) {
      auto c = std::make_shared<RuleNode>(*n);
      c->Meta.TierCn = SharedText("名" + n->Meta.Tier.str());
      copy = std::move(c);
    }
    return copy;
  };
  BlockList::RebuiltChunks rebuilt;
  document.replaceRules(rename, rebuilt);
  baseline.replaceRules(rename, rebuilt);

  for (size_t i = 0; i < document.size(); ++i) {
    SCOPED_TRACE(i);
    const FilterBlock& d = document[i];
    if (i % 3 == 0) {
      EXPECT_EQ(d.OriginalText.str(), "b" + std::to_string(i));
      continue;
    }
    EXPECT_EQ(d.RuleData->Meta.TierCn.str(), "名" + d.RuleData->Meta.Tier.str());
    EXPECT_EQ(untouched[i].RuleData->Meta.TierCn.str(), "");
    EXPECT_EQ(d.RuleData == baseline[i].RuleData, sharedBefore[i]);
  }
  EXPECT_EQ(baseline[5].RuleData->Meta.TierCn.str(), "名t5");
  EXPECT_EQ(document[5].RuleData->Meta.TierCn.str(), "名edited");
}

}  // namespace
}  // namespace ls
