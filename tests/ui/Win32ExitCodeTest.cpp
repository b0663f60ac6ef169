// The drill's program under Wine on a private Xvfb, started as the desktop starts it and ended
// by the user's own input: "выход", the close box and Alt+F4 each end it with exit code 0.

#include "tests/support/FirstViewReference.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

// After the toolkit's headers, which windows.h's macros (RGB) would break.
#include "tests/toolkit/backend/win32/SystemInput.h"

namespace {

using namespace std::chrono_literals;

// The program the build made. Its path is the build machine's: under Wine a Unix path, which
// Wine's Z: drive holds.
std::wstring ProgramPath() {
    std::wstring path;
    for (const char* c = DRILL_PROGRAM_PATH; *c != '\0'; ++c) {
        path += *c == '/' ? L'\\' : wchar_t(*c);
    }
    return path.starts_with(L"\\") ? L"Z:" + path : path;
}

// The process's shown main window, once it has one; null after the time given.
HWND AwaitMainWindow(DWORD process, std::chrono::seconds patience) {
    struct TSearch {
        DWORD Process;
        HWND Found = nullptr;
    } search{process};
    const auto until = std::chrono::steady_clock::now() + patience;
    while (search.Found == nullptr && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<TSearch*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t name[32] = {};
                GetClassNameW(window, name, 32);
                if (owner == s->Process && std::wstring(name) == L"EvensWindow" &&
                    IsWindowVisible(window) != FALSE) {
                    s->Found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    return search.Found;
}

void Send(std::initializer_list<INPUT> inputs) {
    std::vector<INPUT> all(inputs);
    SendInput(UINT(all.size()), all.data(), sizeof(INPUT));
}

TEST(Win32ExitCodeTest, ExitThePressTheCloseBoxAndAltF4EndTheProgramWithZero) {
    const struct {
        const char* Name;
        void (*End)(HWND window);
    } cases[] = {
        {"a press on выход",
         [](HWND window) {
             const TRect box = ExitButtonBox();
             POINT point{box.Left + box.Width() / 2, box.Top + box.Height() / 2};
             ClientToScreen(window, &point);
             SetCursorPos(point.x, point.y);
             std::this_thread::sleep_for(200ms);
             Send({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
         }},
        {"the close box", [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](HWND window) {
             SetForegroundWindow(window);
             std::this_thread::sleep_for(200ms);
             Send({KeyInput(VK_MENU), KeyInput(VK_F4), KeyInput(VK_F4, true),
                   KeyInput(VK_MENU, true)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_NE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &started),
                  FALSE)
            << "cannot start the program, error " << GetLastError();
        const HWND window = AwaitMainWindow(started.dwProcessId, 30s);
        EXPECT_NE(window, nullptr) << "the program showed no window";
        if (window != nullptr) {
            // Until it has drawn and waits for input.
            WaitForInputIdle(started.hProcess, 5000);
            std::this_thread::sleep_for(500ms);
            c.End(window);
        }
        const bool ended = WaitForSingleObject(started.hProcess, 10000) == WAIT_OBJECT_0;
        EXPECT_TRUE(ended) << "the program is still running";
        if (!ended) {
            TerminateProcess(started.hProcess, 2);
            WaitForSingleObject(started.hProcess, INFINITE);
        }
        DWORD code = 0;
        GetExitCodeProcess(started.hProcess, &code);
        if (ended) {
            EXPECT_EQ(code, 0U);
        }
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

} // namespace
