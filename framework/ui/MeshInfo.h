#pragma once
// The sprite corners of one text on one atlas, as the sprite layer merges them: taken from and
// given back to Pool, its four lists from the ListPools.
#include <cstdint>

#include "engine/core/Math.h"
#include "framework/ui/ListPool.h"

namespace Marrowby {

struct MeshInfo {
    ListPool<engine::Vector3>::List Vertices;  // in the sprite layer's local space, four per sprite
    ListPool<engine::Vector2>::List UVs;       // parallel to Vertices
    ListPool<engine::Color>::List Colors;      // held with the others; stays empty
    ListPool<int32_t>::List Triangles;         // held with the others; stays empty
    bool visable = true;
    bool listsInitalized = false;

    // Holds one list of each kind (from the list pools on first use) and empties them.
    void Reset() {
        if (!listsInitalized) {
            Vertices = ListPool<engine::Vector3>::Get();
            UVs = ListPool<engine::Vector2>::Get();
            Colors = ListPool<engine::Color>::Get();
            Triangles = ListPool<int32_t>::Get();
            listsInitalized = true;
        }
        Vertices->clear();
        UVs->clear();
        Colors->clear();
        Triangles->clear();
    }
    // Gives the four lists back to their pools.
    void ReleaseLists() {
        if (!listsInitalized) return;
        ListPool<engine::Vector3>::Release(Vertices);
        ListPool<engine::Vector2>::Release(UVs);
        ListPool<engine::Color>::Release(Colors);
        ListPool<int32_t>::Release(Triangles);
        Vertices.reset();
        UVs.reset();
        Colors.reset();
        Triangles.reset();
        listsInitalized = false;
    }
    // Empties the lists it holds (keeping them).
    void Clear() {
        if (!listsInitalized) return;
        Vertices->clear();
        UVs->clear();
        Colors->clear();
        Triangles->clear();
    }
};

}  // namespace Marrowby
