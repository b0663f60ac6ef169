/*
 * Checks how the command line is read and how the usage text names the program. Each test walks a
 * table of cases, and the case's name or invocation is printed with a failure.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TArgumentsCase {
    const char* Name;
    std::vector<const char*> Arguments;
    TCommandLineRequest Request;
    // Rows that leave this out expect the flag to stay off.
    bool Accessible = false;
};

TEST(CommandLine, OnlyHelpVersionAndAccessibleMeanAnythingAndTheFirstOfHelpAndVersionCounts) {
    using enum TCommandLineRequest;
    // An option counts only when the whole argument matches, so "--help=yes" and "--HELP" still
    // run the drill. Accessible is checked apart from the request, since it holds before or after
    // help and version.
    const TArgumentsCase cases[] = {
        {"nothing", {}, RunDrill},
        {"help", {"--help"}, PrintHelp},
        {"version", {"--version"}, PrintVersion},
        {"help first", {"--help", "--version"}, PrintHelp},
        {"version first", {"--version", "--help"}, PrintVersion},
        {"after other arguments", {"-x", "file.txt", "--version"}, PrintVersion},
        {"other arguments only", {"--frobnicate", "-h", "-V", "help", "--"}, RunDrill},
        {"no abbreviation, no value", {"--he", "--help=yes", "--versions", "---help"}, RunDrill},
        {"no case folding", {"--HELP", "--Version", "--Accessible"}, RunDrill},
        {"accessible", {"--accessible"}, RunDrill, true},
        {"accessible among others", {"-x", "--accessible", "--accessible"}, RunDrill, true},
        {"accessible, then help", {"--accessible", "--help"}, PrintHelp, true},
        {"version, then accessible", {"--version", "--accessible"}, PrintVersion, true},
        {"accessible misspelt", {"--accessable", "--accessible=yes", "-accessible"}, RunDrill},
    };
    for (const TArgumentsCase& c : cases) {
        const TCommandLine line = ReadCommandLine(c.Arguments);
        EXPECT_EQ(line.Request, c.Request) << c.Name;
        EXPECT_EQ(line.Accessible, c.Accessible) << c.Name;
    }
}

TEST(CommandLine, UsageNamesTheProgramAsItWasCalled) {
    // The directories go but a suffix stays: "./build/app/drill.new" becomes "drill.new".
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/evens", "Usage: evens [--accessible] [--help | --version]\n"},
        {"./build/app/drill.new", "Usage: drill.new [--accessible] [--help | --version]\n"},
        {"Evens", "Usage: Evens [--accessible] [--help | --version]\n"},
        // No name at all (an empty argv[0], or none): the executable's own.
        {"", "Usage: evens [--accessible] [--help | --version]\n"},
    };
    for (const auto& [invocation, firstLine] : cases) {
        const std::string usage = UsageText(invocation);
        // Compares the first line with its line break. Without a break, npos + 1 wraps to 0 and
        // the empty result fails the comparison.
        EXPECT_EQ(usage.substr(0, usage.find('\n') + 1), firstLine) << invocation;
    }
}

} // namespace
