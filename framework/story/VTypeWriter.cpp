/*
 * Turns each line of a text into one column of a character grid, then reveals the grid with two
 * masks driven by a countdown. PlayString builds the grid and the column lengths in colsNumArray;
 * PlayMask resets the masks and starts the countdown in waitTimeMark. Each time it runs out,
 * Update uncovers one more row, moves to the next column or, past the last one, calls endAction.
 * PlayEnd opens hMask over all the columns at once and stops the countdown. The mask sizes must be
 * recorded before PlayMask, which takes its heights from them.
 */
#include "framework/story/VTypeWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/story/StoryText.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

namespace {
engine::RectTransform* RectOf(engine::Component* c) {
    return c && c->GetSceneObject() ? c->GetSceneObject()->GetComponent<engine::RectTransform>() : nullptr;
}
// The two halves of a UTF-16 surrogate pair. U+1F600 is D83D then DE00: the first unit's cell gets
// both and the cell below gets the filler, so the column keeps its counted length of two.
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

void VTypeWriter::SetNextFontTime(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Error("VTypeWriter: nextFontTime must be a finite number; left unchanged");
        return;
    }
    nextFontTime = value;
}

// Splits at any unit found in `_k`, then writes the grid row by row. With the default strings and
// isLeft false, the lines "AB" and "C" give lengths 2 and 1 and the rows "CA" and `_s` + "B": the
// padding keeps B in its own column.
std::string VTypeWriter::TransToVerticalText(const std::string& inputText, bool isLeft) {
    colsNumArray.clear();
    const std::u16string in = StoryText::ToUtf16(inputText);
    const std::u16string breaks = StoryText::ToUtf16(_k);
    const std::u16string filler = StoryText::ToUtf16(_s);
    const std::u16string emptyFiller = StoryText::ToUtf16(_colIndex);
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= in.size(); ++i) {
        if (i == in.size() || breaks.find(in[i]) != std::u16string::npos) {
            lines.emplace_back(in.data() + start, i - start);
            start = i + 1;
        }
    }
    size_t longest = 0;
    for (auto line : lines) {
        longest = std::max(longest, line.size());
        // Lengths stay in reading order, since the reversal below touches only `lines`. An empty
        // line gets no entry, so the reveal spends no steps on it, though it still takes a column
        // in the grid.
        if (!line.empty()) colsNumArray.push_back(static_cast<int32_t>(line.size()));
    }
    const int64_t cells = static_cast<int64_t>(longest) * static_cast<int64_t>(lines.size());
    if (cells > MAX_VERTICAL_TEXT_CELLS) {
        engine::Log::Error("VTypeWriter: a vertical text of " + std::to_string(lines.size()) + " columns of up to " +
                           std::to_string(longest) + " characters is above the limit of " +
                           std::to_string(MAX_VERTICAL_TEXT_CELLS) + " cells; nothing is shown");
        colsNumArray.clear();
        max = 0;
        return {};
    }
    // There is at least one line, so `longest` cannot exceed the cell limit here and fits 32 bits.
    max = static_cast<int32_t>(longest);
    if (!isLeft) std::reverse(lines.begin(), lines.end());
    std::u16string out;
    out.reserve(static_cast<size_t>(cells) * 2 + longest * breaks.size());
    for (size_t r = 0; r < longest; ++r) {
        for (auto col : lines) {
            if (r < col.size()) {
                char16_t u = col[r];
                if (IsLow(u) && r > 0 && IsHigh(col[r - 1])) {
                    out += filler;  // the pair sits whole in the cell above
                } else if (IsHigh(u) && r + 1 < col.size() && IsLow(col[r + 1])) {
                    out += u;
                    out += col[r + 1];
                } else {
                    out += u;
                }
            } else {
                out += col.empty() ? emptyFiller : filler;
            }
        }
        out += breaks;
    }
    return StoryText::FromUtf16(out);
}

float VTypeWriter::FontSize() const { return writeText ? static_cast<float>(writeText->GetFontSize()) : 0.0f; }

void VTypeWriter::SetMaskWidth(engine::Image* mask, float width, float height) {
    if (auto* rect = RectOf(mask)) rect->SetSizeDelta({width, height});
}

void VTypeWriter::RecordMaskSizes() {
    if (sizesRecorded_) return;
    sizesRecorded_ = true;
    if (auto* rect = RectOf(vMask.Get())) initSizeVMask = rect->GetSizeDelta();
    if (auto* rect = RectOf(hMask.Get())) initSizeHMask = rect->GetSizeDelta();
}

void VTypeWriter::Start() { RecordMaskSizes(); }

void VTypeWriter::PlayString(const std::string& talkStr, engine::Sprite* bgSprite, engine::Vector3 setLocalPos) {
    if (!std::isfinite(setLocalPos.x) || !std::isfinite(setLocalPos.y) || !std::isfinite(setLocalPos.z)) {
        engine::Log::Error("VTypeWriter: PlayString needs a finite position; nothing changes");
        return;
    }
    RecordMaskSizes();
    GetSceneObject()->localPosition = setLocalPos;
    if (bg) bg->SetSprite(bgSprite);
    std::string grid = TransToVerticalText(talkStr, false);
    if (writeText) writeText->SetText(grid);
    else engine::Log::Error("VTypeWriter: writeText is not set");
    PlayMask();
}

void VTypeWriter::PlayMask() {
    float f = FontSize();
    indexWidth = f * 0.5f;
    SetMaskWidth(hMask.Get(), 0, initSizeHMask.y);
    SetMaskWidth(vMask.Get(), f + indexWidth, initSizeVMask.y);
    if (vMask) vMask->SetFillAmount(0);
    moveColIndex = 0;
    moveFontNum = 0;
    // With a step time of zero or less the reveal does not run: Update returns at once for such a
    // countdown.
    waitTimeMark = nextFontTime;
}

void VTypeWriter::Update() {
    if (waitTimeMark <= 0) return;
    waitTimeMark -= static_cast<float>(engine::Time::UnscaledDeltaTime());
    if (waitTimeMark > 0) return;
    const auto columns = static_cast<int32_t>(colsNumArray.size());
    if (moveColIndex >= columns) {
        // Zeroed before the call, so that a callback which plays the next text keeps the countdown
        // it started.
        waitTimeMark = 0;
        if (endAction) {
            auto action = endAction;  // kept: the callback may replace it
            action();
        }
        return;
    }
    // Restarted in full, so a long frame still advances only one step.
    waitTimeMark = nextFontTime;
    float f = FontSize();
    // The count runs one past the length before the column changes: for length 2, three steps
    // raise it to 3 and the fourth moves on. After the last column, one more step passes before
    // endAction.
    if (colsNumArray[static_cast<size_t>(moveColIndex)] < moveFontNum) {
        ++moveColIndex;
        moveFontNum = 0;
        if (moveColIndex >= columns) return;
        float c = static_cast<float>(moveColIndex);
        // hMask spans the c finished columns and the gaps between them, vMask one column and one
        // gap more. With font size 20 and indexWidth 10, c = 2 gives 50 and 80.
        SetMaskWidth(hMask.Get(), c * f + indexWidth * (c - 1), initSizeHMask.y);
        SetMaskWidth(vMask.Get(), f * (c + 1) + c * indexWidth, initSizeVMask.y);
        if (vMask) vMask->SetFillAmount(0);
        return;
    }
    ++moveFontNum;
    // The step is already counted, so a missing mask or text does not keep endAction from being
    // reached.
    if (!vMask || !writeText) return;
    const auto& gen = writeText->CachedTextGenerator();
    float height = gen.Extents().height;
    float fill = 0;
    if (height > 0) {
        const auto& lines = gen.Lines();
        // Bounded because moveFontNum can pass the number of laid-out lines. Two of four equal
        // lines that together fill the extents give a fill of 0.5.
        size_t n = std::min(lines.size(), static_cast<size_t>(moveFontNum));
        for (size_t i = 0; i < n; ++i) fill += lines[i].height / height;
    }
    vMask->SetFillAmount(fill);
}

void VTypeWriter::PlayEnd() {
    float f = FontSize();
    float k = static_cast<float>(colsNumArray.size());
    SetMaskWidth(hMask.Get(), k * f + indexWidth * (k - 1), initSizeHMask.y);
    waitTimeMark = 0;
    if (endAction) {
        auto action = endAction;
        action();
    }
}

}  // namespace Marrowby
