#pragma once

class QWidget;

// Escape and Ctrl+W close window from any of its controls: the keys of the program's windows
// that show something and ask nothing.
void AddWindowCloseKeys(QWidget& window);
