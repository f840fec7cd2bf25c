#pragma once

// Id of the standard OK button, the same in every dialog: a template control with this id is
// the button that accepts the dialog.
inline constexpr int IDOK = 1;
// Id of the standard Cancel button, which ends the dialog without taking its controls' values.
inline constexpr int IDCANCEL = 2;
