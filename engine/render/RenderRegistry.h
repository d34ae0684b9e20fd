#pragma once
#include <algorithm>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace engine::detail {

/// The live components of one render kind, in creation order. Components add themselves when
/// attached and leave when removed, so the frame never walks the whole object list.
template <class T>
std::vector<T*>& RenderList() {
    static std::vector<T*> list;
    return list;
}

template <class T>
void RenderListAdd(T* c) {
    RenderList<T>().push_back(c);
}

template <class T>
void RenderListRemove(T* c) {
    auto& l = RenderList<T>();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

/// The mesh renderers whose isVisible has been read: those a run without drawing still culls.
inline std::vector<const MeshRenderer*>& WatchedRenderers() {
    static std::vector<const MeshRenderer*> list;
    return list;
}

}  // namespace engine::detail
