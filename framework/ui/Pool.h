#pragma once
// The process-wide pool of plain objects of one type. Objects are not reset: a released one
// comes back from Get with the values it had when released.
#include <memory>

#include "framework/ui/ObjectPool.h"

namespace Marrowby {

template <class T>
class Pool {
public:
    static std::shared_ptr<T> Get() { return Instance().Get(); }
    static void Release(const std::shared_ptr<T>& element) { Instance().Release(element); }
    static ObjectPool<T>& Instance() {
        static ObjectPool<T> _objectPool;
        return _objectPool;
    }
};

}  // namespace Marrowby
