#pragma once
// Vertical dialogue: the text becomes a grid of columns read from right to left (the first
// line is the rightmost column) that an ordinary horizontal text shows; a vertically filled
// mask uncovers the current column one character per step and a second mask opens over the
// complete columns. Steps every `nextFontTime` seconds of unscaled time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Marrowby {

// Grids above this many cells (rows × columns) are refused: the conversion's output grows with
// both, so a few long lines beside many short ones could otherwise ask for gigabytes.
inline constexpr int64_t MAX_VERTICAL_TEXT_CELLS = 1 << 20;

class VTypeWriter : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.VTypeWriter";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("bg", &VTypeWriter::bg);
        d.Field("writeText", &VTypeWriter::writeText);
        d.Field("vMask", &VTypeWriter::vMask);
        d.Field("hMask", &VTypeWriter::hMask);
        d.Property("nextFontTime", &VTypeWriter::GetNextFontTime, &VTypeWriter::SetNextFontTime);
        d.Field("waitTimeMark", &VTypeWriter::waitTimeMark);
        d.Field("_k", &VTypeWriter::_k);
        d.Field("_s", &VTypeWriter::_s);
        d.Field("_colIndex", &VTypeWriter::_colIndex);
        d.Field("initSizeVMask", &VTypeWriter::initSizeVMask);
        d.Field("initSizeHMask", &VTypeWriter::initSizeHMask);
        d.Field("indexWidth", &VTypeWriter::indexWidth);
        d.Field("moveColIndex", &VTypeWriter::moveColIndex);
        d.Field("moveFontNum", &VTypeWriter::moveFontNum);
        d.Field("colsNumArray", &VTypeWriter::colsNumArray);
        d.Field("max", &VTypeWriter::max);
    }

    engine::Handle<engine::Image> bg;
    engine::Handle<engine::Text> writeText;
    engine::Handle<engine::Image> vMask;
    engine::Handle<engine::Image> hMask;
    float nextFontTime = 0.5f;
    float waitTimeMark = 0;
    // The line-break characters: the platform's line separator.
    std::string _k = "\n";
    std::string _s = "\u3000";
    std::string _colIndex = " ";
    engine::Vector2 initSizeVMask;
    engine::Vector2 initSizeHMask;
    float indexWidth = 0;
    int32_t moveColIndex = 0;
    int32_t moveFontNum = 0;
    std::vector<int32_t> colsNumArray;
    int32_t max = 0;
    // Kept after the call.
    std::function<void()> endAction;

    float GetNextFontTime() const { return nextFontTime; }
    // A non-finite step time is refused with an error line.
    void SetNextFontTime(float value);

    // Lengths count 16-bit units; a character outside the basic plane counts two but sits whole
    // in its first cell (the cell of its second unit holds `_s`). A grid above
    // MAX_VERTICAL_TEXT_CELLS is refused with an error line: the result is empty.
    std::string TransToVerticalText(const std::string& inputText, bool isLeft);
    // A non-finite position is refused with an error line (nothing changes).
    void PlayString(const std::string& talkStr, engine::Sprite* bgSprite, engine::Vector3 setLocalPos);
    void PlayEnd();
    void SetEndAction(std::function<void()> action) { endAction = std::move(action); }
    void PlayMask();

protected:
    void Start() override;
    void Update() override;

private:
    // Sets a mask's width (its size setting's x), keeping the height.
    static void SetMaskWidth(engine::Image* mask, float width, float height);
    float FontSize() const;
    // Records the masks' authored sizes once: before the first frame, or at the first
    // PlayString when that comes earlier.
    void RecordMaskSizes();
    bool sizesRecorded_ = false;
};

}  // namespace Marrowby
