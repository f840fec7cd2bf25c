#pragma once

#include <QTemporaryDir>

// What the program remembers between runs (and what Qt's own dialogs remember) goes to a fresh
// folder of this object's own while it lives, so that no test sees another's choices: CTest
// runs several test programs at once, and a test function's choices must not reach the next.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder();
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    QTemporaryDir m_dir;
};
