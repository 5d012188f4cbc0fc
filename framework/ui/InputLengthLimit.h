#pragma once
// Cuts the text of the input field beside it to a budget in which wide characters cost two
// units and narrow ones one, so a name fits a fixed-width field on the server or on screen.
//
// The budget is counted over 16-bit text units; what one unit costs depends on the rule:
//   ASCII    1 for an ASCII character other than '?', else 2 ('?' costs 2 on purpose)
//   GB       1 for a unit of one byte in the platform's text encoding (UTF-8 here), else 2
//   Unicode  1 for U+0000..U+00FF, else 2
//   UTF8     1 for U+0000..U+007F, else 2
// A surrogate half costs 2 under every rule. The cut never separates the halves of a pair: a
// pair whose second half would go over the budget goes as a whole.
//
// The UTF8 rule can trace its count (the text and each unit's UTF-8 bytes) to the info log; the
// text is whatever the player typed, a password as well, so the trace is written only while
// BuilderHelper.openDebug is on.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/InputField.h"

namespace Marrowby {

class InputLengthLimit : public engine::Component {
public:
    enum class SplitType : int32_t { ASCII = 1, GB = 2, Unicode = 3, UTF8 = 4 };

    static constexpr const char* kTypeName = "Marrowby.InputLengthLimit";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("input", &InputLengthLimit::input);
        d.Field("CHARACTER_LIMIT", &InputLengthLimit::CHARACTER_LIMIT);
        d.Field("m_SplitType", &InputLengthLimit::m_SplitType);
    }

    engine::Handle<engine::InputField> input;
    int32_t CHARACTER_LIMIT = 10;
    SplitType m_SplitType = SplitType::ASCII;

    // Writes GetSplitName(m_SplitType) into the field (also when nothing was cut).
    void Check();
    // The field's text cut by rule `checkType` (1 to 4); the empty text for any other value.
    std::string GetSplitName(int32_t checkType) const;
    // The same rule on a given text.
    static std::string Split(const std::string& text, int32_t limit, int32_t checkType);
};

}  // namespace Marrowby

template <>
struct engine::EnumFieldNames<Marrowby::InputLengthLimit::SplitType> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"ASCII", 1}, {"GB", 2}, {"Unicode", 3}, {"UTF8", 4}};
    }
};
