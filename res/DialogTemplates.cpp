/*
 * Defines the three dialog templates the program builds its windows from: the main converter
 * window, the About box and the Options window. Each DialogTemplate pairs a resource id from
 * Resource.h with a title, a font and one constant array of ControlTemplate entries. Each control
 * entry carries its numeric id and the same id spelled as text, with kStatic in place of a name
 * for controls that have no id. The arrays deduce their length from their entries, so adding or
 * removing a control needs no count to be changed. A namespace-scope flag's initializer uses the
 * comma operator to register the program icon under IDR_MAINFRAME and to set the message box
 * caption from kProgramName, then yields true.
 */
#include "DialogTemplates.h"

#include <array>

#include "BuildConfig.h"
#include "Resource.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/ResourceImages.h"

namespace {

using enum ControlKind;

// The program's name: the main window's title and every message box's caption.
constexpr std::string_view kProgramName = "Tallyvane";

// The maker's texts shown in the windows.
constexpr std::string_view kProductName = "Orvella Uptime Watch";
// Text of the main window's IDC_DESCRIPTION_LINK static text, shown under the banner beside
// kProductName in IDC_PRODUCT_LINK; editing it changes only that label.
constexpr std::string_view kProductDescription =
    "Uptime Watch checks your web site around the clock and alerts you when it goes down.";
// Text of the About box's IDC_ABOUT_NOTICE, the line under the version text.
constexpr std::string_view kLegalNotice = "Copyright (C) 2024 Orvella LLC.";
// Text of the About box's IDC_ABOUT_HOME, shown as plain text under the legal notice.
constexpr std::string_view kHomeAddressText = "www.orvella.example";

// Name given to every control entry whose id is kNoControlId: the labels and group boxes. Many
// entries therefore share this one name, so it cannot tell them apart; only controls with a real
// id have a name of their own.
constexpr std::string_view kStatic = "IDC_STATIC";

// In template order, which is also the tab order and the stacking order.
constexpr std::array kConverterControls{
    ControlTemplate{IDC_PROGRESS, "IDC_PROGRESS", ProgressBar, "", 21, 167, 322, 14, false},
    ControlTemplate{IDC_SOURCE_LOG, "IDC_SOURCE_LOG", Edit, "", 78, 111, 265, 14, true},
    ControlTemplate{IDC_OUTPUT_XML, "IDC_OUTPUT_XML", Edit, "", 78, 130, 265, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Source Log file:", 20, 112, 50, 8, false},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Output XML file:", 20, 131, 52, 8, false},
    ControlTemplate{IDC_OPEN, "IDC_OPEN", PushButton, "Open", 352, 111, 50, 14, true},
    ControlTemplate{IDC_SAVE, "IDC_SAVE", PushButton, "Save", 352, 130, 50, 14, true},
    ControlTemplate{IDC_CONVERT, "IDC_CONVERT", DefPushButton, "Convert", 352, 149, 50, 14, true},
    ControlTemplate{IDC_BANNER, "IDC_BANNER", BitmapStatic, "", 7, 7, 409, 54, false},
    ControlTemplate{IDC_PRODUCT_LINK, "IDC_PRODUCT_LINK", StaticText, kProductName, 156, 64, 111, 8,
                    false},
    ControlTemplate{IDC_DESCRIPTION_LINK, "IDC_DESCRIPTION_LINK", StaticText, kProductDescription,
                    12, 77, 334, 8, false},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Convert Apache Log File to XML document", 13,
                    94, 395, 94, false},
    ControlTemplate{IDC_LOCAL_TIME, "IDC_LOCAL_TIME", AutoCheckBox,
                    "Convert Log Time to Local Computer Time", 20, 151, 146, 10, true},
    ControlTemplate{IDC_VIEW_LOG, "IDC_VIEW_LOG", PushButton, "View Log", 352, 167, 50, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Select XML Log:", 19, 207, 54, 8, false},
    ControlTemplate{IDC_XML_LOG, "IDC_XML_LOG", Edit, "", 78, 205, 210, 14, true},
    ControlTemplate{IDC_BROWSE, "IDC_BROWSE", PushButton, "Browse...", 292, 205, 50, 14, true},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Analize XML Log File", 14, 191, 394, 37,
                    false},
    ControlTemplate{IDC_SHOW_IN_BROWSER, "IDC_SHOW_IN_BROWSER", AutoCheckBox,
                    "Show XML Log File in Browser after converting", 173, 151, 167, 10, true},
    ControlTemplate{IDC_ANALIZE, "IDC_ANALIZE", PushButton, "Analize", 352, 205, 50, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Total Visitors:", 17, 234, 43, 8, false},
    ControlTemplate{IDC_TOTAL_VISITORS, "IDC_TOTAL_VISITORS", StaticText, "0", 64, 234, 82, 8,
                    false},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Total Pages:", 157, 234, 41, 8, false},
    ControlTemplate{IDC_TOTAL_PAGES, "IDC_TOTAL_PAGES", StaticText, "0", 202, 234, 81, 8, false},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Total KB:", 290, 234, 30, 8, false},
    ControlTemplate{IDC_TOTAL_KB, "IDC_TOTAL_KB", StaticText, "0", 327, 234, 77, 8, false},
    ControlTemplate{IDC_VISITOR_LIST, "IDC_VISITOR_LIST", ListView, "", 15, 248, 392, 134, true},
    ControlTemplate{IDC_DOWNLOAD, "IDC_DOWNLOAD", PushButton, "Download Now!", 349, 74, 58, 14,
                    true},
};

// The icon entry names IDR_MAINFRAME, the icon that kProgramIdentityRegistered registers below.
// The version line is joined at compile time from a literal and TALLYVANE_VERSION_TEXT from
// BuildConfig.h, so that macro has to expand to a string literal. IDC_ABOUT_NOTICE and
// IDC_ABOUT_HOME carry the same numbers as two main window controls, and each template only ever
// holds one of each.
constexpr std::array kAboutControls{
    ControlTemplate{kNoControlId, kStatic, IconStatic, "", 11, 17, 20, 20, false, IDR_MAINFRAME},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Tallyvane Version " TALLYVANE_VERSION_TEXT,
                    40, 16, 119, 8, false},
    ControlTemplate{IDC_ABOUT_NOTICE, "IDC_ABOUT_NOTICE", StaticText, kLegalNotice, 40, 30, 119, 8,
                    false},
    ControlTemplate{IDOK, "IDOK", DefPushButton, "OK", 178, 7, 50, 14, true},
    ControlTemplate{IDC_ABOUT_HOME, "IDC_ABOUT_HOME", StaticText, kHomeAddressText, 40, 44, 119, 8,
                    false},
};

// Two columns: how visits and dates are written on the left, which lines are read and how on
// the right, each side ending with a choice of lines. Below both, across the window, the country
// database, which no conversion reads: only the windows that show visitors' classes.
constexpr std::array kOptionsControls{
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Visits", 7, 7, 236, 46, false},
    ControlTemplate{IDC_VISIT_HOST_CHANGE, "IDC_VISIT_HOST_CHANGE", AutoRadioButton,
                    "New visit when the host changes", 14, 19, 180, 10, true},
    ControlTemplate{IDC_VISIT_IDLE, "IDC_VISIT_IDLE", AutoRadioButton, "New visit after", 14, 34,
                    66, 10, true},
    ControlTemplate{IDC_IDLE_MINUTES, "IDC_IDLE_MINUTES", SpinBox, "", 82, 32, 44, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "minutes idle", 130, 35, 60, 8, false},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Local time", 7, 58, 236, 58, false},
    ControlTemplate{IDC_LOCAL_STANDARD, "IDC_LOCAL_STANDARD", AutoRadioButton,
                    "Standard time all year", 14, 70, 180, 10, true},
    ControlTemplate{IDC_LOCAL_DAYLIGHT_SAVING, "IDC_LOCAL_DAYLIGHT_SAVING", AutoRadioButton,
                    "With daylight saving", 14, 84, 180, 10, true},
    ControlTemplate{IDC_LOCAL_TIME_NOTE, "IDC_LOCAL_TIME_NOTE", StaticText,
                    "Dates are written in local time only while \u201CConvert Log Time to Local "
                    "Computer Time\u201D is ticked in the main window.",
                    14, 98, 222, 16, false},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Site", 7, 121, 236, 46, false},
    ControlTemplate{IDC_SITE_ALL, "IDC_SITE_ALL", AutoRadioButton, "All sites", 14, 133, 180, 10,
                    true},
    ControlTemplate{IDC_SITE_ONE, "IDC_SITE_ONE", AutoRadioButton, "Only the site", 14, 149, 60, 10,
                    true},
    ControlTemplate{IDC_SITE_NAME, "IDC_SITE_NAME", Edit, "", 76, 147, 160, 14, true},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Log format", 250, 7, 236, 46, false},
    ControlTemplate{IDC_LOG_FORMAT, "IDC_LOG_FORMAT", DropDownList, "", 257, 18, 222, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Format string:", 257, 37, 50, 8, false},
    ControlTemplate{IDC_FORMAT_STRING, "IDC_FORMAT_STRING", Edit, "", 309, 35, 170, 14, true},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Client address from", 250, 58, 236, 58,
                    false},
    ControlTemplate{IDC_CLIENT_CONNECTION, "IDC_CLIENT_CONNECTION", AutoRadioButton,
                    "The connection", 257, 70, 180, 10, true},
    ControlTemplate{IDC_CLIENT_FORWARDED_FOR, "IDC_CLIENT_FORWARDED_FOR", AutoRadioButton,
                    "X-Forwarded-For", 257, 84, 180, 10, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Trusted proxies:", 269, 100, 56, 8, false},
    ControlTemplate{IDC_TRUSTED_PROXIES, "IDC_TRUSTED_PROXIES", Edit, "", 327, 98, 152, 14, true},
    ControlTemplate{kNoControlId, kStatic, GroupBox, "Period", 250, 121, 236, 46, false},
    ControlTemplate{IDC_PERIOD_ALL, "IDC_PERIOD_ALL", AutoRadioButton, "All lines", 257, 133, 180,
                    10, true},
    ControlTemplate{IDC_PERIOD_SOME, "IDC_PERIOD_SOME", AutoRadioButton, "From", 257, 149, 30, 10,
                    true},
    ControlTemplate{IDC_PERIOD_FROM, "IDC_PERIOD_FROM", DateEdit, "", 289, 147, 80, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "to", 373, 149, 10, 8, false},
    ControlTemplate{IDC_PERIOD_TO, "IDC_PERIOD_TO", DateEdit, "", 385, 147, 80, 14, true},
    ControlTemplate{kNoControlId, kStatic, StaticText, "Country database:", 14, 175, 60, 8, false},
    ControlTemplate{IDC_COUNTRY_DATABASE, "IDC_COUNTRY_DATABASE", Edit, "", 76, 173, 357, 14, true},
    ControlTemplate{IDC_BROWSE_COUNTRY_DATABASE, "IDC_BROWSE_COUNTRY_DATABASE", PushButton,
                    "Browse...", 437, 173, 50, 14, true},
    ControlTemplate{IDC_UPDATE_VISITOR_LOG, "IDC_UPDATE_VISITOR_LOG", AutoCheckBox,
                    "Update the visitor log with new lines", 14, 195, 240, 10, true},
    ControlTemplate{IDOK, "IDOK", DefPushButton, "OK", 383, 193, 50, 14, true},
    ControlTemplate{IDCANCEL, "IDCANCEL", PushButton, "Cancel", 437, 193, 50, 14, true},
};

// The About box's template and the main window name the program icon by its id, and every box
// carries the program's name. Registered beside the templates, which every dialog of the
// program is built from, so that no window can appear before they are known.
const bool kProgramIdentityRegistered =
    (RegisterIconResource(IDR_MAINFRAME, QStringLiteral(":/res/tallyvane.ico")),
     SetMessageBoxCaption(QString::fromUtf8(kProgramName.data(), kProgramName.size())), true);

} // namespace

// Titled with kProgramName, the same text the message boxes get as their caption, so changing that
// constant renames the window and the boxes together. The label of its IDC_LOCAL_TIME check box is
// quoted word for word by the Options window's IDC_LOCAL_TIME_NOTE, so changing one of those texts
// means changing the other as well. This is the only template of the three that passes true in its
// seventh field.
const DialogTemplate kConverterDialogTemplate{
    IDD_CONVERTER_DIALOG, kProgramName, 423, 389, "MS Sans Serif", 8, true, kConverterControls};

// The title is a literal, not built from kProgramName. Renaming the program therefore also means
// editing this title, the version text in kAboutControls and kStrAboutBox in Resource.h.
const DialogTemplate kAboutDialogTemplate{
    IDD_ABOUTBOX, "About Tallyvane", 235, 71, "MS Sans Serif", 8, false, kAboutControls};

// Uses the same font as the other two templates. Its OK and Cancel entries take IDOK and IDCANCEL
// from the dialog kit rather than numbers from Resource.h.
const DialogTemplate kOptionsDialogTemplate{IDD_OPTIONS,     "Options", 493,   213,
                                            "MS Sans Serif", 8,         false, kOptionsControls};
