// Times reading the agent data set and classifying distinct agents with it, and prints
// "load SECONDS" and "classify AGENTS SECONDS" for bench/run.sh, and "first SECONDS", the
// part of the classifying that the first agent took: it prepares the pattern sets.
//
// usage: tallyvane-bench-agents [AGENTS]   (default 20000 distinct agents)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "agents/AgentClassifier.h"

namespace {

// Agents of the kinds a log is full of; each gets a build number so that every one is new to
// the classifier's cache and goes through the patterns.
constexpr const char* kKinds[] = {
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.%d.0 Safari/537.36",
    "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.%d",
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Version/17.1 Mobile/15E%d Safari/604.1",
    "Mozilla/5.0 (Linux; Android 13; SM-S911B) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/119.0.%d.0 Mobile Safari/537.36",
    "Mozilla/5.0 (compatible; Googlebot/2.%d; +http://www.google.com/bot.html)",
    "curl/7.%d.1",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.%d Safari/605.1.15",
    "python-requests/2.%d.0",
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: tallyvane-bench-agents [AGENTS]\n");
        return 2;
    }
    std::vector<std::string> agents;
    agents.reserve(static_cast<std::size_t>(count));
    constexpr long kKindCount = std::size(kKinds);
    for (long i = 0; i < count; ++i) {
        char agent[512];
        std::snprintf(agent, sizeof agent, kKinds[i % kKindCount],
                      static_cast<int>(i / kKindCount));
        agents.emplace_back(agent);
    }

    const auto loadStart = std::chrono::steady_clock::now();
    CAgentClassifier classifier(DefaultAgentDataSetPath());
    const double loadSeconds = SecondsSince(loadStart);
    if (classifier.Warning()) {
        std::fprintf(stderr, "%s\n", classifier.Warning()->c_str());
        return 1;
    }
    const auto classifyStart = std::chrono::steady_clock::now();
    classifier.Classify(agents.front());
    const double firstSeconds = SecondsSince(classifyStart);
    for (const std::string& agent : agents)
        classifier.Classify(agent);
    const double classifySeconds = SecondsSince(classifyStart);
    std::printf("load %.4f\nfirst %.4f\nclassify %zu %.4f\n", loadSeconds, firstSeconds,
                classifier.DistinctAgents(), classifySeconds);
    return 0;
}
