/*
 * Builds bundle contents in memory and puts them on disk for the asset tests. Encoded images and
 * packed sprite rectangles are added to a BundleWriter, whose bytes are then written to a file
 * that the tests open like any other bundle.
 */
#pragma once
// Small builders for bundle tests: PNG bytes, sprite payloads and bundle files.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/Texture.h"
#include "engine/assets/ImageEncoder.h"

namespace bundletest {

// A w x h PNG filled with one colour.
inline std::vector<uint8_t> Png(int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::vector<uint8_t> png;
    engine::EncodePng(w, h, rgba, png);
    return png;
}

// Packs the six floats in argument order into 24 bytes, low byte first whatever the host's byte
// order: 1.0f has the bits 0x3F800000 and becomes 00 00 80 3F.
inline std::vector<uint8_t> SpritePayload(float x, float y, float w, float h, float px = 0.5f, float py = 0.5f) {
    std::vector<uint8_t> out;
    for (float f : {x, y, w, h, px, py}) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return out;
}

// Adds a texture and a full-size sprite under one name.
inline void AddImage(engine::BundleWriter& w, const std::string& name, int width, int height) {
    w.Add(name, engine::AssetKind::Texture, Png(width, height));
    w.Add(name, engine::AssetKind::Sprite,
          SpritePayload(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

inline std::vector<uint8_t> Bytes(const engine::BundleWriter& w) {
    std::vector<uint8_t> out;
    w.Write(out);
    return out;
}

// The prefix lands ahead of the bundle's bytes; an empty one writes the bundle alone. An existing
// file is replaced, and the stream closes on return, so the caller can open the path at once.
inline void WriteBytes(const std::string& path, const std::string& prefix, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bundletest
