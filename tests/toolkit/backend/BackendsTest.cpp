// The backend table: which backend opens, the start-up token it gets, and what the error says
// when none can; on a table of fake backends, so that it needs no display.

#include "toolkit/backend/Backends.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// A display that only says which backend made it and with which token.
class TNamedDisplay final : public TDisplay {
public:
    TNamedDisplay(const char* name, std::string token) : Token(std::move(token)), FName(name) {}
    const char* Name() const override { return FName; }
    TDisplayCapabilities Capabilities() const override { return {}; }
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams&) override {
        throw EDisplayError("not in this test");
    }
    TWaitResult WaitEvent(TInputEvent&, std::optional<TDeadline>,
                          std::span<TWatchedDescriptor>) override {
        return TWaitResult::NoMoreInput;
    }
    bool PollEvent(TInputEvent&) override { return false; }
    TDesktopSettings Settings() const override { return {}; }
    std::optional<TScreenRoom> ScreenRoom() override { return std::nullopt; }
    std::string Token;

private:
    const char* FName;
};

const char* NoServer() {
    return "NEAR_DISPLAY is not set";
}
const char* Here() {
    return nullptr;
}

// "near" is never there, "broken" always fails, "far" always opens.
const TBackend Fakes[] = {
    {"near", "NEAR_TOKEN", NoServer,
     [](std::string token) -> std::unique_ptr<TDisplay> {
         return std::make_unique<TNamedDisplay>("near", std::move(token));
     }},
    {"broken", "BROKEN_TOKEN", Here,
     [](std::string) -> std::unique_ptr<TDisplay> {
         throw EDisplayError("the broken server hung up");
     }},
    {"far", "FAR_TOKEN", Here,
     [](std::string token) -> std::unique_ptr<TDisplay> {
         return std::make_unique<TNamedDisplay>("far", std::move(token));
     }},
};

std::string TokenOf(const TDisplay& display) {
    return dynamic_cast<const TNamedDisplay&>(display).Token;
}

std::string OpenError(const TDisplayChoice& choice, std::span<const TBackend> backends) {
    try {
        OpenDisplay(choice, backends);
    } catch (const EDisplayError& error) {
        return error.what();
    }
    return "opened";
}

// Whether a program started now would find the variable in its environment, set at all.
bool ChildInherits(const std::string& variable) {
    const int status = std::system(("test -z \"${" + variable + "+set}\"").c_str());
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) != 0;
}

TEST(Backends, TheFirstThatOpensIsUsedWithItsOwnToken) {
    TDisplayChoice choice;
    choice.StartupTokens = {{"near", "n-1"}, {"far", "f-2"}};
    const auto display = OpenDisplay(choice, Fakes);
    EXPECT_STREQ(display->Name(), "far");
    EXPECT_EQ(TokenOf(*display), "f-2");
}

TEST(Backends, AForcedBackendIsTheOnlyOneTried) {
    TDisplayChoice choice;
    choice.Forced = "near";
    choice.StartupTokens = {{"near", "n-1"}};
    // Forced, a backend is opened even where it would not be tried by itself.
    const auto display = OpenDisplay(choice, Fakes);
    EXPECT_STREQ(display->Name(), "near");
    EXPECT_EQ(TokenOf(*display), "n-1");

    choice.Forced = "broken";
    EXPECT_EQ(OpenError(choice, Fakes), "the broken server hung up");
}

TEST(Backends, TheErrorNamesWhatWasTriedAndWhy) {
    const std::span<const TBackend> withoutFar(Fakes, 2);
    EXPECT_EQ(OpenError({}, withoutFar),
              "no display could be opened (near: NEAR_DISPLAY is not set; broken: the broken "
              "server hung up)");

    TDisplayChoice choice;
    choice.Forced = "wayland";
    EXPECT_EQ(OpenError(choice, Fakes), "EVENS_BACKEND names the backend \"wayland\", which this "
                                        "program does not have; it has: near, broken, far");
}

TEST(Backends, TheChoiceIsReadAndTheTokensTakenOutOfTheEnvironment) {
    ASSERT_EQ(setenv("EVENS_BACKEND", "far", 1), 0);
    ASSERT_EQ(setenv("NEAR_TOKEN", "with \"quotes\" and spaces", 1), 0);
    ASSERT_EQ(setenv("FAR_TOKEN", "", 1), 0);
    unsetenv("BROKEN_TOKEN");
    ASSERT_TRUE(ChildInherits("NEAR_TOKEN")) << "the check itself does not see the variable";

    const TDisplayChoice choice = TakeDisplayChoice(Fakes);
    EXPECT_EQ(choice.Forced, "far");
    EXPECT_EQ(choice.StartupTokenOf("near"), "with \"quotes\" and spaces");
    EXPECT_EQ(choice.StartupTokenOf("far"), "");
    EXPECT_EQ(choice.StartupTokenOf("broken"), "");
    for (const char* variable : {"NEAR_TOKEN", "FAR_TOKEN", "BROKEN_TOKEN"}) {
        EXPECT_EQ(std::getenv(variable), nullptr) << variable;
        EXPECT_FALSE(ChildInherits(variable)) << variable;
    }
    // The choice itself is no launch of anyone's: it stays for the programs started from here.
    EXPECT_STREQ(std::getenv("EVENS_BACKEND"), "far");
    unsetenv("EVENS_BACKEND");
    EXPECT_EQ(TakeDisplayChoice(Fakes).Forced, "");
}

TEST(Backends, TheBuiltInTableHasTheX11BackendUnderItsName) {
    const TBackend* x11 = nullptr;
    for (const TBackend& backend : BuiltInBackends()) {
        if (std::string(backend.Name) == "x11") {
            x11 = &backend;
        }
    }
    ASSERT_NE(x11, nullptr);
    EXPECT_STREQ(x11->StartupTokenVariable, "DESKTOP_STARTUP_ID");
}

} // namespace
