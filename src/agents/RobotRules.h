#pragma once

#include <array>
#include <string_view>

#include "agents/AgentClasses.h"

// Browser families of the agent data set that are programs rather than browsers: HTTP
// libraries and command-line fetchers. A visit by one of them was made by a program, whatever
// it fetched.
inline constexpr auto kProgramFamilies = std::to_array<std::string_view>({
    "AHC",
    "aihttp",
    "akka-http",
    "Apache-CXF",
    "Apache-HttpClient",
    "aria2",
    "Axel",
    "axios",
    "curl",
    "fetch libfetch",
    "go-cli",
    "Go-http-client",
    "go-resty",
    "Google-HTTP-Java-Client",
    "got",
    "grab",
    "GuzzleHttp",
    "http%20client",
    "http.rb",
    "HTTPClient",
    "HttpMonitor",
    "insomnia",
    "Java",
    "Jersey",
    "JNLP",
    "lftp",
    "libcurl-agent",
    "libwww-perl",
    "lua-resty-http",
    "minio-go",
    "okhttp",
    "OpenBSD ftp",
    "PostmanRuntime",
    "PycURL",
    "Python aiohttp",
    "Python Requests",
    "Python-urllib",
    "ReactorNetty",
    "reqwest",
    "scalaj-http",
    "TLSProber",
    "unirest-java",
    "unirest-net",
    "unirest-nodejs",
    "unirest-php",
    "unirest-python",
    "unirest-ruby",
    "ureq",
    "urlgrabber",
    "Vert.x-WebClient",
    "Wget",
    "wget2",
    "WinHTTP",
});

// The device family the data set gives crawlers, monitors and other robots.
inline constexpr std::string_view kSpiderDevice = "Spider";

enum class VisitKind {
    Person,       // a browser the data set knows
    Robot,        // a crawler, a program, or a fetch of /robots.txt
    Unidentified, // no agent, or one none of the data set's parsers knows
};

bool IsProgramFamily(std::string_view browserFamily);
// Whether a visit's first request asks for /robots.txt, with or without a query.
bool RequestsRobotsTxt(std::string_view firstPath);
// An agent that tells nothing: empty, "-", or unknown to all three parsers.
bool IsUnidentifiedAgent(std::string_view agent, const AgentClasses& classes);

// What made a visit. Only robots ask for /robots.txt first, so that decides it whatever the
// agent claims; else an agent that tells nothing leaves the visit unidentified, which is not a
// robot visit.
VisitKind KindOfVisit(std::string_view agent, const AgentClasses& classes,
                      std::string_view firstPath);
