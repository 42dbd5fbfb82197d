#pragma once

// What every benchmark part shares: the figures and their tables, medians of alternated runs, child
// processes and their costs, the process's memory, and the X server's round trip.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One measured figure. A goal of 0 means none: the figure is shown for how it grows.
struct Figure {
    std::string table; // "goals", "growth" or "info"
    std::string figure;
    double value;
    double goal;
    std::string detail; // the absolute measures behind the ratio
    // Timed work that ends within half a millisecond of its floor is within goal whatever its ratio: no
    // coach notices 0.5 ms, and a ratio over a floor of a few microseconds measures noise.
    bool withinSlack = false;
};

extern std::vector<Figure> gFigures;
extern bool gChildPart; // a child prints its figures for the parent instead of keeping them

void reportFigure(const std::string& table, const std::string& figure, double value, double goal,
                  const std::string& detail, bool withinSlack = false);
// A ratio of two medians in milliseconds, ours over the floor, with the half-millisecond rule.
void reportTimed(const std::string& table, const std::string& figure, double ours, double floor, double goal,
                 const std::string& detail);

std::string formatted(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The Qt platform the process runs on.
std::string platformName();

// Reads one "Vm..." line of /proc/self/status, in KiB.
long processStatusKiB(const char* field);

double median(std::vector<double> values);

// Runs a and b alternately and returns the medians in milliseconds.
std::pair<double, double> alternate(int runs, const std::function<void()>& a, const std::function<void()>& b);

struct ProcessRun {
    double milliseconds;
    double cpuMilliseconds; // user + system
    long peakKiB;
};

// Runs this program as "--probe name" and returns its wall time, CPU time and peak memory.
ProcessRun runProbe(const char* self, const char* name);

// Runs this program with one part under another platform or scale factor and collects its figures.
void runPart(const char* self, const char* part, const char* environment);

// Under X, waits for the server's round trip; elsewhere does nothing.
void waitForTheServer();

// Lets the program paint what a change asked for, and waits until it is on the screen.
void untilOnScreen();

// Prints the figures of one table with their goals.
void printTable(const char* table, const char* title);
