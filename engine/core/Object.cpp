/*
 * Numbers objects from one atomic counter and ends them: the destroy functions mark an object and
 * pass it to the Engine, and the destructor empties the record its handles share.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : id_(nextInstanceId++), name_(std::move(name)), life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}

Object::~Object() { life_->object = nullptr; }

void Destroy(Object* object) {
    // The flag keeps repeated calls from queueing an object twice.
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    Engine::Get().QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    object->destroyPending_ = true;
    Engine::Get().DestroyNow(object);
}

}  // namespace engine
