#include "bench/Measures.h"
#include <QAbstractEventDispatcher>
#include <QApplication>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<Figure> gFigures;
bool gChildPart = false;

void reportFigure(const std::string& table, const std::string& figure, double value, double goal,
                  const std::string& detail, bool withinSlack) {
    if (gChildPart)
        std::printf("FIGURE\t%s\t%s\t%.17g\t%.17g\t%s\t%d\n", table.c_str(), figure.c_str(), value, goal,
                    detail.c_str(), int(withinSlack));
    else
        gFigures.push_back({table, figure, value, goal, detail, withinSlack});
}

void reportTimed(const std::string& table, const std::string& figure, double ours, double floor, double goal,
                 const std::string& detail) {
    constexpr double kUnnoticedMs = 0.5;
    reportFigure(table, figure, ours / floor, goal, detail, ours - floor <= kUnnoticedMs);
}

std::string platformName() {
    return qEnvironmentVariable("QT_QPA_PLATFORM", "default").toStdString();
}

// Reads one "Vm..." line of /proc/self/status, in KiB.
long processStatusKiB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return value;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

double milliseconds(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

} // namespace

// Runs one probe. posix_spawn starts it without a copy of this process's memory, so the child's peak
// (its VmHWM, from wait4) is its own.
ProcessRun runProbe(const char* self, const char* name) {
    QElapsedTimer clock;
    clock.start();
    char* const arguments[] = {const_cast<char*>(self), const_cast<char*>("--probe"), const_cast<char*>(name),
                               nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0) {
        std::fprintf(stderr, "cannot start probe %s\n", name);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe %s failed (status %d)\n", name, status);
        std::exit(1);
    }
    return {ms, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), usage.ru_maxrss};
}

// Runs a and b alternately and returns the medians in milliseconds.
std::pair<double, double> alternate(int runs, const std::function<void()>& a,
                                    const std::function<void()>& b) {
    std::vector<double> ta, tb;
    a();
    b();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        a();
        ta.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        b();
        tb.push_back(clock.nsecsElapsed() / 1e6);
    }
    return {median(ta), median(tb)};
}

// Under X, waits until the server has handled every request sent so far (a round trip), so that a repaint
// is timed until its pixels are on the screen and does not leave its copy to the server for the next
// measure to wait for. libxcb is the one the platform plugin loaded; elsewhere this does nothing.
void waitForTheServer() {
    struct Cookie {
        unsigned int sequence;
    };
    using Request = Cookie (*)(void*);
    using Reply = void* (*)(void*, Cookie, void**);
    static void* connection = nullptr;
    static Request request = nullptr;
    static Reply reply = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
                connection = x11->connection();
                request = reinterpret_cast<Request>(dlsym(library, "xcb_get_input_focus"));
                reply = reinterpret_cast<Reply>(dlsym(library, "xcb_get_input_focus_reply"));
            }
        }
    }
    if (connection && request && reply)
        std::free(reply(connection, request(connection), nullptr));
}

// Runs this program with one part under another platform or scale factor and collects its figures.
void runPart(const char* self, const char* part, const char* environment) {
    const std::string command = std::string(environment) + " '" + self + "' --part " + part;
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
        std::fprintf(stderr, "cannot run part %s\n", part);
        std::exit(1);
    }
    char line[1024];
    while (std::fgets(line, sizeof line, child)) {
        std::vector<std::string> fields;
        std::string field;
        for (const char* c = line; *c && *c != '\n'; ++c) {
            if (*c == '\t') {
                fields.push_back(field);
                field.clear();
            } else {
                field += *c;
            }
        }
        fields.push_back(field);
        if (fields.size() == 7 && fields[0] == "FIGURE")
            gFigures.push_back({fields[1], fields[2], std::stod(fields[3]), std::stod(fields[4]), fields[5],
                                fields[6] == "1"});
    }
    if (pclose(child) != 0) {
        std::fprintf(stderr, "part %s failed\n", part);
        std::exit(1);
    }
}

void printTable(const char* table, const char* title) {
    std::printf("\n%s\n\n| %-58s | %7s | %7s | %-4s | %-46s |\n|%s|%s|%s|%s|%s|\n", title, "figure", "value",
                "goal", "", "measures", std::string(60, '-').c_str(), std::string(9, '-').c_str(),
                std::string(9, '-').c_str(), std::string(6, '-').c_str(), std::string(48, '-').c_str());
    for (const Figure& f : gFigures) {
        if (f.table != table)
            continue;
        const bool hasGoal = f.goal > 0;
        std::printf("| %-58s | %7.2f | %7s | %-4s | %-46s |\n", f.figure.c_str(), f.value,
                    hasGoal ? formatted("<= %.2f", f.goal).c_str() : "",
                    hasGoal ? (f.value <= f.goal ? "OK"
                               : f.withinSlack   ? "OK*"
                                                 : "over")
                            : "",
                    f.detail.c_str());
    }
    if (std::string(table) == "goals")
        std::printf("\nOK*: over its ratio, but within half a millisecond of its floor.\n");
}

// A change is painted once the program is back in its events: the rounds of them until one finds nothing
// left to do (a round that painted may have asked for another), then the server's copy to the screen.
void untilOnScreen() {
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    constexpr int kMostRounds = 8;
    for (int round = 0; round < kMostRounds && events->processEvents(QEventLoop::AllEvents); ++round) {
    }
    waitForTheServer();
}
