#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace qv {

/// The storage of the bulk containers: a contiguous array that owns its elements, or borrows them
/// from a holder that outlives it. It converts to std::span. A copy always owns its elements.
template <class T>
class Array {
 public:
  using value_type = T;
  using const_iterator = const T*;

  Array() = default;
  explicit Array(std::size_t size) : Array(std::vector<T>(size)) {}
  Array(std::initializer_list<T> elements) : Array(std::vector<T>(elements)) {}

  /// Adopts the vector's memory when it is moved in.
  Array(std::vector<T> elements) : owned_(std::move(elements)), view_(owned_) {}

  static Array copyOf(std::span<const T> elements) {
    return std::vector<T>(elements.begin(), elements.end());
  }

  static Array borrow(std::span<T> elements) {
    Array array;
    array.view_ = elements;
    return array;
  }

  Array(const Array& other) : Array(copyOf(other.view_)) {}
  Array(Array&& other) noexcept
      : owned_(std::move(other.owned_)), view_(std::exchange(other.view_, {})) {}
  Array& operator=(Array other) noexcept {
    std::swap(owned_, other.owned_);
    std::swap(view_, other.view_);
    return *this;
  }

  bool owns() const { return view_.data() == owned_.data(); }

  /// Amortised constant time. Borrowed elements are copied first and stay as they are.
  void push_back(T element) {
    if (!owns()) owned_.assign(view_.begin(), view_.end());
    owned_.push_back(element);
    view_ = owned_;
  }

  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  T* data() { return view_.data(); }
  const T* data() const { return view_.data(); }
  T* begin() { return data(); }
  const T* begin() const { return data(); }
  T* end() { return data() + size(); }
  const T* end() const { return data() + size(); }
  T& operator[](std::size_t position) { return view_[position]; }
  const T& operator[](std::size_t position) const { return view_[position]; }

 private:
  std::vector<T> owned_;
  std::span<T> view_;
};

}  // namespace qv
