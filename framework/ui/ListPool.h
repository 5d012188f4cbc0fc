#pragma once
// The process-wide pool of lists of one element type: a released list comes back empty.
#include <memory>
#include <vector>

#include "framework/ui/ObjectPool.h"

namespace Marrowby {

template <class T>
class ListPool {
public:
    using List = std::shared_ptr<std::vector<T>>;
    static List Get() { return Instance().Get(); }
    static void Release(const List& toRelease) { Instance().Release(toRelease); }
    static ObjectPool<std::vector<T>>& Instance() {
        static ObjectPool<std::vector<T>> _listPool({}, [](const List& list) { list->clear(); });
        return _listPool;
    }
};

}  // namespace Marrowby
