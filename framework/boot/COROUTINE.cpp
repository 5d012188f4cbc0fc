/*
 * Starts a C++ task on the runner, moving it into StartTask.
 */
#include "framework/boot/COROUTINE.h"

namespace Marrowby {

engine::TaskId COROUTINE::Active(engine::Task routine) { return StartTask(std::move(routine)); }

}  // namespace Marrowby
