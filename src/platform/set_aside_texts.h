// Texts by index (a run's pictures as SVG, by load case), held as given or
// set aside on disk as each is taken, so that a run of many load cases holds
// one at a time. Copies share what is set aside, and may read it from
// several threads at once; setting aside is for one thread, before the
// readers start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/scratch_store.h"

namespace slab {

class SetAsideTexts {
 public:
  SetAsideTexts() = default;
  SetAsideTexts(std::vector<std::string> held) : held_(std::move(held)) {}  // NOLINT: implicit

  // Text `k`, set aside on disk.
  void setAside(std::size_t k, std::string_view text) {
    if (!store_) store_ = std::make_shared<Store>();
    if (k >= pieces_.size()) pieces_.resize(k + 1);
    std::lock_guard lock(store_->mutex);
    pieces_[k] = store_->file.append(text);
  }
  std::size_t size() const { return std::max(held_.size(), pieces_.size()); }
  bool has(std::size_t k) const {
    return (k < held_.size() && !held_[k].empty()) || (k < pieces_.size() && pieces_[k].size > 0);
  }
  std::string get(std::size_t k) const {
    if (k < pieces_.size() && pieces_[k].size > 0) {
      StringSink text;
      std::lock_guard lock(store_->mutex);
      store_->file.copyTo(pieces_[k], text);
      return std::move(text.text);
    }
    return k < held_.size() ? held_[k] : std::string();
  }

 private:
  struct Store {
    std::mutex mutex;  // the file has one reading position
    ScratchStore file;
  };
  std::vector<std::string> held_;
  std::shared_ptr<Store> store_;
  std::vector<ScratchStore::Piece> pieces_;
};

}  // namespace slab
