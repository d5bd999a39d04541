#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringView>

// A picture read from a file or a Qt resource, decoded by the picture kind that its extension
// names. The kinds register themselves before the program main; showing the picture is left to
// the controls.
class TPicture {
public:
    // Decodes a whole encoded picture; raises Exception when the bytes are not one of its kind.
    using TLoader = QImage (*)(QByteArrayView data);

    struct TFileFormat {
        QString Extension;
        QString Description;
        TLoader Loader;
    };

    // Adds a picture kind, or replaces the one registered for the same extension.
    static void RegisterFileFormat(const QString& extension, const QString& description,
                                   TLoader loader);
    // The kind for an extension without its dot, in any letter case; nullptr when none is.
    static const TFileFormat* FindFileFormat(QStringView extension);

    // Raises Exception when the file cannot be read, no kind is registered for its extension
    // or the kind cannot decode it; the picture held before stays then.
    void LoadFromFile(const QString& fileName);

    const QImage& Image() const noexcept { return FImage; }

private:
    QImage FImage;
};
