#pragma once

#include <QString>

#include <optional>

class QImage;

// Writes image to path as a PNG file, replaced whole or not at all, like a visitor log: the
// bytes go to a temporary name in the same folder, which is renamed over path once they are
// on the disk. Nothing on success, else the sentence that tells the user why not.
std::optional<QString> SaveImageAsPng(const QImage& image, const QString& path);
