#pragma once

#include <string>
#include <vector>

// The base of the layer's objects for a backend whose toolkit has none: it owns the objects made
// on it, as a form owns its controls and a menu bar its items, and destroys them with itself, the
// last made first, since each may stand on the ones made before it. An object leaves its owner as
// it is destroyed: one destroyed first, or whose constructor threw after this base was made (the
// new-expression frees it then), is never destroyed by the owner.
class TObject {
public:
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The object's name in its layout.
    const std::string& Name() const { return FName; }

protected:
    // An object with an owner is the owner's to destroy, once made.
    TObject(TObject* owner, const std::string& name);

private:
    std::string FName;
    TObject* FOwner;
    // What the object owns, in the order made; each removes itself as it is destroyed.
    std::vector<TObject*> FOwned;
};
