// Speed of a typed array value becoming an entry: the text of an array of N elements handed to the controller's
// value reading. Twice the elements should take twice the time.
#include "app/MainWindowView.h"
#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/Forms.h"
#include "platform/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace vorn;

namespace {

// "{0, 1.5, "s2", 3, ...}": integers, floats and strings in turn, as a user might paste them.
const std::string& arrayText(int elements)
{
    static std::map<int, std::string> made;
    std::string& text = made[elements];
    if (!text.empty())
        return text;
    text = "{";
    for (int i = 0; i < elements; ++i) {
        if (i)
            text += ", ";
        switch (i % 3) {
        case 0: text += std::to_string(i); break;
        case 1: text += std::to_string(i) + ".5"; break;
        default: text += "\"s" + std::to_string(i) + "\""; break;
        }
    }
    text += "}";
    return text;
}

void BM_ArrayValueToEntry(benchmark::State& state)
{
    ScriptedDialogs dialogs;
    auto form = makeMainWindow();
    const std::string& text = arrayText(static_cast<int>(state.range(0)));
    // Once untimed, so the first iteration does not pay for touching fresh memory.
    {
        unClass warm(nullptr);
        form->Builder->InterpretValue("big", text, &warm);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto cls = std::make_unique<unClass>(nullptr);
        state.ResumeTiming();
        if (form->Builder->InterpretValue("big", text, cls.get()) != 1)
            state.SkipWithError("the value did not read");
        state.PauseTiming();
        const auto* arr = static_cast<const unArray*>(cls->First());
        if (!arr || arr->GetCount() != static_cast<std::uint32_t>(state.range(0)))
            state.SkipWithError("the array does not hold every element");
        cls.reset();
        state.ResumeTiming();
    }
    form.reset();
    state.counters["elements"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_ArrayValueToEntry)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
