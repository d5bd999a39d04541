#pragma once

#include "platform/PictureKinds.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

// A picture read from a file or a Qt resource, decoded by the picture kind that its extension
// names (platform/PictureKinds.h); showing the picture is left to the controls.
class TPicture {
public:
    // Raises Exception when the file cannot be read, no kind is registered for its extension
    // or the kind cannot decode it; the picture held before stays then.
    void LoadFromFile(const QString& fileName);

    const QImage& Image() const noexcept { return FImage; }

private:
    QImage FImage;
};

// Reads a picture file, or a Qt resource, of a kind; raises Exception when the file cannot be read
// or the kind cannot decode it.
QImage ReadImage(const QString& fileName, const TPictureKind& kind);
// Decodes a whole encoded picture with a kind's decoder into an RGB image; raises Exception
// when the bytes are not a sound picture of the kind.
QImage DecodeImage(TDecodePicture decode, QByteArrayView data);
