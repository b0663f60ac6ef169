#include "exercise/ExerciseTask.h"
#include "fuzz/FuzzTargets.h"
#include "general/Conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fault(const std::string& what, std::string_view text) {
    std::fprintf(stderr, "conversion target: %s, for the text '%.*s'\n", what.c_str(),
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

// What the text says by the rule that StrToInt promises, worked out digit by digit rather than
// by the library the reader uses: an optional sign, one or more ASCII digits, nothing else, and
// a value that fits in 32 bits signed; nothing otherwise.
std::optional<std::int64_t> Written(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > 2147483647LL) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool FuzzConversion(std::string_view text) {
    const std::optional<std::int64_t> written = Written(text);
    const std::string refusal = "'" + std::string(text) + "' is not a valid integer value";
    std::int32_t value = 0;
    try {
        value = StrToInt(text);
    } catch (const EConvertError& error) {
        if (written) {
            Fault("StrToInt refused a whole number", text);
        }
        // The message is read as C text, up to a zero byte the refused text may hold.
        if (std::strcmp(error.what(), refusal.c_str()) != 0) {
            Fault(std::string("StrToInt refused with the message \"") + error.what() + "\"", text);
        }
        try {
            JudgeNumber(text);
        } catch (const EConvertError&) {
            return false;
        }
        Fault("JudgeNumber gave a verdict on a text StrToInt refuses", text);
    }
    if (!written || value != *written) {
        Fault("StrToInt read " + IntToStr(value) + " from a text that does not write it", text);
    }
    if (StrToInt(IntToStr(value)) != value) {
        Fault("IntToStr wrote " + IntToStr(value) + " as a text that does not read back", text);
    }
    if (JudgeNumber(text) != (value % 2 == 0 ? vdCorrect : vdWrong)) {
        Fault("JudgeNumber's verdict is not the parity of " + IntToStr(value), text);
    }
    return true;
}

#ifdef DRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzConversion(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif
