/*
 * Turns text into a square of QR modules with libqrencode, and finds QR symbols in RGBA pixels
 * with zbar. Encode has the library build the symbol, then copies it into a larger matrix whose
 * light border is the quiet zone. Read flattens the pixels to one grey byte each, scans them and
 * copies out the bytes of the first QR symbol. The library objects sit in owning pointers, so an
 * early return releases them.
 */
#include "engine/assets/QRCode.h"

#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace engine::QRCode {

namespace {
QRecLevel LevelOf(ErrorCorrection level) {
    switch (level) {
        case ErrorCorrection::L: return QR_ECLEVEL_L;
        case ErrorCorrection::M: return QR_ECLEVEL_M;
        case ErrorCorrection::Q: return QR_ECLEVEL_Q;
        case ErrorCorrection::H: return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return QR_ECLEVEL_M;
}
}  // namespace

bool Encode(const std::string& text, const Options& options, Matrix& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (text.empty()) return fail("nothing to encode");
    if (options.margin < 0 || options.margin > MAX_MARGIN)
        return fail("margin " + std::to_string(options.margin) + " out of range 0.." + std::to_string(MAX_MARGIN));
    std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new2(0, LevelOf(options.level)), &QRinput_free);
    if (!input) return fail("out of memory");
    // The cap of 1 << 20 bytes keeps the cast to int in range. It lies far above the 2953 bytes
    // the largest symbol holds, so a text cut here still fails as too long instead of being
    // encoded short.
    if (QRinput_append(input.get(), QR_MODE_8, static_cast<int>(std::min<size_t>(text.size(), 1 << 20)),
                       reinterpret_cast<const unsigned char*>(text.data())) != 0)
        return fail("the text cannot be encoded");
    // Cleared so that an ERANGE left by an earlier call is not mistaken for a text that is too
    // long.
    errno = 0;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeInput(input.get()), &QRcode_free);
    if (!code) {
        if (errno == ERANGE || text.size() >= (1 << 20))
            return fail("the text (" + std::to_string(text.size()) + " bytes) is too long for a QR code");
        return fail(std::string("the QR encoder failed: ") + std::strerror(errno));
    }
    const int inner = code->width;
    const int size = inner + 2 * options.margin;
    // The first write to `out`: a failed call leaves it as it was. A symbol 21 modules wide with
    // margin 4 gives size 29, and its module (0, 0) lands at index 4 * 29 + 4 = 120.
    out.size = size;
    out.modules.assign(size_t(size) * size_t(size), 0);
    // Only the lowest bit of a libqrencode module byte says dark or light; the others tell the
    // module's role, hence the mask.
    for (int r = 0; r < inner; ++r)
        for (int c = 0; c < inner; ++c)
            out.modules[size_t(r + options.margin) * size_t(size) + size_t(c + options.margin)] =
                code->data[size_t(r) * size_t(inner) + size_t(c)] & 1;
    return true;
}

ReadResult Read(const std::vector<uint8_t>& rgba, int width, int height, std::string& text, std::string* error) {
    using namespace zbar;  // its C interface, seen from C++
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return ReadResult::Failed;
    };
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return fail("the pixels do not match the size " + std::to_string(width) + " x " + std::to_string(height));
    // Grey by the usual luma weights; transparent pixels read as what they cover: white paper.
    std::vector<uint8_t> grey(size_t(width) * size_t(height));
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        unsigned y = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
        // Blends over white by alpha: black at alpha 128 gives 255 * 127 / 255 = 127, and alpha 0
        // gives 255 whatever the colour.
        grey[i] = static_cast<uint8_t>((y * p[3] + 255u * (255u - p[3])) / 255u);
    }
    std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(zbar_image_scanner_create(),
                                                                                          &zbar_image_scanner_destroy);
    if (!scanner) return fail("the QR decoder could not start");
    // The order matters: every symbology off first, then QR alone back on.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The bytes as encoded: no guessing of a legacy character set.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> image(zbar_image_create(), &zbar_image_destroy);
    if (!image) return fail("the QR decoder could not start");
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    // With no cleanup handler the pixels stay owned by `grey`, which is declared before `image`
    // and so outlives it.
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    int found = zbar_scan_image(scanner.get(), image.get());
    if (found < 0) return fail("the QR decoder failed");
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image.get()); s; s = zbar_symbol_next(s)) {
        if (zbar_symbol_get_type(s) != ZBAR_QRCODE) continue;
        // The explicit length keeps zero bytes inside the data, and the copy outlives the symbol,
        // which goes with `image`.
        text.assign(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
        return ReadResult::Found;
    }
    return ReadResult::NotFound;
}

}  // namespace engine::QRCode
