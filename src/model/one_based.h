// One-based arrays, so that code indexing joints, plates and equations reads
// like the formulas: K(i, j - i + 1), R(joint, 3), P(plate, corner).
// Storage is contiguous; a matrix is stored row by row, so row i of a
// OneBasedMatrix is the span data() + (i - 1) * cols() .. + cols().
// Bounds are checked with assert in debug builds only: every index in the
// program is derived from the grid counts, which the reader validates.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

#include "platform/large_blocks.h"

namespace slab {

template <class T>
class OneBased {
 public:
  OneBased() = default;
  explicit OneBased(int size) : data_(static_cast<std::size_t>(size > 0 ? size : 0), T{}) {}

  T& operator()(int i) {
    assert(i >= 1 && i <= size());
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= size());
    return data_[static_cast<std::size_t>(i - 1)];
  }

  int size() const { return static_cast<int>(data_.size()); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }

 private:
  std::vector<T> data_;
};

template <class T>
class OneBasedMatrix {
 public:
  OneBasedMatrix() = default;
  OneBasedMatrix(int rows, int cols)
      : rows_(rows > 0 ? rows : 0),
        cols_(cols > 0 ? cols : 0),
        data_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), T{}) {}

  T& operator()(int i, int j) {
    assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
    return data_[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols_) +
                 static_cast<std::size_t>(j - 1)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
    return data_[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols_) +
                 static_cast<std::size_t>(j - 1)];
  }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  // Row i as a plain pointer to its cols() entries (column 1 first).
  T* row(int i) { return data_.data() + static_cast<std::size_t>(i - 1) * cols_; }
  const T* row(int i) const { return data_.data() + static_cast<std::size_t>(i - 1) * cols_; }
  void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }
  // Gives the storage back (the band is the largest allocation of a run).
  void release() {
    std::vector<T, LargeBlockAllocator<T>>().swap(data_);
    rows_ = cols_ = 0;
  }

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T, LargeBlockAllocator<T>> data_;
};

}  // namespace slab
