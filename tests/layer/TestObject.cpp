#include "platform/Object.h"

#include <cstddef>
#include <doctest/doctest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Destroyed;

class TRecorded : public TObject {
public:
    TRecorded(TObject* owner, const std::string& name)
        : TObject(owner, name) {}
    ~TRecorded() override { Destroyed.push_back(Name()); }
};

// How many objects the owner held while the failing control was half made.
std::size_t OwnedWhileMade = 0;

// A control whose constructor fails after its base is made, as an allocation failure would.
class TFailing : public TObject {
public:
    explicit TFailing(TObject* owner)
        : TObject(owner, "Failing") {
        OwnedWhileMade = owner->OwnedCount();
        throw std::runtime_error("no room");
    }
};

// A plain new would leave the object to no one: only Make puts one on the heap.
template <class T>
concept MadeByNew = requires(TObject* owner) {
    new T(owner, "Box");
};
static_assert(!MadeByNew<TRecorded>);

} // namespace

TEST_CASE("An object destroys what it owns with itself, the last made first") {
    Destroyed.clear();
    {
        TRecorded form(nullptr, "Form");
        auto* box = Make<TRecorded>(&form, "Box");
        Make<TRecorded>(box, "Caption");
        Make<TRecorded>(&form, "Button");
        CHECK(form.OwnedCount() == 2);
        CHECK(box->OwnedCount() == 1);
    }
    CHECK(Destroyed == std::vector<std::string>{"Form", "Button", "Box", "Caption"});
}

TEST_CASE("An object whose constructor throws is freed once, and its owner never holds it") {
    Destroyed.clear();
    OwnedWhileMade = 0;
    {
        TRecorded form(nullptr, "Form");
        Make<TRecorded>(&form, "Box");
        CHECK_THROWS_AS(Make<TFailing>(&form), std::runtime_error);
        CHECK(OwnedWhileMade == 1);
        CHECK(form.OwnedCount() == 1);
        Make<TRecorded>(&form, "Button");
    }
    CHECK(Destroyed == std::vector<std::string>{"Form", "Button", "Box"});
}
