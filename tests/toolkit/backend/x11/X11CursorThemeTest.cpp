// The walk through the cursor themes that libxcb-cursor would go through: which loops and
// chains it finds, over which folders and index files, and how it reads an Inherits line.

#include "toolkit/backend/x11/X11CursorTheme.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using TFiles = std::map<std::string, std::string>;

// The index files as the real reader reads them, from texts kept by path.
TCursorIndexReader ReaderOf(const TFiles& files) {
    // The reader keeps a reference to the map, not a copy, so the map has to outlive it.
    return [&files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        const std::string& text = found->second;
        for (std::size_t start = 0; start < text.size();) {
            // The end is one past the newline, which stays part of the line, or the end of the
            // text when no newline is left. For "ab\ncd" the lines are "ab\n" up to 3 and "cd" up
            // to 5. An empty text never enters the loop, so size() - 1 cannot wrap.
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            if (auto inherits = InheritsOfLine(std::string_view(text).substr(start, end - start))) {
                return inherits;
            }
            start = end;
        }
        // A file without an Inherits line gives the same answer as a missing file, so the walk
        // cannot tell them apart and may go on to the next folder.
        return std::nullopt;
    };
}

// A chain of themes t0, t1, ... of which each but the last inherits the next.
TFiles Chain(int themes) {
    // Chain(3) makes two files, t0 naming t1 and t1 naming t2. The last theme has no index file,
    // which ends the chain.
    TFiles files;
    for (int i = 0; i + 1 < themes; ++i) {
        files["/h/t" + std::to_string(i) + "/index.theme"] = "Inherits=t" + std::to_string(i + 1);
    }
    return files;
}

TEST(X11CursorTheme, FindsEachLoopAndChainTooDeepTheLibraryWouldFollowAndNoOther) {
    const struct {
        const char* Name;
        // Searched in this order for each theme, so the order decides which index file counts when
        // several folders hold the same theme.
        std::vector<std::string> Folders;
        // The themes the walk sets out from, one after the other. A chain begins with the one it
        // came from: where "night" ends and "default" loops, the chain is "default", "default",
        // without "night".
        std::vector<std::string> Start;
        TFiles Files;
        // The fault's chain, folder and kind; no chain for none.
        std::vector<std::string> Chain;
        // The folder of the index file that holds the last link. With "default" in /h/.icons
        // naming "day", and "day" in /s naming "default" again, the loop closes in /s.
        std::string Folder;
        // False for a loop, true for a chain that passes the limit. All faults in this table are
        // loops; the test after it covers the other kind.
        bool TooDeep;
    } cases[] = {
        {"a theme that inherits itself",
         {"/h/.icons", "/usr/share/icons"},
         {"default"},
         {{"/h/.icons/default/index.theme", "[Icon Theme]\nInherits=default\n"}},
         {"default", "default"},
         "/h/.icons",
         false},
        {"two themes that inherit each other, in two folders",
         {"/h/.icons", "/s"},
         {"default"},
         {{"/h/.icons/default/index.theme", "Inherits=day\n"},
          {"/s/day/index.theme", "Inherits=default"}},
         {"default", "day", "default"},
         "/s",
         false},
        {"a loop behind the named theme, reached from it",
         {"/h"},
         {"night", "default"},
         {{"/h/night/index.theme", "Inherits=dusk"}, {"/h/dusk/index.theme", "Inherits=dusk"}},
         {"night", "dusk", "dusk"},
         "/h",
         false},
        {"a loop in \"default\", tried after a named theme that ends",
         {"/h"},
         {"night", "default"},
         {{"/h/night/index.theme", "Name=night"}, {"/h/default/index.theme", "Inherits=default"}},
         {"default", "default"},
         "/h",
         false},
        {"an inherited theme without an index file",
         {"/h", "/s"},
         {"default"},
         {{"/h/default/index.theme", "Inherits=gone"}},
         {},
         "",
         false},
        {"a chain of as many themes as the limit",
         {"/h"},
         {"t0"},
         Chain(int(MaxCursorThemeDepth)),
         {},
         "",
         false},
        // Only the last name of a list is a theme the library looks for by that name: "a:b:c"
        // and "b:c" are names of no theme.
        {"the last of several names, which comes round",
         {"/h"},
         {"default"},
         {{"/h/default/index.theme", "Inherits = a, b;c\n"},
          {"/h/c/index.theme", "Inherits=default"}},
         {"default", "c", "default"},
         "/h",
         false},
        {"the first of several names, which the library never looks for alone",
         {"/h"},
         {"default"},
         {{"/h/default/index.theme", "Inherits=a,b\n"}, {"/h/a/index.theme", "Inherits=default"}},
         {},
         "",
         false},
        {"a later folder's index file, where the first has no Inherits line",
         {"/h", "/s"},
         {"default"},
         {{"/h/default/index.theme", "[Icon Theme]\nName=Mine\n"},
          {"/s/default/index.theme", "Inherits=default"}},
         {"default", "default"},
         "/s",
         false},
        {"a later folder's index file, where the first inherits already",
         {"/h", "/s"},
         {"default"},
         {{"/h/default/index.theme", "Inherits=fine\n"},
          {"/s/default/index.theme", "Inherits=default"}},
         {},
         "",
         false},
        {"the first Inherits line of a file, not a later one",
         {"/h"},
         {"default"},
         {{"/h/default/index.theme", "Inherits=fine\nInherits=default\n"}},
         {},
         "",
         false},
        {"an empty Inherits line, which names the folders themselves",
         {"/h"},
         {"default"},
         {{"/h/default/index.theme", "Inherits=\n"}, {"/h//index.theme", "Inherits=default"}},
         {"default", "", "default"},
         "/h",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TCursorThemeFault> fault =
            FindCursorThemeFault(c.Folders, c.Start, ReaderOf(c.Files));
        if (c.Chain.empty()) {
            // The message is built only when the expectation fails, that is when there is a fault
            // to ask, so an empty optional is not read here.
            EXPECT_FALSE(fault) << fault->Message();
            continue;
        }
        // Has to be an ASSERT: the lines below read the fault, and going on without one would read
        // an empty optional.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->Chain, c.Chain);
        EXPECT_EQ(fault->Folder, c.Folder);
        EXPECT_EQ(fault->TooDeep, c.TooDeep);
    }
}

TEST(X11CursorTheme, AChainOneThemeBeyondTheLimitIsTooDeep) {
    // With the limit at 64 this makes the 65 themes t0 to t64, one more than the longest chain
    // that the table above accepts.
    const TFiles files = Chain(int(MaxCursorThemeDepth) + 1);
    const std::optional<TCursorThemeFault> fault =
        FindCursorThemeFault({"/h"}, {"t0"}, ReaderOf(files));
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->TooDeep);
    // The chain includes the theme that went beyond the limit. The size is asserted before back()
    // is called, which needs a chain that is not empty.
    ASSERT_EQ(fault->Chain.size(), MaxCursorThemeDepth + 1);
    EXPECT_EQ(fault->Chain.back(), "t" + std::to_string(MaxCursorThemeDepth));
    // File() is the index file that names the last theme, not that theme's own: t63 names t64,
    // which has no file here at all.
    EXPECT_EQ(fault->File(), "/h/t" + std::to_string(MaxCursorThemeDepth - 1) + "/index.theme");
    // The numbers are written out, so a change of MaxCursorThemeDepth has to be followed in this
    // text.
    EXPECT_EQ(fault->Message(),
              "the cursor theme \"t0\" inherits through more than 64 themes: the line Inherits in "
              "the index.theme of \"t63\" in /h names \"t64\"; the pointers are the core cursor "
              "font's until that line is corrected");
}

TEST(X11CursorTheme, AMessageQuotesTheNamesItTells) {
    // Built by hand, with no walk, since only the wording is tested. The chain ends with the name
    // it began with, but the message lists that name once among the themes of the loop. The escape
    // byte has to come out as the four characters \x1B, because a terminal would act on the raw
    // byte.
    const TCursorThemeFault fault{{"\x1b]0;x", "dark", "\x1b]0;x"}, "/h", false};
    EXPECT_EQ(fault.Message(),
              "the cursor themes \"\\x1B]0;x\", \"dark\" inherit each other in a loop: the line "
              "Inherits in the index.theme of \"dark\" in /h names \"\\x1B]0;x\"; the pointers are "
              "the core cursor font's until that line is corrected");
}

TEST(X11CursorTheme, ReadsAnInheritsLineAsTheLibraryDoes) {
    const struct {
        const char* Line;
        // No value means that the line is not an Inherits line, so reading goes on. An empty
        // string means that it is one and names nothing, which still ends the search of the file.
        // Otherwise the names are joined by colons, with runs of separators counted as one: "a;;b"
        // gives "a:b".
        std::optional<std::string> Joined;
    } cases[] = {
        {"Inherits=a\n", "a"},
        {"Inherits = a , b;c\n", "a:b:c"},
        {"Inherits=\t a;;b \t\n", "a:b"},
        {"Inherits=", ""},
        {"Inherits= ,;\n", ""},
        // A carriage return is no blank to the library: a file with CR LF names "a:\r".
        {"Inherits=a;\r\n", "a:\r"},
        {"Inherits\t=a", std::nullopt},
        {" Inherits=a", std::nullopt},
        {"inherits=a", std::nullopt},
        {"InheritsX=a", std::nullopt},
        {"Name=Inherits=a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InheritsOfLine(c.Line), c.Joined) << "'" << c.Line << "'";
    }
}

TEST(X11CursorTheme, GoesOnToTheWholeListThenEachRestAfterAColon) {
    // Each rest is itself looked for as the name of a theme. Only "c" is a single name here, which
    // is why the table above finds a loop through the last name of a list but none through the
    // first.
    EXPECT_EQ(InheritedThemes("a:b:c"), (std::vector<std::string>{"a:b:c", "b:c", "c"}));
    EXPECT_EQ(InheritedThemes("a"), (std::vector<std::string>{"a"}));
    // An empty list still yields one name, the empty one. It leads to the file /h//index.theme in
    // the table's case of an empty Inherits line.
    EXPECT_EQ(InheritedThemes(""), (std::vector<std::string>{""}));
}

TEST(X11CursorTheme, LooksInTheFoldersOfTheSearchPathWithHomeForATilde) {
    // A null search path means that none was set, and the built-in folders are used, with the home
    // folder put in.
    EXPECT_EQ(CursorThemeFolders(nullptr, "/h"),
              (std::vector<std::string>{"/h/.icons", "/usr/share/icons", "/usr/share/pixmaps",
                                        "/usr/X11R6/lib/X11/icons"}));
    // The tilde is replaced by the text of the home folder and nothing more, so "~a" becomes "/ha"
    // and not the home of a user a. The two colons at the end leave two empty folders, which are
    // kept.
    EXPECT_EQ(CursorThemeFolders("~a:/b::", "/h"), (std::vector<std::string>{"/ha", "/b", "", ""}));
    // An empty search path counts as set: it gives one empty folder, not the built-in list.
    EXPECT_EQ(CursorThemeFolders("", "/h"), (std::vector<std::string>{""}));
    // Without a home folder there is no list at all, even for a path that has no tilde in it.
    EXPECT_EQ(CursorThemeFolders("/b", nullptr), std::nullopt);
}

// The real files, in a folder of the test's own in the working folder (the build tree).
TEST(X11CursorTheme, ReadsTheFirstInheritsLineOfARegularFileAndNothingElse) {
    const std::filesystem::path folder =
        std::filesystem::current_path() / "X11CursorThemeTest.RealFiles";
    // Clears what a run that stopped early left behind; mkfifo below would fail on a FIFO that
    // exists already.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder");
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before its path is returned.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    // A FIFO no one writes to would hold the walk for ever, were it opened to wait.
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string Path;
        // In "long" the 8191 letters fill the first piece exactly, so the second begins with
        // "Inherits" and counts. In "longer" one letter spills over, the second piece begins
        // "xInherits", and nothing is found.
        std::optional<std::string> Joined;
    } cases[] = {
        {write("plain", "[Icon Theme]\nInherits=a,b\nInherits=c\n"), "a:b"},
        {write("crlf", "Inherits=a;\r\n"), "a:\r"},
        // The library reads a line in pieces of 8191 bytes, and each piece counts as a line.
        {write("long", std::string(8191, 'x') + "Inherits=qq\n"), "qq"},
        {write("longer", std::string(8192, 'x') + "Inherits=qq\n"), std::nullopt},
        {write("none", "Name=x\n"), std::nullopt},
        {(folder / "missing").string(), std::nullopt},
        {(folder / "folder").string(), std::nullopt},
        {fifo, std::nullopt},
    };
    // A failed EXPECT does not stop the test, so each case is tried and the folder is still
    // removed afterwards.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCursorIndexInherits(c.Path), c.Joined) << c.Path;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
