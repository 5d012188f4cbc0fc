/*
 * Converts text between UTF-8 and 16-bit units through the engine's own helpers.
 */
#include "framework/text/TextUnits.h"

#include "engine/core/Text.h"

namespace Marrowby::TextUnits {

std::u16string FromUtf8(std::string_view utf8) { return engine::Text::ToUtf16(utf8); }
std::string ToUtf8(std::u16string_view units) { return engine::Text::FromUtf16(units); }

}  // namespace Marrowby::TextUnits
