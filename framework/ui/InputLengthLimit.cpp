/*
 * Cuts an input field's text to a weighted length. Check reads the field through GetSplitName,
 * which has Split add up a cost of 1 or 2 for each UTF-16 unit under the chosen rule, and writes
 * the part that fits back to the field.
 */
#include "framework/ui/InputLengthLimit.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/text/TextUnits.h"

namespace Marrowby {

namespace {

// Covers both halves, high (D800 to DBFF) and low (DC00 to DFFF).
bool IsSurrogate(char16_t u) { return u >= 0xD800 && u < 0xE000; }

// The unit's UTF-8 bytes; a surrogate half alone has no UTF-8 form and encodes as U+FFFD.
std::string Utf8Bytes(char16_t u) {
    if (IsSurrogate(u)) u = 0xFFFD;
    return engine::Text::FromUtf16(std::u16string_view(&u, 1));
}

// Each half of a surrogate pair costs 2, so a character outside the basic plane costs 4 under
// every rule. The rules differ in places: é (U+00E9) costs 1 under Unicode but 2 under UTF8, and
// '?' costs 2 under ASCII.
int Cost(char16_t u, InputLengthLimit::SplitType rule) {
    if (IsSurrogate(u)) return 2;
    switch (rule) {
        case InputLengthLimit::SplitType::ASCII: return u < 0x80 && u != u'?' ? 1 : 2;
        case InputLengthLimit::SplitType::GB:  // the platform's encoding is UTF-8
        case InputLengthLimit::SplitType::UTF8: return u < 0x80 ? 1 : 2;
        case InputLengthLimit::SplitType::Unicode: return u <= 0xFF ? 1 : 2;
    }
    return 2;
}

bool DebugLogOn() {
    BuilderHelper* builder = BuilderHelper::Instance();
    return builder && builder->openDebug;
}

void TraceUnit(const std::string& text, char16_t u) {
    std::string bytes = Utf8Bytes(u);
    std::string line = "[" + text + "]";
    for (unsigned char b : bytes) {
        std::string bits;
        // Builds the binary digits from the lowest bit up, without leading zeros: 0x41 gives
        // 1000001. A zero byte leaves the string empty, hence the "0" below.
        for (unsigned v = b; v; v >>= 1) bits.insert(bits.begin(), char('0' + (v & 1)));
        line += (bits.empty() ? "0" : bits) + "  ";
    }
    engine::Log::Info(line);
    engine::Log::Info("字节数=" + std::to_string(bytes.size()));
}

}  // namespace

// An unknown rule gives an empty string, not the uncut text.
std::string InputLengthLimit::Split(const std::string& text, int32_t limit, int32_t checkType) {
    if (checkType < 1 || checkType > 4) return {};
    auto rule = static_cast<SplitType>(checkType);
    // Every unit costs at least 1: nothing past limit + 1 units can fit.
    std::u16string units = engine::Text::ToUtf16(text);
    // Widened to 64 bits so that adding 1 to the largest limit cannot overflow.
    std::u16string_view head = TextUnits::First(units, int64_t(limit) + 1);
    bool trace = rule == SplitType::UTF8 && DebugLogOn();
    std::string shown = trace ? engine::Text::FromUtf16(head) : std::string();
    int64_t sum = 0;
    size_t keep = 0;
    for (; keep < head.size(); ++keep) {
        if (trace) TraceUnit(shown, head[keep]);
        sum += Cost(head[keep], rule);
        // With limit 3 under UTF8, "ab中" adds up to 1, 2, then 4, so the loop stops with keep at 2
        // and "ab" remains.
        if (sum > limit) break;
    }
    // A pair's first half alone is no character: it goes with its second.
    if (keep > 0 && keep < head.size() && TextUnits::IsHighSurrogate(head[keep - 1])) --keep;
    return engine::Text::FromUtf16(head.substr(0, keep));
}

// Without a field the text counts as empty.
std::string InputLengthLimit::GetSplitName(int32_t checkType) const {
    engine::InputField* field = input.Get();
    return Split(field ? field->GetText() : std::string(), CHARACTER_LIMIT, checkType);
}

void InputLengthLimit::Check() {
    std::string cut = GetSplitName(static_cast<int32_t>(m_SplitType));
    if (engine::InputField* field = input.Get()) field->SetText(cut);
}

}  // namespace Marrowby
