#pragma once
// An array that grows in fixed-size chunks: appending never moves the
// records already held (a reference stays valid until the record is cut
// off), and growth costs no copy of the array and no moment at which the old
// and the new array are both held. Indexing is a shift and a mask.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace newprev {

template <class T, size_t kChunkBits = 10>
class ChunkedArray {
 public:
  static constexpr size_t kChunk = size_t{1} << kChunkBits;
  using value_type = T;

  ChunkedArray() = default;
  ChunkedArray(const ChunkedArray& other) { *this = other; }
  ChunkedArray& operator=(const ChunkedArray& other) {
    if (this == &other) return *this;
    clear();
    for (const T& v : other) emplace_back() = v;
    return *this;
  }
  ChunkedArray(ChunkedArray&&) noexcept = default;
  ChunkedArray& operator=(ChunkedArray&&) noexcept = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Bytes held by the chunks, for memory figures.
  size_t reserved_bytes() const { return chunks_.size() * kChunk * sizeof(T); }

  T& operator[](size_t i) { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }

  // Appends a value-initialised record and returns it.
  T& emplace_back() {
    if ((size_ >> kChunkBits) == chunks_.size()) chunks_.push_back(std::make_unique<T[]>(kChunk));
    T& slot = (*this)[size_++];
    slot = T();
    return slot;
  }
  // Cuts the array to its first `n` records (never grows it); the chunks
  // past the new end are released.
  void truncate(size_t n) {
    if (n >= size_) return;
    for (size_t i = n; i < size_ && (i & (kChunk - 1)) != 0; ++i) (*this)[i] = T();
    size_ = n;
    chunks_.resize((n + kChunk - 1) >> kChunkBits);
  }
  void clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
  }

  // A copy as a plain vector.
  operator std::vector<T>() const {  // NOLINT(google-explicit-constructor)
    std::vector<T> out;
    out.reserve(size_);
    for (const T& v : *this) out.push_back(v);
    return out;
  }

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const ChunkedArray* a, size_t i) : a_(a), i_(i) {}
    reference operator*() const { return (*a_)[i_]; }
    pointer operator->() const { return &(*a_)[i_]; }
    reference operator[](difference_type n) const { return (*a_)[i_ + n]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++i_;
      return t;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator& operator+=(difference_type n) {
      i_ += n;
      return *this;
    }
    const_iterator operator+(difference_type n) const { return {a_, i_ + n}; }
    const_iterator operator-(difference_type n) const { return {a_, i_ - n}; }
    difference_type operator-(const_iterator o) const {
      return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    auto operator<=>(const const_iterator& o) const { return i_ <=> o.i_; }

   private:
    const ChunkedArray* a_ = nullptr;
    size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

}  // namespace newprev
