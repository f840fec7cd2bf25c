#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/LogConverter.h"
#include "filters/LineSelection.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

// The convert options that choose the lines a conversion keeps and the field that is their host:
// --host-from, --trusted-proxy, --since, --until and --site.
class CLineSelectionArguments {
public:
    void AddTo(CLI::App& command);

    // --host-from given: the log format need not name a client address.
    bool HostFromGiven() const;
    // Fills options.selection, and makes options.logFormat keep the header --host-from names;
    // the usage error, if any.
    std::optional<std::string> Read(ConvertOptions& options) const;

private:
    std::optional<std::string> ReadHostFrom(ConvertOptions& options) const;
    std::optional<std::string> ReadPeriod(LineSelectionOptions& selection) const;

    CLI::Option* m_hostFromOption = nullptr;
    CLI::Option* m_siteOption = nullptr;
    CLI::Option* m_sinceOption = nullptr;
    CLI::Option* m_untilOption = nullptr;
    std::string m_hostFrom, m_site, m_since, m_until;
    std::vector<std::string> m_trustedProxies;
};

// The lines for standard error that tell what the selection left out, and which sites the log
// holds when it can be read by site: "1,234 lines outside the period were left out".
std::vector<std::string> LineSelectionNotes(const CLineSelection& selection,
                                            const LineSelectionOptions& options);
