#include "app/StandardStreams.h"
#include "general/ThisProgram.h"
#include "general/WideText.h"

#include <cstddef>
#include <cstdio>
#include <io.h>
#include <windows.h>

std::optional<TClosedStreams> PrepareStandardStreams() {
    TClosedStreams closed;
    FILE* const streams[] = {stdin, stdout, stderr};
    for (std::size_t n = 0; n < 3; ++n) {
        // The C runtime gives a negative descriptor to a stream that has no handle behind it.
        if (_fileno(streams[n]) < 0 || _get_osfhandle(_fileno(streams[n])) < 0) {
            closed.set(n);
        }
    }
    return closed;
}

bool ShowAnswerWithoutOutput(const std::string& text) {
    return MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(ProgramName()).c_str(),
                       MB_OK | MB_ICONINFORMATION) != 0;
}
