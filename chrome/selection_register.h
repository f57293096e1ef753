#pragma once
// A selection register: a fixed run of one-byte flags, zero at start; a choice
// clears the run and sets one flag, so at most one flag is 1.
#include <array>
#include <cstdint>
#include <vector>

template <int N, int First = 0>
class SelectionRegister {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = First + N - 1;

  void clear() { flags_.fill(0); }
  void choose(int index) {
    clear();
    set(index, 1);
  }
  void set(int index, std::uint8_t value) {
    if (index >= First && index <= kLast) flags_[index - First] = value;
  }
  std::uint8_t operator[](int index) const {
    return (index >= First && index <= kLast) ? flags_[index - First] : 0;
  }
  std::vector<int> indexesSet() const {
    std::vector<int> result;
    for (int i = 0; i < N; ++i)
      if (flags_[i] == 1) result.push_back(i + First);
    return result;
  }

 private:
  std::array<std::uint8_t, N> flags_{};
};
