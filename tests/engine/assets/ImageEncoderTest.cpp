/*
 * Checks the PNG and JPEG encoders by decoding what they wrote and comparing pixels with the
 * source gradient. PNG goes back through the engine's decoder and must match byte for byte; JPEG
 * is read with libjpeg directly and must stay within a bound that depends on the quality. The last
 * test covers sizes that don't fit the pixel buffer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "engine/assets/Texture.h"
#include "engine/assets/ImageEncoder.h"

using namespace engine;

namespace {

// A gradient with a varying alpha, 13 x 7 (odd sizes catch row-stride mistakes).
std::vector<uint8_t> Gradient(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Red runs from 0 to 255 across a row, so both sides must exceed 1 or the divisor is
            // zero. At x = 6 of 13 it is 6 * 255 / 12 = 127.
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            // Falls from 255 to 135 over 13 columns; past 26 columns it would drop below 0 and
            // wrap.
            p[3] = static_cast<uint8_t>(255 - x * 10);
        }
    }
    return rgba;
}

bool DecodeJpeg(const std::vector<uint8_t>& jpeg, int& w, int& h, std::vector<uint8_t>& rgb) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to stand between the two calls: reading the header fills in default output settings, and
    // starting decompression fixes them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    rgb.resize(static_cast<size_t>(w) * h * 3);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline with each row read, so it serves as both the row index
        // and the loop's end condition. Rows are packed with no padding.
        JSAMPROW row = &rgb[info.output_scanline * static_cast<size_t>(w) * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

TEST(ImageEncoderTest, PngRoundTripIsExact) {
    auto rgba = Gradient(13, 7);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(13, 7, rgba, png));
    int w = 0;
    int h = 0;
    std::vector<uint8_t> back;
    std::string error;
    ASSERT_TRUE(DecodePng(png, w, h, back, &error)) << error;
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(back, rgba);
}

TEST(ImageEncoderTest, JpegRoundTripKeepsColoursWithinTolerance) {
    auto rgba = Gradient(13, 7);
    for (int quality : {95, 75}) {
        SCOPED_TRACE(quality);
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(EncodeJpeg(13, 7, rgba, jpeg, quality));
        ASSERT_GE(jpeg.size(), 4u);
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        int w = 0;
        int h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(DecodeJpeg(jpeg, w, h, rgb));
        ASSERT_EQ(w, 13);
        ASSERT_EQ(h, 7);
        int worst = 0;
        for (size_t i = 0; i < 13 * 7; ++i) {
            // The source steps by 4 and the decoded pixels by 3, as JPEG drops the alpha.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(rgb[i * 3 + c] - rgba[i * 4 + c]));
        }
        // Chroma subsampling blurs colour edges of so small an image; the bound is loose but
        // far below what a swapped channel or a shifted row would give.
        EXPECT_LE(worst, quality >= 95 ? 24 : 40);
    }
}

TEST(ImageEncoderTest, RefusesPixelsThatDoNotMatchTheSize) {
    struct Case {
        int w, h;
        size_t bytes;
    };
    // Covers a zero and a negative side, one byte less and one more than the 4 * 4 * 4 = 64
    // needed, and a pixel count of 2^32, which doesn't fit in 32 bits.
    for (Case c : {Case{0, 4, 0}, Case{4, -1, 16}, Case{4, 4, 63}, Case{4, 4, 65}, Case{1 << 16, 1 << 16, 16}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " with " << c.bytes);
        std::vector<uint8_t> rgba(c.bytes, 7);
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(EncodePng(c.w, c.h, rgba, out));
        EXPECT_FALSE(EncodeJpeg(c.w, c.h, rgba, out));
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    }
}

}  // namespace
