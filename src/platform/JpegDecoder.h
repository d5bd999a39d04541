#pragma once

#include "platform/PictureKinds.h"

#include <span>

// Decodes a whole JPEG file held in memory with libjpeg into rows of three-byte pixels. Raises
// Exception with libjpeg's own description when the data is not a complete, sound JPEG picture;
// a picture with damaged data is refused rather than shown with grey gaps. allocate may raise
// when there is no room for the picture.
void DecodeJpegRows(std::span<const unsigned char> data, TPixelOrder order,
                    const TAllocateRows& allocate);
