/*
 * Checks how a task of numbers is drawn, read and judged. Most tests build their own TExerciseTask
 * around a random source, either scripted step by step or seeded by a fake clock, then call
 * NewTask() and read the cells through TaskNumber(). A probe reads the whole shuffled pool, so the
 * tests can compare the complete permutation as well as the visible cells. The last test goes
 * through the free functions instead, whose state outlives a single call.
 */
#include "exercise/ExerciseTask.h"

#include "general/Conversion.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <vector>

namespace {

// A random source whose draws a test decides: draw(step, bound) for step = 1, 2, ...
class TScriptedRandom final : public TRandomSource {
public:
    using TScript = std::function<std::uint32_t(int step)>;
    explicit TScriptedRandom(TScript script, int* randomizeCount = nullptr)
        : Script(std::move(script)), RandomizeCount(randomizeCount) {}
    // Starting again at step 1 makes the script repeat for each task that reseeds first.
    void Randomize() override {
        Step = 0;
        if (RandomizeCount) {
            ++*RandomizeCount;
        }
    }
    std::uint32_t Draw(std::uint32_t bound) override {
        // Each draw must range over the whole pool, not just over the entries still to be
        // shuffled.
        EXPECT_EQ(bound, static_cast<std::uint32_t>(PoolSize));
        return Script(++Step);
    }
    int Step = 0;

private:
    TScript Script;
    // Not owned and may be null; a counter passed in must outlive the source.
    int* RandomizeCount;
};

std::vector<std::string> TaskOf(const TExerciseTask& task) {
    std::vector<std::string> numbers;
    for (int k = 1; k <= CellCount; ++k) {
        numbers.push_back(task.TaskNumber(k));
    }
    return numbers;
}

std::vector<std::string> Texts(std::initializer_list<int> values) {
    std::vector<std::string> texts;
    for (int v : values) {
        texts.push_back(std::to_string(v));
    }
    return texts;
}

} // namespace

// Stands outside the unnamed namespace, because a struct of the same name in there would be a
// different type.
struct TExerciseTaskProbe {
    static std::vector<std::string> Pool(const TExerciseTask& task) {
        return {task.NumberPool.begin(), task.NumberPool.end()};
    }
};

namespace {
std::vector<std::string> Range(int first, int last) {
    std::vector<std::string> texts;
    for (int v = first; v <= last; ++v) {
        texts.push_back(std::to_string(v));
    }
    return texts;
}
} // namespace

// The tables fit a walk that swaps entry i with the drawn one. With three entries and every draw
// 0, 1 2 3 becomes 2 1 3 and then 3 1 2: the last number comes first and the rest keep their
// order.
TEST(NewTask, FixedDrawsGiveTheKnownTables) {
    struct Case {
        const char* name;
        TScriptedRandom::TScript script;
        std::vector<std::string> table;
        std::vector<std::string> firstCells;
    };
    std::vector<std::string> lastFirst = Range(1, 899);
    lastFirst.insert(lastFirst.begin(), "900");
    Case cases[] = {
        {"every draw 0", [](int) { return 0U; }, lastFirst,
         Texts({900, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
        {"every draw 899", [](int) { return 899U; }, lastFirst,
         Texts({900, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
        {"draw i - 1 at step i", [](int step) { return static_cast<std::uint32_t>(step - 1); },
         Range(1, 900), Texts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
    };
    for (auto& c : cases) {
        auto source = std::make_unique<TScriptedRandom>(c.script);
        // Taken before the move, which empties source; it stays usable only while task keeps the
        // source alive.
        TScriptedRandom* random = source.get();
        TExerciseTask task(std::move(source));
        task.NewTask();
        EXPECT_EQ(TExerciseTaskProbe::Pool(task), c.table) << c.name;
        EXPECT_EQ(TaskOf(task), c.firstCells) << c.name;
        EXPECT_EQ(random->Step, PoolSize) << c.name << ": one draw per entry";
    }
}

TEST(NewTask, GivesFifteenDistinctPlainNumbersFromAPermutation) {
    TExerciseTask task(std::make_unique<TClockSeededRandom>());
    for (int round = 0; round < 50; ++round) {
        task.NewTask();
        std::vector<int> pool;
        for (const std::string& text : TExerciseTaskProbe::Pool(task)) {
            pool.push_back(StrToInt(text));
        }
        // Once sorted, a permutation is exactly 1 to PoolSize, so a lost or repeated number shows
        // up here.
        std::sort(pool.begin(), pool.end());
        std::vector<int> expected(PoolSize);
        std::iota(expected.begin(), expected.end(), 1);
        ASSERT_EQ(pool, expected);

        std::set<int> seen;
        for (const std::string& text : TaskOf(task)) {
            // Must come before front(), which is undefined on an empty string.
            ASSERT_FALSE(text.empty());
            EXPECT_NE(text.front(), '0') << text;
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) << text;
            int n = StrToInt(text);
            EXPECT_GE(n, 1);
            EXPECT_LE(n, PoolSize);
            seen.insert(n);
        }
        // The set drops repeats, so a smaller size means two cells share a number.
        EXPECT_EQ(seen.size(), static_cast<size_t>(CellCount));
    }
}

TEST(NewTask, SameSeedGivesTheSameTaskWhateverCameBefore) {
    std::uint32_t seed = 12345;
    // The lambda holds seed by reference, so assigning to seed changes what the next reseeding
    // reads.
    TExerciseTask task(std::make_unique<TClockSeededRandom>([&seed] { return seed; }));
    task.NewTask();
    auto first = TaskOf(task);
    seed = 777;
    task.NewTask();
    EXPECT_NE(TaskOf(task), first) << "a different seed should give a different task";
    seed = 12345;
    task.NewTask();
    EXPECT_EQ(TaskOf(task), first);
}

TEST(NewTask, ReseedsOnceForEveryTask) {
    int randomizeCount = 0;
    TExerciseTask task(std::make_unique<TScriptedRandom>([](int) { return 0U; }, &randomizeCount));
    task.NewTask();
    task.NewTask();
    EXPECT_EQ(randomizeCount, 2);
}

TEST(TaskNumber, IsEmptyBeforeTheFirstTask) {
    TExerciseTask task(std::make_unique<TClockSeededRandom>());
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_EQ(task.TaskNumber(k), "") << k;
    }
}

TEST(TaskNumber, RefusesAnIndexOutsideTheCells) {
    TExerciseTask task(std::make_unique<TClockSeededRandom>());
    task.NewTask();
    // 0 and 16 lie just outside the cells 1 to 15; 900 is a valid pool size but still no cell.
    for (int k : {0, -1, 16, 900}) {
        try {
            (void)task.TaskNumber(k);
            ADD_FAILURE() << "accepted " << k;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(k)), std::string::npos) << e.what();
        }
    }
}

// Negative odd numbers matter because -3 % 2 is -1 in C++, so a test for a remainder of 1 would
// miss them.
TEST(JudgeNumber, GivesTheVerdictByParity) {
    struct Case {
        const char* text;
        Verdict verdict;
    } cases[] = {
        {"2", vdCorrect},       {"900", vdCorrect}, {"0", vdCorrect}, {"-4", vdCorrect},
        {"1", vdWrong},         {"899", vdWrong},   {"-3", vdWrong},  {"-2147483648", vdCorrect},
        {"2147483647", vdWrong}};
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeNumber(c.text), c.verdict) << c.text;
    }
}

TEST(JudgeNumber, RefusesTextsThatAreNotWholeNumbers) {
    // The last text is all digits but one above the largest 32-bit integer.
    for (const char* text : {"", "abc", "12a", "2147483648"}) {
        try {
            JudgeNumber(text);
            ADD_FAILURE() << "judged '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(ProgramExerciseState, StartsEmptyAndSetsTasks) {
    // Holds only while nothing else in the process has called the free NewTask(); the tests above
    // use their own objects.
    EXPECT_EQ(TaskNumber(1), "");
    NewTask();
    EXPECT_FALSE(TaskNumber(1).empty());
    EXPECT_FALSE(TaskNumber(CellCount).empty());
}
