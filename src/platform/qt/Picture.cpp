#include "platform/qt/Picture.h"

#include "Exception.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// Built on first use, so that kinds registering from other units' static initialisers find it
// whatever order those run in.
std::vector<TPicture::TFileFormat>& FileFormats() {
    static std::vector<TPicture::TFileFormat> formats;
    return formats;
}

std::vector<TPicture::TFileFormat>::iterator FindIn(std::vector<TPicture::TFileFormat>& formats,
                                                    QStringView extension) {
    return std::ranges::find_if(formats, [extension](const TPicture::TFileFormat& format) {
        return extension.compare(format.Extension, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void TPicture::RegisterFileFormat(const QString& extension, const QString& description,
                                  TLoader loader) {
    auto& formats = FileFormats();
    TFileFormat format{extension, description, loader};
    if (const auto found = FindIn(formats, extension); found != formats.end())
        *found = std::move(format);
    else
        formats.push_back(std::move(format));
}

const TPicture::TFileFormat* TPicture::FindFileFormat(QStringView extension) {
    auto& formats = FileFormats();
    const auto found = FindIn(formats, extension);
    return found == formats.end() ? nullptr : &*found;
}

void TPicture::LoadFromFile(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix();
    const TFileFormat* format = FindFileFormat(extension);
    if (format == nullptr)
        throw Exception(QStringLiteral("Unknown picture file extension (.%1) of %2")
                            .arg(extension, fileName)
                            .toStdString());

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the picture file %1: %2")
                            .arg(fileName, file.errorString())
                            .toStdString());
    FImage = format->Loader(file.readAll());
}
