#pragma once

// The readers of outside bytes, each wrapped for fuzzing. A target returns true when the reader
// took the input and false when it refused it with its own error; anything else it lets out (a
// foreign exception, a broken promise of the reader, a crash) is a fault the fuzzer reports.
//
// Each target's source also holds libFuzzer's entry LLVMFuzzerTestOneInput when compiled with
// DRILL_LIBFUZZER; without it the same source goes into the replay test, which runs the targets
// on seeds and their mutations in every build.

#include <cstddef>
#include <span>
#include <string_view>

// TGIFImage::LoadFromBytes; a refused picture must leave the image it was loaded over as it was.
bool FuzzGIFImage(std::span<const std::byte> bytes);

// ReadFormDefinition of a form class "TFuzzForm" that binds a few fields and handlers.
bool FuzzFormDefinition(std::string_view text);

// StrToInt, IntToStr and JudgeNumber on a text: StrToInt must read exactly the signed 32-bit
// decimal whole numbers, IntToStr write the value back as a text that reads the same, and
// JudgeNumber give the parity's verdict on what StrToInt reads and refuse what it refuses.
bool FuzzConversion(std::string_view text);

// ParseXSettings on a settings manager's property, and the desktop settings composed from what
// it takes: a refusal must say why, and what is taken must fit in the bytes it came from.
bool FuzzXSettings(std::span<const std::byte> bytes);

// X resources as the display reads them: the database from the text, its look-ups, and the
// desktop settings from it; the text's start as one value, read alike with blanks around it and
// in capitals; and the text as a launcher's startup id, sent and read back whole or refused in
// one short line. True when the text gives the display any setting or problem.
bool FuzzResources(std::string_view text);
