#pragma once
// What the metafile reader and the writer both know: the signature in an
// enhanced metafile's header and the record function that stretches a
// bitmap onto the page.

#include <cstdint>

constexpr std::uint32_t kEmfSignature = 0x464D4520;
constexpr std::uint16_t kStretchDib = 0x0F43;
