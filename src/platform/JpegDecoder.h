#pragma once

#include <cstddef>
#include <functional>
#include <span>

// The byte order of a decoded pixel: three bytes, red first or blue first.
enum class TPixelOrder { Rgb, Bgr };

// Where a decoded picture's rows go, as the caller allocates them for the picture's size.
struct TPixelRows {
    unsigned char* First;
    std::ptrdiff_t Stride; // bytes from one row to the next
};
using TAllocateRows = std::function<TPixelRows(int width, int height)>;

// Decodes a whole JPEG file held in memory with libjpeg into rows of three-byte pixels. Raises
// Exception with libjpeg's own description when the data is not a complete, sound JPEG picture;
// a picture with damaged data is refused rather than shown with grey gaps. allocate may raise
// when there is no room for the picture.
void DecodeJpegRows(std::span<const unsigned char> data, TPixelOrder order,
                    const TAllocateRows& allocate);
