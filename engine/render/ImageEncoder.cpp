#include "engine/render/ImageEncoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return false;
    out.resize(size);
    png = std::move(out);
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
