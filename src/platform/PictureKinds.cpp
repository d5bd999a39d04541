/*
 * Keeps one process-wide list of picture decoders, searched linearly by file extension without
 * regard to ASCII letter case. Registering uses the same search as looking up, so an extension
 * never has two entries. Resolving a file name cuts out its extension and turns a failed lookup
 * into an exception.
 */
#include "platform/PictureKinds.h"

#include "Exception.h"

#include <algorithm>
#include <vector>

namespace {

// Built on first use, so that kinds registering from other units' static initialisers find it
// whatever order those run in.
std::vector<TPictureKind>& PictureKinds() {
    static std::vector<TPictureKind> kinds;
    return kinds;
}

// The iterator forms of the algorithms: the web build's standard library has no ranges yet.
bool SameExtension(std::string_view a, std::string_view b) {
    // Bytes outside A to Z must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return (x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x) ==
               (y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y);
    });
}

std::vector<TPictureKind>::iterator FindIn(std::vector<TPictureKind>& kinds,
                                           std::string_view extension) {
    return std::find_if(kinds.begin(), kinds.end(), [extension](const TPictureKind& kind) {
        return SameExtension(kind.Extension, extension);
    });
}

} // namespace

void RegisterPictureKind(const std::string& extension, const std::string& description,
                         TDecodePicture decode) {
    auto& kinds = PictureKinds();
    TPictureKind kind{extension, description, decode};
    if (const auto found = FindIn(kinds, extension); found != kinds.end())
        *found = std::move(kind);
    else
        kinds.push_back(std::move(kind));
}

// The result points into the vector, so registering a further kind may invalidate it.
const TPictureKind* FindPictureKind(std::string_view extension) {
    auto& kinds = PictureKinds();
    const auto found = FindIn(kinds, extension);
    return found == kinds.end() ? nullptr : &*found;
}

const TPictureKind& PictureKindOf(const std::string& name) {
    // Whichever of dot, slash or backslash comes last decides: "logo.JPG" gives "JPG", while
    // "a.b/logo" stops at the slash and gives an empty extension.
    const std::size_t dot = name.find_last_of("./\\");
    const std::string extension =
        dot != std::string::npos && name[dot] == '.' ? name.substr(dot + 1) : std::string();
    const TPictureKind* kind = FindPictureKind(extension);
    if (!kind)
        throw Exception("Unknown picture file extension (." + extension + ") of " + name);
    return *kind;
}
