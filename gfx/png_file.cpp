/*
 * Holds the 16-colour palette and writes colour indices through libpng as an 8-bit palette PNG.
 * The size is checked before the file is opened, so a mismatch leaves an existing file alone,
 * while a failure after opening can leave a partial one.
 */
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace numerix {

const Rgb palette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

Status write_indexed_png(const std::filesystem::path& file, int width, int height,
                         std::span<const std::uint8_t> indices) {
    const std::string name = file.string();
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return FileError{name, "cannot write", "the picture has the wrong size"};
    }
    // Closes the file on every way out, but drops the result of fclose.
    std::unique_ptr<FILE, int (*)(FILE*)> out{std::fopen(name.c_str(), "wb"), &std::fclose};
    if (!out) {
        return FileError{name, "cannot create", std::strerror(errno)};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return FileError{name, "cannot write", "out of memory"};
    }
    // With no error handlers given, libpng reports a failure by jumping back here, so this must
    // come before the writing calls. `png` and `info` are not changed afterwards and still hold
    // their values after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return FileError{name, "cannot write", "the PNG encoder failed"};
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(
            png, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes are pushed out here because the closing above cannot report an error; a full
    // disk may show up only at this point.
    if (std::fflush(out.get()) != 0) {
        return FileError{name, "cannot write", std::strerror(errno)};
    }
    return success();
}

}  // namespace numerix
