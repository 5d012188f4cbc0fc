#pragma once
// An invisible touch area: a graphic with an empty mesh. It draws nothing, yet like any graphic
// it is hit by touches (and masked by the masks above it).
#include <string>

#include "engine/ui/Graphic.h"

namespace Marrowby {

class NoDrawGraphic : public engine::Graphic {
public:
    static constexpr const char* kTypeName = "Marrowby.NoDrawGraphic";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Graphic::DescribeFields(d);
    }

protected:
    void OnPopulateMesh(engine::Mesh&) override {}
};

}  // namespace Marrowby
