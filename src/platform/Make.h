#pragma once

#include <memory>
#include <utility>

// Makes one of the layer's objects on the owner its constructor takes (a control on its parent, a
// menu item on its menu) and returns it, the owner's to destroy. The owner takes the object only
// once it is whole: one whose constructor throws is freed by the new-expression alone, its owner
// never having held it. HandToOwner is the object's base's: the layer's TObject (Object.h) or the
// toolkit's object.
template <class T, class... Args> T* Make(Args&&... args) {
    // Not make_unique: the layer's TObject lets Make alone put an object with an owner on the heap.
    std::unique_ptr<T> object(new T(std::forward<Args>(args)...));
    T* const made = object.get();
    HandToOwner(std::move(object));
    return made;
}
