#pragma once

#include "platform/Make.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TObject;

// Gives an object made whole to the owner its constructor took; Make calls it.
void HandToOwner(std::unique_ptr<TObject> object);

// The base of the layer's objects for a backend whose toolkit has none: it owns the objects made
// on it, as a form owns its controls and a menu bar its items, and destroys them with itself, the
// last made first, since each may stand on the ones made before it. An owner holds only objects
// made whole (see Make); nothing destroys them before it does.
class TObject {
public:
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The object's name in its layout.
    const std::string& Name() const { return FName; }
    // How many objects it owns.
    std::size_t OwnedCount() const { return FOwned.size(); }

protected:
    // An object with an owner is the owner's to destroy, once made.
    TObject(TObject* owner, const std::string& name);

private:
    // Only Make and the application's forms (TOwnedForms) put objects on the heap: a plain new
    // would give an object to no owner, so it does not compile.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    template <class T, class... Args> friend T* Make(Args&&... args);
    friend class TOwnedForms;
    friend void HandToOwner(std::unique_ptr<TObject> object);

    std::string FName;
    TObject* FOwner;
    // What the object owns, in the order made whole.
    std::vector<std::unique_ptr<TObject>> FOwned;
};
