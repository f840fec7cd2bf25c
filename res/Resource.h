#pragma once

#include <string_view>

#include "dialogkit/DialogIds.h"

// Resource ids of the program: dialogs, strings, images, controls and commands. The standard
// button ids (IDOK) are the dialog kit's, so that its dialogs and these templates agree.

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_CONVERTER_DIALOG = 102;
inline constexpr int IDD_OPTIONS = 103;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDC_LINK_CURSOR = 129; // the pointing hand shown over a link
inline constexpr int IDB_BANNER = 130;      // the banner across the top of the main dialog

// Main dialog controls.
inline constexpr int IDC_PROGRESS = 1000;
inline constexpr int IDC_SOURCE_LOG = 1001;
inline constexpr int IDC_OUTPUT_XML = 1002;
inline constexpr int IDC_OPEN = 1003;
inline constexpr int IDC_SAVE = 1004;
inline constexpr int IDC_CONVERT = 1005;
inline constexpr int IDC_BANNER = 1006;
inline constexpr int IDC_PRODUCT_LINK = 1007;
inline constexpr int IDC_DESCRIPTION_LINK = 1008;
inline constexpr int IDC_LOCAL_TIME = 1009;
inline constexpr int IDC_VIEW_LOG = 1010;
inline constexpr int IDC_XML_LOG = 1011;
inline constexpr int IDC_BROWSE = 1012;
inline constexpr int IDC_SHOW_IN_BROWSER = 1013;
inline constexpr int IDC_ANALIZE = 1014;
inline constexpr int IDC_TOTAL_VISITORS = 1015;
inline constexpr int IDC_TOTAL_PAGES = 1016;
inline constexpr int IDC_TOTAL_KB = 1017;
inline constexpr int IDC_VISITOR_LIST = 1018;
inline constexpr int IDC_DOWNLOAD = 1019;

// About box controls (their own numbering, shared with the main dialog's by chance).
inline constexpr int IDC_ABOUT_NOTICE = 1008;
inline constexpr int IDC_ABOUT_HOME = 1009;

// Options window controls.
inline constexpr int IDC_VISIT_HOST_CHANGE = 1020;
inline constexpr int IDC_VISIT_IDLE = 1021;
inline constexpr int IDC_IDLE_MINUTES = 1022;
inline constexpr int IDC_LOCAL_STANDARD = 1023;
inline constexpr int IDC_LOCAL_DAYLIGHT_SAVING = 1024;
inline constexpr int IDC_LOCAL_TIME_NOTE = 1025;
inline constexpr int IDC_SITE_ALL = 1026;
inline constexpr int IDC_SITE_ONE = 1027;
inline constexpr int IDC_SITE_NAME = 1028;
inline constexpr int IDC_LOG_FORMAT = 1029;
inline constexpr int IDC_FORMAT_STRING = 1030;
inline constexpr int IDC_CLIENT_CONNECTION = 1031;
inline constexpr int IDC_CLIENT_FORWARDED_FOR = 1032;
inline constexpr int IDC_TRUSTED_PROXIES = 1033;
inline constexpr int IDC_PERIOD_ALL = 1034;
inline constexpr int IDC_PERIOD_SOME = 1035;
inline constexpr int IDC_PERIOD_FROM = 1036;
inline constexpr int IDC_PERIOD_TO = 1037;
inline constexpr int IDC_UPDATE_VISITOR_LOG = 1038;
inline constexpr int IDC_COUNTRY_DATABASE = 1039;
inline constexpr int IDC_BROWSE_COUNTRY_DATABASE = 1040;

// System-menu commands of the About and Options items; the low four bits belong to the system.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned IDM_OPTIONS = 0x0020;

// String 101, the About item of the system menu.
inline constexpr std::string_view kStrAboutBox = "&About Tallyvane...";
// The Options item, just before it.
inline constexpr std::string_view kStrOptions = "&Options...";
