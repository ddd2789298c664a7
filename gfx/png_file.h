#pragma once
// Writes a page, or any picture of colour indices, as an indexed PNG with the 16 standard colours.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result.h"

namespace numerix {

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16-colour palette.
extern const Rgb palette[16];

// `indices` holds width x height colour indices, row after row.
Status write_indexed_png(const std::filesystem::path& file, int width, int height,
                         std::span<const std::uint8_t> indices);

}  // namespace numerix
