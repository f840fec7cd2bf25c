#pragma once

#include <span>
#include <string_view>

// What a control of a dialog template is; the builder picks the widget class from it.
enum class ControlKind {
    ProgressBar,
    Edit,
    StaticText,
    PushButton,
    DefPushButton,
    AutoCheckBox,
    AutoRadioButton,
    SpinBox,      // an edit box with its up-down buttons
    DropDownList, // a combo box whose list is the only choice
    DateEdit,     // a date field with a calendar that drops down
    GroupBox,
    BitmapStatic,
    IconStatic,
    ListView,
};

// Id of the controls that no code addresses (labels, frames).
inline constexpr int kNoControlId = -1;

// One control of a dialog template; positions and sizes are in dialog units.
struct ControlTemplate {
    int id;                // kNoControlId when the code never addresses the control
    std::string_view name; // resource name ("IDC_CONVERT"), also the widget's object name
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;
    bool tabStop;
    int imageId = 0; // icon or bitmap resource shown by an image static, 0 for none
};

// A dialog as data: caption, client size in dialog units, font and controls in tab order.
struct DialogTemplate {
    int id;
    std::string_view caption;
    int cx, cy;
    std::string_view fontFamily;
    int fontPointSize;
    bool minimizeBox;
    std::span<const ControlTemplate> controls;
};
