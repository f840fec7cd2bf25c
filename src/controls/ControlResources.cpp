#include "controls/ControlResources.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// Windows cursor file: a 6-byte header (reserved 0, type 2, image count), then one 16-byte entry
// per image whose bytes 4..7 hold the hot spot's x and y.
constexpr qsizetype kHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr quint16 kCursorType = 2;

std::optional<QCursor> ReadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderSize + kEntrySize)
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint16>(data) != 0 ||
        qFromLittleEndian<quint16>(data + 2) != kCursorType ||
        qFromLittleEndian<quint16>(data + 4) < 1)
        return std::nullopt;
    const uchar* entry = data + kHeaderSize;
    const int hotX = qFromLittleEndian<quint16>(entry + 4);
    const int hotY = qFromLittleEndian<quint16>(entry + 6);

    // The image itself has an icon's layout, which Qt's icon reader understands.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    const QImage image = reader.read();
    if (image.isNull() || !image.rect().contains(hotX, hotY))
        return std::nullopt;
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace

std::optional<QCursor> LoadCursorResource(int id) {
    if (id == IDC_LINK_CURSOR)
        return ReadCursorFile(QStringLiteral(":/res/cursor_hand.cur"));
    return std::nullopt;
}

QPixmap LoadBitmapResource(int id) {
    if (id == IDB_BANNER)
        return QPixmap(QStringLiteral(":/res/banner.png"));
    return {};
}
