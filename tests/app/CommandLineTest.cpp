#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TArgumentsCase {
    const char* Name;
    std::vector<const char*> Arguments;
    TCommandLineRequest Request;
};

TEST(CommandLine, OnlyHelpAndVersionMeanAnythingAndTheFirstCounts) {
    using enum TCommandLineRequest;
    const TArgumentsCase cases[] = {
        {"nothing", {}, RunDrill},
        {"help", {"--help"}, PrintHelp},
        {"version", {"--version"}, PrintVersion},
        {"help first", {"--help", "--version"}, PrintHelp},
        {"version first", {"--version", "--help"}, PrintVersion},
        {"after other arguments", {"-x", "file.txt", "--version"}, PrintVersion},
        {"other arguments only", {"--frobnicate", "-h", "-V", "help", "--"}, RunDrill},
        {"no abbreviation, no value", {"--he", "--help=yes", "--versions", "---help"}, RunDrill},
        {"no case folding", {"--HELP", "--Version"}, RunDrill},
    };
    for (const TArgumentsCase& c : cases) {
        EXPECT_EQ(ReadCommandLine(c.Arguments), c.Request) << c.Name;
    }
}

TEST(CommandLine, UsageNamesTheProgramAsItWasCalled) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/evens", "Usage: evens [--help | --version]\n"},
        {"./build/app/drill.new", "Usage: drill.new [--help | --version]\n"},
        {"Evens", "Usage: Evens [--help | --version]\n"},
        // No name at all (an empty argv[0], or none): the executable's own.
        {"", "Usage: evens [--help | --version]\n"},
    };
    for (const auto& [invocation, firstLine] : cases) {
        const std::string usage = UsageText(invocation);
        EXPECT_EQ(usage.substr(0, usage.find('\n') + 1), firstLine) << invocation;
    }
}

} // namespace
