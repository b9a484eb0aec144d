#pragma once

#include <cstring>
#include <type_traits>

namespace vorn
{

/** Equal bit for bit: a NaN equals the same NaN, and +0 differs from -0. For values without padding
    (numbers and arrays of them), whose bytes are all their value. */
template <typename T>
bool sameBits (const T& a, const T& b) noexcept
{
    static_assert (std::is_trivially_copyable_v<T>);
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

} // namespace vorn
