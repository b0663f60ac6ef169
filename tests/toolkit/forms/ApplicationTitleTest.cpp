/*
 * Checks how an application's title is derived from its executable's path: directories go, the
 * name is cut at its first dot, and ASCII letters after the first become lower case, so
 * "MyDrill.tar.gz" gives "Mydrill".
 */
#include "toolkit/forms/Application.h"

#include <gtest/gtest.h>

TEST(ApplicationTitle, ComesFromTheExecutableName) {
    struct Case {
        const char* Path;
        const char* Title;
    };
    const Case cases[] = {
        {"DRILL.EXE", "Drill"},
        {"drill.new.exe", "drill"},
        {"/usr/local/bin/drill", "drill"},
        {"/opt/Drill", "Drill"},
        {"/home/pupil/MyDrill.tar.gz", "Mydrill"},
        {"/a.b/c", "c"},
        {"x", "x"},
        {".hidden", ""},
        {"", ""},
        // Letters outside ASCII are carried over unchanged.
        {"/bin/Дрилл.exe", "Дрилл"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleFromExecutablePath(c.Path), c.Title) << c.Path;
    }
}

TEST(ApplicationTitle, DefaultsToThisExecutable) {
    TApplication application;
    // Passes only when the test executable itself is named forms_tests, apart from any extension.
    EXPECT_EQ(application.Title(), "forms_tests");
}
