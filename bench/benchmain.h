#pragma once

// The main() of a benchmark program that builds windows. A header: every
// .cpp file in this folder becomes a program of its own.

#include <QApplication>

#include <benchmark/benchmark.h>

// Runs the program's benchmarks inside a QApplication, on the offscreen
// platform unless the caller chose one: the windows need no real display.
inline int runBenchmarksWithApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#define PELKORA_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
