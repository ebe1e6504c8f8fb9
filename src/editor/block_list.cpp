/*
 * Keeps a document's blocks in chunks held by shared pointers, so lists can share the chunks they
 * have in common. Writes to single blocks go through own, which first clones a chunk another
 * holder still uses. locate finds a block through starts_, so whatever changes a chunk's size or
 * the chunk table must end with reindex.
 */
#include "editor/block_list.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace ls {
namespace {
// Every edit after a snapshot copies one chunk, and every snapshot copies
// the chunk table: 32 blocks (about 2 KB) balances the two, so that 1,000
// full snapshots of an 1,800-block document, each followed by an edit, take
// about 8 MB (64 blocks: 14 MB).
constexpr size_t kChunk = 32;     // blocks per chunk when built
constexpr size_t kMaxChunk = 64;  // a chunk grown past this is split
}  // namespace

BlockList::BlockList(const std::vector<FilterBlock>& blocks) {
  for (size_t i = 0; i < blocks.size(); i += kChunk) {
    const size_t end = std::min(blocks.size(), i + kChunk);
    chunks_.push_back(std::make_shared<Chunk>(blocks.begin() + static_cast<ptrdiff_t>(i),
                                                    blocks.begin() + static_cast<ptrdiff_t>(end)));
  }
  reindex();
}

BlockList::BlockList(std::vector<FilterBlock>&& blocks) {
  for (size_t i = 0; i < blocks.size(); i += kChunk) {
    const size_t end = std::min(blocks.size(), i + kChunk);
    chunks_.push_back(std::make_shared<Chunk>(std::make_move_iterator(blocks.begin() + static_cast<ptrdiff_t>(i)),
                                              std::make_move_iterator(blocks.begin() + static_cast<ptrdiff_t>(end))));
  }
  // The elements were moved from, so the caller gets back an empty vector instead of hollow
  // blocks.
  blocks.clear();
  reindex();
}

void BlockList::reindex() {
  starts_.clear();
  size_ = 0;
  for (const auto& c : chunks_) {
    starts_.push_back(size_);
    size_ += c->size();
  }
}

std::pair<size_t, size_t> BlockList::locate(size_t i) const {
  if (i >= size_) throw std::out_of_range("block index out of range");
  // Finds the first chunk starting after `i`; the one before it holds the block. With starts 0,
  // 32, 64 and i = 40 that is chunk 1, offset 8.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), i);
  const size_t chunk = static_cast<size_t>(it - starts_.begin()) - 1;
  return {chunk, i - starts_[chunk]};
}

const FilterBlock& BlockList::operator[](size_t i) const {
  auto [c, off] = locate(i);
  return (*chunks_[c])[off];
}

BlockList::Chunk& BlockList::own(size_t chunk) {
  // Any other holder, such as a snapshot, keeps the old chunk unchanged.
  if (chunks_[chunk].use_count() != 1) chunks_[chunk] = std::make_shared<Chunk>(*chunks_[chunk]);
  return *chunks_[chunk];  // this list alone holds it now
}

void BlockList::set(size_t i, FilterBlock block) {
  auto [c, off] = locate(i);
  own(c)[off] = std::move(block);
}

void BlockList::insert(size_t i, FilterBlock block) {
  if (i > size_) throw std::out_of_range("block index out of range");
  // An empty list has no last chunk to append to.
  if (chunks_.empty()) {
    chunks_.push_back(std::make_shared<Chunk>(Chunk{std::move(block)}));
    reindex();
    return;
  }
  size_t c, off;
  // locate rejects an index equal to the size, so appending is resolved here, to the end of the
  // last chunk.
  if (i == size_) {
    c = chunks_.size() - 1;
    off = chunks_[c]->size();
  } else {
    std::tie(c, off) = locate(i);
  }
  Chunk& chunk = own(c);
  chunk.insert(chunk.begin() + static_cast<ptrdiff_t>(off), std::move(block));
  if (chunk.size() > kMaxChunk) {
    // A chunk that reaches 65 blocks keeps 32 and passes 33 to a new chunk right after it. The
    // tail must be copied before the resize drops it.
    auto tail = std::make_shared<Chunk>(chunk.begin() + static_cast<ptrdiff_t>(kChunk), chunk.end());
    chunk.resize(kChunk);
    chunks_.insert(chunks_.begin() + static_cast<ptrdiff_t>(c) + 1, std::move(tail));
  }
  reindex();
}

void BlockList::erase(size_t i) {
  auto [c, off] = locate(i);
  Chunk& chunk = own(c);
  chunk.erase(chunk.begin() + static_cast<ptrdiff_t>(off));
  // An emptied chunk leaves the table, so insert can count on an empty list having no chunks.
  if (chunk.empty()) chunks_.erase(chunks_.begin() + static_cast<ptrdiff_t>(c));
  reindex();
}

std::vector<FilterBlock> BlockList::toVector() const {
  std::vector<FilterBlock> out;
  out.reserve(size_);
  for (const auto& c : chunks_) out.insert(out.end(), c->begin(), c->end());
  return out;
}

void BlockList::replaceRules(const RuleChange& change, RebuiltChunks& rebuilt) {
  for (auto& chunk : chunks_) {
    // `rebuilt` is keyed by the old chunk's address. Passing the same map for several lists
    // rebuilds a shared chunk once and leaves those lists sharing the new one.
    auto [it, fresh] = rebuilt.try_emplace(chunk.get());
    if (fresh) {
      // The entry also holds the old chunk, so its address cannot be reused for another chunk
      // while the map still uses it as a key.
      it->second = {chunk, std::make_shared<Chunk>(*chunk)};
      for (FilterBlock& b : *it->second.now) {
        if (b.RuleData) b.RuleData = change(b.RuleData);
      }
    }
    // The new chunk has as many blocks as the old, so no reindex is needed.
    chunk = it->second.now;
  }
}

}  // namespace ls
