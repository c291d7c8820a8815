#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace reef::detail {

/// An array of trivially copyable values whose capacity is fixed when it is allocated. The reader knows an exact
/// upper bound of every count before it starts, so appending needs no capacity check and nothing ever moves.
template <class T>
class FixedArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  void allocate(std::size_t capacity) {
    data_.reset(capacity ? new T[capacity] : nullptr);  // default-initialised: no zeroing
    capacity_ = capacity;
    size_ = 0;
  }
  void push_back(const T& value) noexcept {
    assert(size_ < capacity_);
    data_[size_++] = value;
  }
  void append(const T* first, std::size_t count) noexcept {
    assert(size_ + count <= capacity_);
    if (count) std::memcpy(data_.get() + size_, first, count * sizeof(T));
    size_ += count;
  }
  /// Where the next value goes, for a loop that writes values itself and then says where it stopped (`commit`); it
  /// keeps within the capacity as push_back does.
  T* tail() noexcept { return data_.get() + size_; }
  T* data() noexcept { return data_.get(); }
  void commit(const T* new_tail) noexcept {
    size_ = static_cast<std::size_t>(new_tail - data_.get());
    assert(size_ <= capacity_);
  }
  void truncate(std::size_t size) noexcept {
    assert(size <= size_);
    size_ = size;
  }

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  const T* data() const noexcept { return data_.get(); }
  const T* begin() const noexcept { return data_.get(); }
  const T* end() const noexcept { return data_.get() + size_; }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace reef::detail
