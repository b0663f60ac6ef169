#pragma once

// The drill's rules, free of any windowing code: the pool of the 900 candidate numbers, the
// setting of a new task, the fifteen numbers on show and the judging of a chosen number.
//
// Error policy: TaskNumber refuses an index outside 1..CellCount with std::out_of_range naming
// the index; JudgeNumber refuses a text that is not a whole number with EConvertError. Neither
// changes any state when it refuses.

#include "exercise/RandomSource.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int PoolSize = 900;
inline constexpr int CellCount = 15;

enum Verdict { vdCorrect, vdWrong };

// The exercise state. The program has exactly one (ExerciseTask below); tests make their own
// with a random source they control.
class TExerciseTask {
public:
    explicit TExerciseTask(std::unique_ptr<TRandomSource> random);

    // Refills the pool with "1" .. "900", reseeds the random source from the clock and shuffles.
    void NewTask();
    // The number text of cell k, k from 1 to CellCount; the empty text before the first task.
    const std::string& TaskNumber(int k) const;

private:
    // Tests read the whole pool through this; the program sees only the fifteen cells.
    friend struct TExerciseTaskProbe;

    // Entry i of the pool is NumberPool[i - 1].
    std::array<std::string, PoolSize> NumberPool;
    std::unique_ptr<TRandomSource> Random;
};

// Whether the number that a text gives is divisible by 2. The text must be a signed 32-bit
// decimal integer; anything else raises EConvertError and gives no verdict.
Verdict JudgeNumber(std::string_view text);

// The program's exercise state, released when the program ends.
extern TExerciseTask ExerciseTask;

// The operations on the program's exercise state.
void NewTask();
const std::string& TaskNumber(int k);
