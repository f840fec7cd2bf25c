#pragma once

#include <optional>
#include <string>

// The family a parser gives when none of its patterns matches.
inline constexpr const char* kOtherFamily = "Other";

struct BrowserClass {
    std::string family = kOtherFamily;
    std::optional<std::string> major;
    std::optional<std::string> minor;
    std::optional<std::string> patch;
};

struct OsClass {
    std::string family = kOtherFamily;
    std::optional<std::string> major;
    std::optional<std::string> minor;
    std::optional<std::string> patch;
    std::optional<std::string> patchMinor;
};

struct DeviceClass {
    std::string family = kOtherFamily;
    std::optional<std::string> brand;
    std::optional<std::string> model;
};

// What the agent data set tells of one agent text.
struct AgentClasses {
    BrowserClass browser;
    OsClass os;
    DeviceClass device;
};
