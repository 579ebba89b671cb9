#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace bench {

// What the library's own reporter prints by default: colour on a terminal only, so that a pipe
// reads plain lines.
inline benchmark::ConsoleReporter::OutputOptions console_options() {
    return isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color
                                  : benchmark::ConsoleReporter::OO_None;
}

// Runs the benchmarks with the rounds of all cases shuffled, so that a load change on the
// machine falls on every case alike; flags given on the command line come later and win.
inline void run_shuffled(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace bench
