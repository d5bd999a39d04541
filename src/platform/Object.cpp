/*
 * Keeps ownership in FOwned: HandToOwner appends, the destructor pops from the back.
 */
#include "platform/Object.h"

TObject::TObject(TObject* owner, const std::string& name)
    : FName(name)
    , FOwner(owner) {}

TObject::~TObject() {
    // The vector's own destructor would promise no order.
    while (!FOwned.empty())
        FOwned.pop_back();
}

void HandToOwner(std::unique_ptr<TObject> object) {
    TObject& owner = *object->FOwner;
    owner.FOwned.push_back(std::move(object));
}
