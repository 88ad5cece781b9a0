#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace vardelk::bench {

// Seeded random numbers that come out the same with every standard library:
// the engine's output is fixed for a given seed, and every value derived from
// it is computed here rather than by the library's distributions, whose
// algorithms differ between implementations.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Next() { return engine_(); }

  // Uniform in [0, bound); bound must be at least 1.
  std::uint64_t Below(std::uint64_t bound);

  // Uniform in [low, high]; low must not exceed high.
  int Between(int low, int high);

  // True in `percent` of a hundred cases.
  bool Percent(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

  // The index of one of `count` weights, each picked in proportion to its
  // weight; the weights must not all be zero.
  std::size_t Pick(const int* weights, std::size_t count);

  // Fisher-Yates: every order equally likely.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const auto j = static_cast<std::size_t>(Below(i));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace vardelk::bench
