#include "exercise/ExerciseTask.h"

#include "general/Conversion.h"

#include <stdexcept>
#include <utility>

TExerciseTask ExerciseTask(std::make_unique<TClockSeededRandom>());

TExerciseTask::TExerciseTask(std::unique_ptr<TRandomSource> random) : Random(std::move(random)) {}

void TExerciseTask::NewTask() {
    for (int i = 1; i <= PoolSize; ++i) {
        NumberPool[i - 1] = IntToStr(i);
    }
    Random->Randomize();
    // Every step swaps with a position drawn from the whole pool, not from i..PoolSize: the
    // drill's tasks are meant to come out of exactly this shuffle, lean included.
    for (int i = 1; i <= PoolSize; ++i) {
        int r = 1 + static_cast<int>(Random->Draw(PoolSize));
        std::swap(NumberPool[i - 1], NumberPool[r - 1]);
    }
}

const std::string& TExerciseTask::TaskNumber(int k) const {
    if (k < 1 || k > CellCount) {
        throw std::out_of_range("TaskNumber: cell index " + std::to_string(k) + " is outside 1.." +
                                std::to_string(CellCount));
    }
    return NumberPool[k - 1];
}

Verdict JudgeNumber(std::string_view text) {
    std::int32_t n = StrToInt(text);
    // C++ division truncates, so the remainder takes the sign of n: 0, 1 or -1.
    return n % 2 == 0 ? vdCorrect : vdWrong;
}

void NewTask() {
    ExerciseTask.NewTask();
}

const std::string& TaskNumber(int k) {
    return ExerciseTask.TaskNumber(k);
}
