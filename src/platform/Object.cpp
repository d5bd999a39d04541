#include "platform/Object.h"

#include <algorithm>

TObject::TObject(TObject* owner, const std::string& name)
    : FName(name)
    , FOwner(owner) {
    if (owner)
        owner->FOwned.push_back(this);
}

TObject::~TObject() {
    while (!FOwned.empty())
        delete FOwned.back();
    if (FOwner)
        std::erase(FOwner->FOwned, this);
}
