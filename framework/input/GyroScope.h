#pragma once
// Parallax: shifts UI layers with the phone's turning, each by its own sensitivity and within its
// own limits. Turns the gyroscope on before its first frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

class GyroScope : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.GyroScope";
    std::string TypeName() const override { return kTypeName; }

    struct GyroScopeLayer {
        static constexpr const char* kTypeName = "Marrowby.GyroScope.GyroScopeLayer";
        template <class D>
        static void DescribeFields(D& d) {
            d.Field("root", &GyroScopeLayer::root);
            d.Field("sensitivity", &GyroScopeLayer::sensitivity);
            d.Field("maxChange", &GyroScopeLayer::maxChange);
        }
        engine::Handle<engine::RectTransform> root;
        engine::Vector2 sensitivity;
        engine::Vector2 maxChange;
    };

    template <class D>
    static void DescribeFields(D& d) {
        d.Field("layers", &GyroScope::layers);
        d.Field("tempR", &GyroScope::tempR);
    }
    std::vector<GyroScopeLayer> layers;
    // The last rotation rate used: (about y, about x).
    engine::Vector2 tempR;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Marrowby
