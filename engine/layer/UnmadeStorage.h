#pragma once

#include <type_traits>

namespace vorn
{
/** Storage for count objects of T left unmade: a run makes in place (placement new) only those it uses,
    so that it does not clear them all first. Nothing is destroyed, so T must not need it. */
template <typename T, int count>
struct Unmade
{
    static_assert (std::is_trivially_destructible_v<T>);
    alignas (T) unsigned char storage[count * sizeof (T)];
    T* data() noexcept { return reinterpret_cast<T*> (storage); }
    T& operator[] (int i) noexcept { return data()[i]; }
};
} // namespace vorn
