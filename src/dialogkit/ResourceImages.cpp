#include "ResourceImages.h"

#include <unordered_map>

namespace {

std::unordered_map<int, QString>& IconPaths() {
    // Built on first use, so that a registration made while statics are set up finds it ready.
    static std::unordered_map<int, QString> paths;
    return paths;
}

} // namespace

void RegisterIconResource(int id, const QString& path) {
    IconPaths().insert_or_assign(id, path);
}

QIcon LoadIconResource(int id) {
    const auto& paths = IconPaths();
    if (const auto it = paths.find(id); it != paths.end())
        return QIcon(it->second);
    return {};
}
