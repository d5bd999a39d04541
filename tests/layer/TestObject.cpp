#include "platform/Object.h"

#include <doctest/doctest.h>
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
