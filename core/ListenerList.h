#pragma once
#include <algorithm>
#include <vector>

#include "core/EventState.h"
#include "engine/object/Object.h"

// The ordered listeners of a state holder. Walks re-read the length at every step, so a listener
// added during a change is called in it; a removal moves the running walks back with the list, so
// no other listener is passed over.
class ListenerList {
public:
    void Add(EventState* listener) {
        if (listener && Find(listener) < 0) items_.push_back(engine::Ref<EventState>(listener));
    }

    void Remove(EventState* listener) {
        const int k = Find(listener);
        if (k < 0) return;
        items_.erase(items_.begin() + k);
        for (int* cursor : cursors_)
            if (k <= *cursor) --*cursor;
    }

    // Calls f on every live listener in list order.
    template <class F>
    void ForEach(F&& f) {
        int i = 0;
        cursors_.push_back(&i);
        struct Pop {
            std::vector<int*>& c;
            ~Pop() { c.pop_back(); }
        } pop{cursors_};
        for (; i < static_cast<int>(items_.size()); ++i) {
            EventState* listener = items_[i].get();
            if (listener) f(*listener);
        }
    }

    int Count() const { return static_cast<int>(items_.size()); }

private:
    int Find(const EventState* listener) const {
        for (int k = 0; k < static_cast<int>(items_.size()); ++k)
            if (items_[k].get() == listener) return k;
        return -1;
    }

    std::vector<engine::Ref<EventState>> items_;
    std::vector<int*> cursors_; // one per running walk (walks may nest)
};
