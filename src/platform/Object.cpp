#include "platform/Object.h"

TObject::TObject(TObject* owner, const std::string& name)
    : FName(name) {
    if (owner)
        owner->FOwned.emplace_back(this);
}

TObject::~TObject() {
    while (!FOwned.empty())
        FOwned.pop_back();
}
