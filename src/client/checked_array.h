#pragma once
// A fixed-size array of shared state whose every access is range-checked: an index outside
// 0 .. N - 1 is the subscript run-time error, which the guarded handlers catch, never a read or
// write of other memory.
#include <array>
#include <cstddef>
#include <string>

#include "platform/errors.h"

template <class T, std::size_t N>
class CheckedArray {
  public:
    CheckedArray() = default;
    CheckedArray(std::initializer_list<T> items) {
        std::size_t i = 0;
        for (const T& item : items)
            if (i < N) items_[i++] = item;
    }

    T& operator[](long long i) {
        Check(i);
        return items_[static_cast<std::size_t>(i)];
    }
    const T& operator[](long long i) const {
        Check(i);
        return items_[static_cast<std::size_t>(i)];
    }
    static constexpr std::size_t size() { return N; }
    void fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const CheckedArray&) const = default;

  private:
    static void Check(long long i) {
        if (i < 0 || i >= static_cast<long long>(N)) {
            throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                     "subscript out of range: " + std::to_string(i));
        }
    }
    std::array<T, N> items_{};
};
