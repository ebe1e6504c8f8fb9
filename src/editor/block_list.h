#pragma once
// The document's block list, shared in chunks: copying the whole list (the
// baseline, a full undo snapshot) costs a few pointers per hundred blocks,
// and changing one block copies only its chunk. Rule nodes inside the blocks
// are shared as well (see filter/model.h), so snapshots never copy rules.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "filter/model.h"

namespace ls {

class BlockList {
 public:
  BlockList() = default;
  explicit BlockList(const std::vector<FilterBlock>& blocks);
  explicit BlockList(std::vector<FilterBlock>&& blocks);  // moves the blocks in

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const FilterBlock& operator[](size_t i) const;

  // Each copies only the chunk it changes; copies of the list taken earlier
  // keep seeing the old blocks.
  void set(size_t i, FilterBlock block);
  void insert(size_t i, FilterBlock block);  // i == size() appends
  void erase(size_t i);

  std::vector<FilterBlock> toVector() const;

  // Chunks already rebuilt by replaceRules, by the address of the chunk they
  // replace, which each entry keeps alive so that no other chunk takes it.
  struct Rebuilt {
    std::shared_ptr<const std::vector<FilterBlock>> was;
    std::shared_ptr<std::vector<FilterBlock>> now;
  };
  using RebuiltChunks = std::unordered_map<const void*, Rebuilt>;
  // Puts `change(node)` in place of every rule node. A chunk is rebuilt once
  // per `rebuilt`: lists that shared a chunk (the document, its baseline and
  // the undo snapshots) share its rebuilt copy, and cost no more memory
  // than before.
  using RuleChange = std::function<std::shared_ptr<const RuleNode>(const std::shared_ptr<const RuleNode>&)>;
  void replaceRules(const RuleChange& change, RebuiltChunks& rebuilt);

  // Visits the blocks in order with their indices: f(index, block).
  template <class F>
  void forEach(F&& f) const {
    size_t index = 0;
    for (const auto& chunk : chunks_) {
      for (const auto& b : *chunk) f(index++, b);
    }
  }

 private:
  using Chunk = std::vector<FilterBlock>;
  // Locates block i: (chunk number, offset inside it).
  std::pair<size_t, size_t> locate(size_t i) const;
  Chunk& own(size_t chunk);  // copy-on-write
  void reindex();

  std::vector<std::shared_ptr<Chunk>> chunks_;  // shared between copies; changed only when unshared
  std::vector<size_t> starts_;  // index of each chunk's first block
  size_t size_ = 0;
};

}  // namespace ls
