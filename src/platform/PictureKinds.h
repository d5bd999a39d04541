#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The picture kinds that the controls read, by file extension. Each kind registers itself from a
// static initialiser, before the program main runs, as the JPEG kind does (JpegDecoder.cpp); a
// control finds a picture's kind by the extension of its name and leaves the pixels' storage to
// its backend.

// The byte order of a decoded pixel: three bytes, red first or blue first.
enum class TPixelOrder { Rgb, Bgr };

// Where a decoded picture's rows go, as the caller allocates them for the picture's size.
struct TPixelRows {
    unsigned char* First;
    std::ptrdiff_t Stride; // bytes from one row to the next
};
using TAllocateRows = std::function<TPixelRows(int width, int height)>;

// Decodes a whole encoded picture into rows that allocate gives for its size; raises Exception
// when the bytes are not a sound picture of the kind.
using TDecodePicture = void (*)(std::span<const unsigned char> data, TPixelOrder order,
                                const TAllocateRows& allocate);

struct TPictureKind {
    std::string Extension; // without its dot
    std::string Description;
    TDecodePicture Decode;
};

// Adds a picture kind, or replaces the one registered for the same extension.
void RegisterPictureKind(const std::string& extension, const std::string& description,
                         TDecodePicture decode);
// The kind for an extension without its dot, in any letter case; nullptr when none is.
const TPictureKind* FindPictureKind(std::string_view extension);
// The kind for the extension of a file or resource name; raises Exception when there is none.
const TPictureKind& PictureKindOf(const std::string& name);

// A picture built into the program, which decode makes with the kind its name's extension names
// the first time it is asked for, kept in the backend's terms until the program ends. It is kept
// by the kind's decoder too: a kind registered anew decodes it anew.
template <class TDecoded>
const TDecoded& DecodedOnce(const std::string& name,
                            const std::function<TDecoded(const TPictureKind&)>& decode) {
    static std::map<std::pair<std::string, TDecodePicture>, TDecoded> pictures;
    const TPictureKind& kind = PictureKindOf(name);
    std::pair key(name, kind.Decode);
    if (const auto found = pictures.find(key); found != pictures.end())
        return found->second;
    return pictures.emplace(std::move(key), decode(kind)).first->second;
}
