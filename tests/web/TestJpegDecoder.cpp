#include "Exception.h"
#include "platform/JpegDecoder.h"
#include "platform/web/Resources.h"

#include <doctest/doctest.h>
#include <span>
#include <string>
#include <vector>

// libjpeg leaves a failed decoding by longjmp, and the decoder turns that into an exception. In
// WebAssembly both leave through the runtime's script, which must tell the one from the other:
// this runs both as the page's program has them, on node.

namespace {

struct TDecoded {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Pixels;
};

TDecoded Decode(std::span<const unsigned char> data) {
    TDecoded picture;
    DecodeJpegRows(data, TPixelOrder::Rgb, [&picture](int width, int height) {
        picture.Width = width;
        picture.Height = height;
        picture.Pixels.resize(static_cast<std::size_t>(width) * height * 3);
        return TPixelRows{picture.Pixels.data(), width * 3};
    });
    return picture;
}

std::string MessageOf(std::span<const unsigned char> data) {
    try {
        Decode(data);
    } catch (const Exception& error) {
        return error.Message();
    }
    return "(no exception)";
}

} // namespace

TEST_CASE("a broken JPEG raises with libjpeg's description, and the next one decodes") {
    const auto logo = BuiltInResource("logo.jpg");
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    struct TRow {
        std::string Rule;
        std::span<const unsigned char> Data;
        std::string Expected;
    };
    const TRow rows[] = {
        {"empty data", {}, "Invalid JPEG picture: Empty input"},
        {"not a JPEG file", gif, "Invalid JPEG picture: Not a JPEG file"},
        {"cut within the header", logo.first(100),
         "Invalid JPEG picture: Premature end of JPEG file"},
        {"cut within the picture data", logo.first(logo.size() / 2),
         "Invalid JPEG picture: Premature end of JPEG file"},
    };
    for (const TRow& row : rows) {
        CAPTURE(row.Rule);
        CHECK(MessageOf(row.Data).substr(0, row.Expected.size()) == row.Expected);
        const TDecoded whole = Decode(logo);
        CHECK(whole.Width == 150);
        CHECK(whole.Height == 150);
    }
}
