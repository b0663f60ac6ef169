// Where the error output goes on Windows: to standard error when the program has one, and to the
// debugger when it has none or that one refuses the line. What the debugger is given is read as
// a debugger reads it: the system raises the debug-print exception with the text, which a
// vectored handler sees before the system's own handler takes it.

#include "general/ErrorOutput.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// The texts given to the debugger while it lives, as the wide text where the system hands that
// on, else as the ANSI one.
class TDebuggerChannel {
public:
    TDebuggerChannel() { FHandler = AddVectoredExceptionHandler(1, &TDebuggerChannel::Seen); }
    ~TDebuggerChannel() { RemoveVectoredExceptionHandler(FHandler); }
    TDebuggerChannel(const TDebuggerChannel&) = delete;
    TDebuggerChannel& operator=(const TDebuggerChannel&) = delete;

    static std::wstring Text;

private:
    static LONG CALLBACK Seen(EXCEPTION_POINTERS* exception) {
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        if (record.ExceptionCode == DBG_PRINTEXCEPTION_WIDE_C && record.NumberParameters >= 2) {
            Text += reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]);
        } else if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
            for (const char* c = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
                 *c != '\0'; ++c) {
                Text += wchar_t(static_cast<unsigned char>(*c));
            }
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    PVOID FHandler = nullptr;
};

std::wstring TDebuggerChannel::Text;

// Standard error replaced for the test, and put back after it.
class WindowsErrorOutputTest : public ::testing::Test {
protected:
    WindowsErrorOutputTest() { TDebuggerChannel::Text.clear(); }
    ~WindowsErrorOutputTest() override {
        SetStdHandle(STD_ERROR_HANDLE, FSaved);
        for (HANDLE h : {FRead, FWrite}) {
            if (h != nullptr) {
                CloseHandle(h);
            }
        }
    }
    void UsePipe() {
        ASSERT_NE(CreatePipe(&FRead, &FWrite, nullptr, 4096), FALSE);
        SetStdHandle(STD_ERROR_HANDLE, FWrite);
    }
    std::string PipeText() {
        std::string text(4096, '\0');
        DWORD read = 0;
        DWORD waiting = 0;
        if (PeekNamedPipe(FRead, nullptr, 0, nullptr, &waiting, nullptr) == FALSE || waiting == 0) {
            return {};
        }
        ReadFile(FRead, text.data(), DWORD(text.size()), &read, nullptr);
        text.resize(read);
        return text;
    }

    HANDLE FSaved = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE FRead = nullptr;
    HANDLE FWrite = nullptr;
    TDebuggerChannel FDebugger;
};

TEST_F(WindowsErrorOutputTest, GoesToStandardErrorAsUtf8WithTheLineEnd) {
    UsePipe();
    WriteErrorLine("%s: the window \"%s\" at %d times", "evens", "\xd0\x9f\xd1\x80\xd0\xb8", 2);
    EXPECT_EQ(PipeText(), "evens: the window \"\xd0\x9f\xd1\x80\xd0\xb8\" at 2 times\n");
    EXPECT_EQ(TDebuggerChannel::Text, L"");
}

TEST_F(WindowsErrorOutputTest, GoesToTheDebuggerWithoutStandardErrorOrWhenItRefusesTheLine) {
    const struct {
        const char* Name;
        bool Pipe;
    } cases[] = {{"no standard error", false}, {"a pipe nobody reads", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDebuggerChannel::Text.clear();
        if (c.Pipe) {
            UsePipe();
            CloseHandle(FRead);
            FRead = nullptr;
        } else {
            SetStdHandle(STD_ERROR_HANDLE, nullptr);
        }
        WriteErrorLine("Application Error: %s", "no display to open");
        EXPECT_EQ(TDebuggerChannel::Text, L"Application Error: no display to open\n");
    }
}

} // namespace
