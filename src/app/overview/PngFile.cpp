/*
 * Encodes the image to PNG bytes in memory, then hands them to WriteFileAtomically, so either
 * failure returns a sentence from CannotSaveSentence and success returns nothing.
 */
#include "app/overview/PngFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "app/common/WindowMessages.h"
#include "dialogkit/TextConversion.h"
#include "files/AtomicFileWriter.h"

namespace {

// "Cannot save the picture “P”: R.", with a folder the reason names quoted as well.
QString CannotSaveSentence(const QString& path, const QString& reason) {
    const std::string message = QStringLiteral("cannot save the picture \u201C%1\u201D: %2")
                                    .arg(path, reason)
                                    .toStdString();
    return WindowSentence(message, {path.toStdString()});
}

} // namespace

std::optional<QString> SaveImageAsPng(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding comes before any file is opened, so a picture that cannot be made leaves path
    // untouched.
    if (!image.save(&buffer, "PNG"))
        return CannotSaveSentence(path, QStringLiteral("the picture could not be made"));
    const std::optional<std::string> failure =
        WriteFileAtomically(path.toStdString(), [&bytes](IByteSink& sink) {
            // The whole encoded picture goes to the sink in one write; QByteArray's signed size is
            // cast for the span.
            sink.Write({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        });
    if (failure)
        return CannotSaveSentence(path, ToQString(*failure));
    return std::nullopt;
}
