#pragma once
// The text helpers of engine/core/Text.h for the story components, which also see the engine's
// text element (its class engine::Text hides the namespace of those helpers).
#include <string>
#include <string_view>

namespace Marrowby::StoryText {
std::string Unescape(std::string_view text);
std::string FormatGeneral(float value);
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);
}  // namespace Marrowby::StoryText
