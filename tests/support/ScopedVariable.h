#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable set while it lives, and unset again. The windows read theirs on
// their reading threads: a test sets it before the window starts reading and keeps it until
// the reading has ended, so that no thread reads the environment while it changes.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name) {
        qputenv(name, value);
    }
    ~ScopedVariable() { qunsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
};
