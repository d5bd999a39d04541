/*
 * Turns an encoded picture into a QImage: the whole file is read into memory first, and the
 * decoder then writes its pixels straight into the image's own buffer.
 */
#include "platform/qt/Picture.h"

#include "Exception.h"

#include <QFile>

void TPicture::LoadFromFile(const QString& fileName) {
    FImage = ReadImage(fileName, PictureKindOf(fileName.toStdString()));
}

QImage ReadImage(const QString& fileName, const TPictureKind& kind) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the picture file %1: %2")
                            .arg(fileName, file.errorString())
                            .toStdString());
    return DecodeImage(kind.Decode, file.readAll());
}

QImage DecodeImage(TDecodePicture decode, QByteArrayView data) {
    QImage image;
    const std::span bytes(reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<std::size_t>(data.size()));
    decode(bytes, TPixelOrder::Rgb, [&image](int width, int height) {
        image = QImage(width, height, QImage::Format_RGB888);
        // QImage answers a failed allocation with a null image instead of throwing.
        if (image.isNull())
            throw Exception(QStringLiteral("Not enough memory for a picture of %1 × %2 pixels")
                                .arg(width)
                                .arg(height)
                                .toStdString());
        // QImage pads rows to four bytes, so the stride goes with the pointer: a row of 5 pixels
        // holds 15 bytes but takes 16.
        return TPixelRows{image.bits(), image.bytesPerLine()};
    });
    return image;
}
