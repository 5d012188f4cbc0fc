#pragma once
// QR codes: text to a module matrix (libqrencode) and RGBA pixels back to text (zbar).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::QRCode {

enum class ErrorCorrection { L, M, Q, H };  // about 7, 15, 25 and 30 % of the symbol may be lost

struct Options {
    ErrorCorrection level = ErrorCorrection::M;
    int margin = 4;  // modules of quiet zone around the symbol (0..MAX_MARGIN)
};
inline constexpr int MAX_MARGIN = 64;

// A square of modules, row by row; true = dark. Includes the quiet zone.
struct Matrix {
    int size = 0;
    std::vector<uint8_t> modules;
    bool At(int row, int column) const { return modules[size_t(row) * size_t(size) + size_t(column)] != 0; }
};

// Encodes the text's bytes (UTF-8, in 8-bit mode: no guessing of a narrower mode) in the
// smallest symbol that holds them at that level. False, with `error`, for an empty text, one
// too long for the largest symbol, or a margin out of range.
bool Encode(const std::string& text, const Options& options, Matrix& out, std::string* error = nullptr);

// What a read found.
enum class ReadResult { Found, NotFound, Failed };
// Looks for a QR symbol (only QR symbols) in width x height RGBA pixels (top row first) turned
// grey; the first symbol's bytes, unconverted, go to `text`. Failed, with `error`, for a size
// that does not match the pixels or a decoder failure.
ReadResult Read(const std::vector<uint8_t>& rgba, int width, int height, std::string& text, std::string* error = nullptr);

}  // namespace engine::QRCode
