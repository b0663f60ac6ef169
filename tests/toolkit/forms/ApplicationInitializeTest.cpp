// Initialize opens the display ahead of the first form, but a display that cannot be opened is
// still reported where it is first needed, so that an error that comes before (a definition that
// cannot be read) is the one the start reports.

#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "toolkit/forms/Application.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A display factory that fails the first `failures` times it is called and counts its calls.
struct TFactoryLog {
    int Calls = 0;
    int Failures = 0;
};

std::function<std::unique_ptr<TDisplay>()> CountingFactory(TFactoryLog& log) {
    return [&log]() -> std::unique_ptr<TDisplay> {
        ++log.Calls;
        if (log.Calls <= log.Failures) {
            throw EDisplayError("display attempt " + std::to_string(log.Calls) + " refused");
        }
        return std::make_unique<THeadlessDisplay>();
    };
}

TEST(ApplicationInitialize, OpensTheDisplayOnceAheadOfItsFirstUse) {
    TApplication application;
    TFactoryLog log;
    application.SetDisplayFactory(CountingFactory(log));
    application.Initialize();
    EXPECT_EQ(log.Calls, 1);
    TDisplay& display = application.Display();
    EXPECT_EQ(&display, &application.Display());
    EXPECT_EQ(log.Calls, 1);
}

TEST(ApplicationInitialize, ReportsADisplayThatCannotBeOpenedWhereItIsFirstNeeded) {
    TApplication application;
    TFactoryLog log{.Failures = 2};
    application.SetDisplayFactory(CountingFactory(log));
    EXPECT_NO_THROW(application.Initialize());
    EXPECT_EQ(log.Calls, 1);
    // The error of the attempt Initialize made, with its message, and no second attempt for it.
    try {
        application.Display();
        FAIL() << "no error for a display that could not be opened";
    } catch (const EDisplayError& error) {
        EXPECT_STREQ(error.what(), "display attempt 1 refused");
    }
    EXPECT_EQ(log.Calls, 1);
    // Once reported, each further use tries again, as without Initialize.
    EXPECT_THROW(application.Display(), EDisplayError);
    EXPECT_EQ(log.Calls, 2);
    EXPECT_NO_THROW(application.Display());
    EXPECT_EQ(log.Calls, 3);
}

TEST(ApplicationInitialize, LeavesADisplaySetDirectlyAlone) {
    TApplication application;
    TFactoryLog log;
    application.SetDisplayFactory(CountingFactory(log));
    auto display = std::make_unique<THeadlessDisplay>();
    TDisplay* given = display.get();
    application.SetDisplay(std::move(display));
    application.Initialize();
    EXPECT_EQ(&application.Display(), given);
    EXPECT_EQ(log.Calls, 0);
}

} // namespace
