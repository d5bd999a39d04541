#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a whole JPEG file held in memory with libjpeg into an RGB image. Raises Exception with
// libjpeg's own description when the data is not a complete, sound JPEG picture; a picture with
// damaged data is refused rather than shown with grey gaps.
QImage DecodeJpeg(QByteArrayView data);
