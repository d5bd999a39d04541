#include "platform/qt/Jpeg.h"

#include "Exception.h"
#include "platform/JpegDecoder.h"
#include "platform/qt/Picture.h"

namespace {

// The kind registers itself from a static initialiser, before main runs, on purpose: the Help and
// About windows load their logo while they are created, and nothing in the program main registers
// picture kinds. Linking this object straight into every program keeps the initialiser in
// (src/platform/qt/CMakeLists.txt).
[[maybe_unused]] const bool Registered = [] {
    TPicture::RegisterFileFormat(QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"),
                                 DecodeJpeg);
    TPicture::RegisterFileFormat(QStringLiteral("jpg"), QStringLiteral("JPEG Image File"),
                                 DecodeJpeg);
    return true;
}();

} // namespace

QImage DecodeJpeg(QByteArrayView data) {
    QImage image;
    const std::span bytes(reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<std::size_t>(data.size()));
    DecodeJpegRows(bytes, TPixelOrder::Rgb, [&image](int width, int height) {
        image = QImage(width, height, QImage::Format_RGB888);
        if (image.isNull())
            throw Exception(QStringLiteral("Not enough memory for a JPEG picture of %1 × %2 pixels")
                                .arg(width)
                                .arg(height)
                                .toStdString());
        return TPixelRows{image.bits(), image.bytesPerLine()};
    });
    return image;
}
