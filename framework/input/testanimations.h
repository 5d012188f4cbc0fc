#pragma once
// A test helper for figures: before its first frame it plays `animationName`, looping, on
// track 0 of the UI skeleton on its object.
#include <string>

#include "engine/core/Component.h"

namespace Marrowby {

class testanimations : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.testanimations";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("animationName", &testanimations::animationName);
    }
    std::string animationName;

protected:
    void Start() override;
};

}  // namespace Marrowby
