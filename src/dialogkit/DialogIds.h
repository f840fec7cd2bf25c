#pragma once

// Id of the standard OK button, the same in every dialog: a template control with this id is
// the button that accepts the dialog.
inline constexpr int IDOK = 1;
