#include "engine/assets/ImageEncoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace engine {
namespace {

bool SizeMatches(int width, int height, const std::vector<uint8_t>& rgba) {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// libjpeg reports fatal errors through a callback that must not return; jump back to the
// encoder, which only holds plain data at that point (no C++ objects live between setjmp and
// longjmp besides the ones declared before setjmp).
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

}  // namespace

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& png) {
    if (!SizeMatches(width, height, rgba)) return false;
    // One pass of libpng's writer into memory at a fast compression level: pictures of frames are
    // written often (a screenshot every few frames), and a fast level costs a few per cent of size.
    // libpng reports errors with longjmp: everything it may leave behind lives on the heap.
    struct State {
        png_structp writer = nullptr;
        png_infop info = nullptr;
        std::vector<uint8_t> out;
        std::vector<png_bytep> rows;
    };
    auto state = std::make_unique<State>();
    state->writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!state->writer) return false;
    state->info = png_create_info_struct(state->writer);
    if (!state->info) {
        png_destroy_write_struct(&state->writer, nullptr);
        return false;
    }
    state->rows.resize(static_cast<size_t>(height));
    for (size_t y = 0; y < state->rows.size(); ++y)
        state->rows[y] = const_cast<png_bytep>(rgba.data() + y * static_cast<size_t>(width) * 4);
    state->out.reserve(rgba.size() / 4);
    if (setjmp(png_jmpbuf(state->writer))) {
        png_destroy_write_struct(&state->writer, &state->info);
        return false;
    }
    png_set_write_fn(
        state->writer, &state->out,
        [](png_structp writer, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
            bool grown = true;
            try {
                out->insert(out->end(), data, data + size);
            } catch (const std::bad_alloc&) {
                grown = false;
            }
            if (!grown) png_error(writer, "out of memory");
        },
        nullptr);
    png_set_IHDR(state->writer, state->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(state->writer, 2);
    png_set_filter(state->writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(state->writer, state->info);
    png_write_image(state->writer, state->rows.data());
    png_write_end(state->writer, nullptr);
    png_destroy_write_struct(&state->writer, &state->info);
    png = std::move(state->out);
    return true;
}

bool EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& jpeg, int quality) {
    if (!SizeMatches(width, height, rgba)) return false;
    // libjpeg-turbo takes RGBA rows directly (JCS_EXT_RGBA) and ignores the alpha byte.
    // Everything libjpeg changes lives on the heap: automatic variables changed between
    // setjmp and longjmp would be indeterminate after the jump.
    struct State {
        jpeg_compress_struct info;
        JpegError error;
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
    };
    auto state = std::make_unique<State>();
    jpeg_compress_struct& info = state->info;
    info.err = jpeg_std_error(&state->error.manager);
    state->error.manager.error_exit = OnJpegError;
    if (setjmp(state->error.jump)) {
        jpeg_destroy_compress(&state->info);
        std::free(state->buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &state->buffer, &state->size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row pointer is not const; it only reads through it.
        JSAMPROW row = const_cast<JSAMPROW>(&rgba[info.next_scanline * stride]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    jpeg.assign(state->buffer, state->buffer + state->size);
    std::free(state->buffer);
    return true;
}

}  // namespace engine
