/*
 * Sends text through the QR encoder and back: Encode gives a matrix of modules, Draw turns it into
 * pixels, and Read must find the same bytes in them. A second test covers refused input and images
 * that hold no code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/QRCode.h"

using namespace engine;

namespace {
// The matrix drawn at `scale` pixels a module, dark on white, RGBA top row first.
std::vector<uint8_t> Draw(const QRCode::Matrix& m, int scale) {
    int side = m.size * scale;
    // Starts white and opaque, so a dark module needs just its three colour bytes cleared.
    // Dividing by scale maps pixels to modules: at scale 4, pixels 8 to 11 belong to module 2.
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (m.At(y / scale, x / scale))
                for (int c = 0; c < 3; ++c) rgba[(size_t(y) * side + x) * 4 + c] = 0;
    return rgba;
}
}  // namespace

TEST(QRCode, TextsRoundTripByteForByteAtEveryLevel) {
    const std::string address = "https://example.test/invite?code=" + std::string(160, 'a') + "&from=marrowby";
    for (const std::string& text : std::vector<std::string>{"hello", address, "分享给朋友 · 一起冒险吧！", "ünïcødé 🙂"}) {
        for (auto level : {QRCode::ErrorCorrection::L, QRCode::ErrorCorrection::H}) {
            SCOPED_TRACE(text);
            QRCode::Matrix m;
            std::string error;
            ASSERT_TRUE(QRCode::Encode(text, {level, 2}, m, &error)) << error;
            // A margin of 2 adds 4 to a side of 21, 25, 29 and so on, so the remainder by 4 stays
            // 1.
            EXPECT_EQ(m.size % 4, (21 + 4) % 4) << "versions grow by 4 modules";
            std::string read;
            ASSERT_EQ(QRCode::Read(Draw(m, 4), m.size * 4, m.size * 4, read, &error), QRCode::ReadResult::Found) << error;
            EXPECT_EQ(read, text);
        }
    }
}

TEST(QRCode, RefusalsAndImagesWithoutACode) {
    QRCode::Matrix m;
    std::string error;
    EXPECT_FALSE(QRCode::Encode("", {}, m, &error));
    EXPECT_FALSE(QRCode::Encode(std::string(3000, 'x'), {QRCode::ErrorCorrection::H, 1}, m, &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    EXPECT_FALSE(QRCode::Encode("x", {QRCode::ErrorCorrection::M, -1}, m, &error));
    EXPECT_FALSE(QRCode::Encode("x", {QRCode::ErrorCorrection::M, QRCode::MAX_MARGIN + 1}, m, &error));

    std::string read;
    std::vector<uint8_t> blank(64 * 64 * 4, 255);
    EXPECT_EQ(QRCode::Read(blank, 64, 64, read, &error), QRCode::ReadResult::NotFound);
    // Unlike the blank image, this is a bad call: 64 x 65 needs 16640 bytes and the buffer holds
    // 16384.
    EXPECT_EQ(QRCode::Read(blank, 64, 65, read, &error), QRCode::ReadResult::Failed);
    EXPECT_EQ(QRCode::Read({}, 0, 0, read, &error), QRCode::ReadResult::Failed);
}
