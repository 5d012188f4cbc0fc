#include "framework/battle/BindBattle.h"

#include <stdexcept>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/battle/Shaker.h"

namespace Marrowby {

namespace {
// Play, Show and Hide on either shaker; a refused Play is a script error.
template <class S, class C>
void BindShakeMethods(C&& cls) {
    cls.Method("Play",
               [](S& s, float _duration, float _delay, float _space, float _offset, const std::string& jsonCurveX,
                  const std::string& jsonCurveY) {
                   if (!s.Play(_duration, _delay, _space, _offset, jsonCurveX, jsonCurveY))
                       throw std::invalid_argument(std::string(S::kTypeName) +
                                                   ":Play refused: the period must be positive, every time finite "
                                                   "and both curves curve JSON");
               })
        .Method("Show", [](S& s) { s.Show(); })
        .Method("Hide", [](S& s) { s.Hide(); });
}
}  // namespace

void BindBattle(engine::lua::State& lua) {
    BindShakeMethods<CameraShaker>(engine::lua::ComponentClass<CameraShaker>(lua));
    BindShakeMethods<TransShaker>(engine::lua::ComponentClass<TransShaker>(lua));
}

}  // namespace Marrowby
