#include "app/StartupId.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// Whether a program started now would find DESKTOP_STARTUP_ID in its environment, set at all.
bool ChildInherits() {
    const int status = std::system("test -z \"${DESKTOP_STARTUP_ID+set}\"");
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) != 0;
}

TEST(StartupId, IsTakenOutOfTheEnvironment) {
    const std::pair<const char*, const char*> cases[] = {
        {"evens-4711-host_TIME123", "evens-4711-host_TIME123"},
        {"with \"quotes\" and spaces", "with \"quotes\" and spaces"},
        // Set but empty: no launch to end, and nothing left behind either.
        {"", ""},
    };
    for (const auto& [value, id] : cases) {
        ASSERT_EQ(setenv("DESKTOP_STARTUP_ID", value, 1), 0);
        ASSERT_TRUE(ChildInherits()) << "the check itself does not see the variable";
        EXPECT_EQ(TakeStartupId(), id);
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << value;
        EXPECT_FALSE(ChildInherits()) << value;
    }
}

TEST(StartupId, IsEmptyWithoutTheVariable) {
    unsetenv("DESKTOP_STARTUP_ID");
    EXPECT_EQ(TakeStartupId(), "");
    EXPECT_FALSE(ChildInherits());
}

} // namespace
