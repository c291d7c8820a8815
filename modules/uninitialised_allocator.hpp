#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace reef::detail {

/// An allocator whose containers leave new elements of trivial types uninitialised when they grow by `resize`:
/// a buffer that is written right after it grows is not cleared first.
template <class T>
class UninitialisedAllocator : public std::allocator<T> {
  static_assert(std::is_trivially_default_constructible_v<T>);

 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };

  UninitialisedAllocator() noexcept = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>& other) noexcept : std::allocator<T>(other) {}

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace reef::detail
