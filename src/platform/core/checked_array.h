#pragma once
// A fixed array whose subscript is always checked, as the system's arrays are: an index outside
// 0 .. N - 1 is a subscript error (RuntimeError 9), which the guarded handlers catch like any
// other run-time error, so an index taken from a packet or a file can never reach memory it
// should not. Everything else is the standard array's.
#include <array>
#include <cstddef>
#include <string>

#include "platform/core/errors.h"

namespace plat {

template <class T, std::size_t N>
struct CheckedArray : std::array<T, N> {
    // Any integer or unscoped enumeration converts; a negative or too large value is refused.
    T& operator[](std::ptrdiff_t index) { return Base()[Checked(index)]; }
    const T& operator[](std::ptrdiff_t index) const { return Base()[Checked(index)]; }
    T& at(std::ptrdiff_t index) { return (*this)[index]; }
    const T& at(std::ptrdiff_t index) const { return (*this)[index]; }

  private:
    std::array<T, N>& Base() { return *this; }
    const std::array<T, N>& Base() const { return *this; }
    static std::size_t Checked(std::ptrdiff_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= N) {
            throw RuntimeError(RuntimeError::kSubscriptOutOfRange,
                               "subscript out of range: " + std::to_string(index) + " of 0 to " +
                                   std::to_string(N - 1));
        }
        return static_cast<std::size_t>(index);
    }
};

}  // namespace plat
