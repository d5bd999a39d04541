#include "platform/Object.h"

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

// A control whose constructor fails after its base is made, as an allocation failure would.
class TFailing : public TObject {
public:
    explicit TFailing(TObject* owner)
        : TObject(owner, "Failing") {
        throw std::runtime_error("no room");
    }
};

} // namespace

TEST_CASE("An object destroys what it owns with itself, the last made first") {
    Destroyed.clear();
    {
        TRecorded form(nullptr, "Form");
        auto* box = new TRecorded(&form, "Box");
        new TRecorded(box, "Caption");
        new TRecorded(&form, "Button");
    }
    CHECK(Destroyed == std::vector<std::string>{"Form", "Button", "Box", "Caption"});
}

TEST_CASE("An object whose constructor throws is freed once, and never by its owner") {
    Destroyed.clear();
    {
        TRecorded form(nullptr, "Form");
        new TRecorded(&form, "Box");
        CHECK_THROWS_AS(new TFailing(&form), std::runtime_error);
        new TRecorded(&form, "Button");
    }
    CHECK(Destroyed == std::vector<std::string>{"Form", "Button", "Box"});
}

TEST_CASE("An object destroyed before its owner leaves it") {
    Destroyed.clear();
    {
        TRecorded form(nullptr, "Form");
        auto* box = new TRecorded(&form, "Box");
        new TRecorded(&form, "Button");
        delete box;
    }
    CHECK(Destroyed == std::vector<std::string>{"Box", "Form", "Button"});
}
