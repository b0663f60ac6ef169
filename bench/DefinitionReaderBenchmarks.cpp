// The window-definition reader on definitions far larger than the drill's, in three shapes: many
// labels side by side, group boxes of labels among loose labels, and group boxes nested in chains
// as deep as a definition may go. Reading and destroying are timed apart, as either can grow
// faster than the number of components; the counter "per_component" (seconds) stays flat when
// the cost is linear.

#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <utility>

namespace {

class TBenchForm : public TForm {
public:
    TBenchForm() : TForm(nullptr) {}
};

const std::string FormStart = "<TBenchForm Name=\"F\" ClientWidth=\"640\" ClientHeight=\"480\">\n";
const std::string FormEnd = "</TBenchForm>\n";

std::string Label(int number, const std::string& caption) {
    return "<TLabel Name=\"C" + std::to_string(number) + "\" Left=\"" +
           std::to_string(number % 600) + "\" Top=\"" + std::to_string(number % 460) +
           "\" Caption=\"" + caption + "\"/>\n";
}

std::string GroupStart(int number) {
    return "<TGroupBox Name=\"C" + std::to_string(number) +
           "\" Left=\"1\" Top=\"1\" Width=\"600\" Height=\"400\">\n";
}

std::string Labels(int count) {
    std::string text = FormStart;
    for (int made = 0; made < count; ++made) {
        text += Label(made, std::to_string(made));
    }
    return text + FormEnd;
}

// Group boxes of 9 labels, each followed by 10 loose labels, so that every box and its labels
// leave the form's list of components from the middle.
std::string GroupedLabels(int count) {
    std::string text = FormStart;
    for (int made = 0; made + 20 <= count;) {
        text += GroupStart(made++);
        for (int i = 0; i < 9; ++i) {
            text += Label(made++, "in");
        }
        text += "</TGroupBox>\n";
        for (int i = 0; i < 10; ++i) {
            text += Label(made++, "out");
        }
    }
    return text + FormEnd;
}

// Chains of group boxes, each box inside the one before, MaxNestingDepth deep.
std::string NestedGroups(int count) {
    std::string text = FormStart;
    for (int made = 0; made < count;) {
        int depth = std::min(MaxNestingDepth, count - made);
        for (int level = 0; level < depth; ++level) {
            text += GroupStart(made++);
        }
        for (int level = 0; level < depth; ++level) {
            text += "</TGroupBox>\n";
        }
    }
    return text + FormEnd;
}

// Times reading the form the text defines, or destroying it; the other step goes untimed.
void Measure(benchmark::State& state, std::string (*make)(int), bool destroy) {
    const auto count = static_cast<int>(state.range(0));
    const std::string text = make(count);
    const TFormBindings bindings;
    for (auto _ : state) {
        if (destroy) {
            state.PauseTiming();
        }
        auto form = std::make_unique<TBenchForm>();
        ReadFormDefinition(*form, "TBenchForm", text, bindings);
        if (destroy) {
            state.ResumeTiming();
        } else {
            state.PauseTiming();
        }
        form.reset();
        if (!destroy) {
            state.ResumeTiming();
        }
    }
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool Registered = [] {
    const std::pair<const char*, std::string (*)(int)> shapes[] = {
        {"Labels", Labels}, {"GroupedLabels", GroupedLabels}, {"NestedGroups", NestedGroups}};
    for (const auto& [name, make] : shapes) {
        for (bool destroy : {false, true}) {
            std::string title = std::string(destroy ? "BM_Destroy" : "BM_Read") + name;
            benchmark::RegisterBenchmark(title.c_str(), Measure, make, destroy)
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(40000)
                ->Arg(100000)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
