#pragma once
// A graphics slot's number as the index of its entry in the slot tables.

#include <cstddef>

inline std::size_t At(int slot)
{
    return static_cast<std::size_t>(slot);
}
