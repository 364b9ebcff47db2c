// The money display: the main screen formats several amounts every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "economy/BigInteger.h"
#include "economy/Global.h"

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::Global;

static void BM_serializeNumber(benchmark::State& state) {
    std::string digits;
    // The digits run from 1 to 9 and start again, so there is no leading zero and the amount has
    // exactly the asked length: 10 gives 1234567891.
    for (int i = 0; i < state.range(0); ++i) digits += static_cast<char>('1' + i % 9);
    // Parsed once before the loop, so only the formatting is timed.
    const BigInteger amount = BigInteger::Parse(digits);
    for (auto _ : state) benchmark::DoNotOptimize(Global::serializeNumber(amount));
    state.SetLabel(std::to_string(state.range(0)) + " digits");
}
BENCHMARK(BM_serializeNumber)->Arg(1)->Arg(4)->Arg(10)->Arg(20)->Arg(30)->Arg(40)->Arg(60)->Arg(90);
