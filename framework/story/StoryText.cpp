/*
 * Passes each call to the engine helper of the same name; the engine header is included here, not
 * in StoryText.h, to keep its namespace away from callers.
 */
#include "framework/story/StoryText.h"

#include "engine/core/Text.h"

namespace Marrowby::StoryText {
std::string Unescape(std::string_view text) { return engine::Text::Unescape(text); }
std::string FormatGeneral(float value) { return engine::Text::FormatGeneral(value); }
std::u16string ToUtf16(std::string_view utf8) { return engine::Text::ToUtf16(utf8); }
std::string FromUtf16(std::u16string_view utf16) { return engine::Text::FromUtf16(utf16); }
}  // namespace Marrowby::StoryText
