// Measures the program's work next to what Qt itself costs for the same thing, in the same run, and
// prints medians and their ratios. Each pair is run alternately, so drift of the machine hits both sides.
//
//   KalvorinBench                 all figures
//   KalvorinBench --probe NAME    one start-up, ended at the first painted frame (NAME: kalvorin, bare)

#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "dialogs/EditTactic.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
#include "platform/Application.h"
#include "platform/Image.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 1040;

// Quits the application once the watched widget has painted.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

int ProbeKalvorin(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    const bool trace = qEnvironmentVariableIsSet("KALVORIN_BENCH_TRACE");
    const auto mark = [&](const char* what) {
        if (trace)
            std::fprintf(stderr, "%-12s %6.1f ms\n", what, clock.nsecsElapsed() / 1e6);
    };
    TApplication application(argc, argv);
    mark("application");
    TForm1 mainWindow;
    mark("main window");
    TForm2 addTactic;
    TForm3 saveTactic;
    TForm4 exportToPicture;
    TForm5 editTactic;
    mark("dialogs");
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] { mark("painted"); });
    mainWindow.Form2 = &addTactic;
    mainWindow.Form3 = &saveTactic;
    mainWindow.Form4 = &exportToPicture;
    mainWindow.Form5 = &editTactic;
    FirstPaint watcher;
    mainWindow.Image1->installEventFilter(&watcher);
    mainWindow.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    mainWindow.show();
    return application.exec();
}

int ProbeBare(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Fichier"));
    auto* label = new QLabel(QStringLiteral("Kalvorin"), &window);
    window.setCentralWidget(label);
    FirstPaint watcher;
    label->installEventFilter(&watcher);
    window.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    window.show();
    return application.exec();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TProcessRun {
    double milliseconds;
    long peakKiB;
};

TProcessRun RunProbe(const char* self, const char* name) {
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--probe", name, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe %s failed (status %d)\n", name, status);
        std::exit(1);
    }
    return {ms, usage.ru_maxrss};
}

void PrintRow(const char* figure, double ours, double floor, const char* unit = "ms") {
    std::printf("| %-46s | %9.3f %s | %9.3f %s | %6.2f |\n", figure, ours, unit, floor, unit, ours / floor);
}

void PrintHeader(const char* title) {
    std::printf("\n%s\n\n| %-46s | %12s | %12s | %6s |\n|%s|%s|%s|%s|\n", title, "figure", "Kalvorin",
                "floor", "ratio", std::string(48, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(8, '-').c_str());
}

void StartUp(const char* self) {
    constexpr int kRuns = 15;
    std::vector<double> ours, bare, oursMem, bareMem;
    RunProbe(self, "kalvorin"); // warm the file cache
    RunProbe(self, "bare");
    for (int i = 0; i < kRuns; ++i) {
        const TProcessRun a = RunProbe(self, "kalvorin");
        const TProcessRun b = RunProbe(self, "bare");
        ours.push_back(a.milliseconds);
        bare.push_back(b.milliseconds);
        oursMem.push_back(a.peakKiB / 1024.0);
        bareMem.push_back(b.peakKiB / 1024.0);
    }
    PrintHeader(qPrintable(QStringLiteral("Start-up to the first painted frame, %1 runs, platform %2")
                               .arg(kRuns)
                               .arg(qEnvironmentVariable("QT_QPA_PLATFORM", "default"))));
    PrintRow("start-up wall time / bare window", Median(ours), Median(bare));
    PrintRow("peak memory (RSS) / bare window's", Median(oursMem), Median(bareMem), "MiB");
    std::printf("peak memory difference: %.1f MiB\n", Median(oursMem) - Median(bareMem));
}

// Runs a and b alternately and returns the medians in milliseconds.
std::pair<double, double> Alternate(int runs, const std::function<void()>& a,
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
    return {Median(ta), Median(tb)};
}

std::unique_ptr<TTactic> FullTactic(const QString& name) {
    auto tactic = std::make_unique<TTactic>(name);
    for (int i = 0; i < 11; ++i) {
        TPlayer& p = tactic->TabPlayer()[i];
        p.SetNumero(i + 1);
        p.SetTitulaire(QStringLiteral("Titulaire numéro %1").arg(i + 1));
        p.SetRemp1(QStringLiteral("Remplaçant A%1").arg(i + 1));
        p.SetRemp2(QStringLiteral("Remplaçant B%1").arg(i + 1));
    }
    tactic->SetCommentaire({QStringLiteral("Pressing haut"), QStringLiteral("Bloc compact")});
    return tactic;
}

// Sizes the window so that the picture area is exactly width x height.
void SizePictureArea(TForm1& form, int width, int height) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        QApplication::processEvents();
        const int dw = width - form.Image1->width();
        const int dh = height - form.Image1->height();
        if (dw == 0 && dh == 0)
            return;
        form.resize(form.width() + dw, form.height() + dh);
    }
}

void BoardRefresh(TForm1& form) {
    // The markers lie on a transparent layer over the pitch: repainting it repaints the pitch beneath.
    QWidget* markers = form.findChild<QWidget*>(QStringLiteral("Markers"));
    PrintHeader("Board refresh + repaint of the pitch area, 11 players with names and substitutes");
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 990}, std::pair{1920, 1080}}) {
        SizePictureArea(form, w, h);
        // A window of its own, shown like the main window, so that both repaints reach the screen.
        TImage pitchOnly;
        pitchOnly.SetPicture(QImage(QStringLiteral(":/pitch.png")));
        pitchOnly.setGeometry(0, 0, w, h);
        pitchOnly.show();
        QApplication::processEvents();
        const auto [ours, floor] = Alternate(
            60,
            [&] {
                form.Image1Resize();
                markers->repaint();
            },
            [&] { pitchOnly.repaint(); });
        PrintRow(qPrintable(QStringLiteral("refresh + repaint / pitch-only paint, %1x%2").arg(w).arg(h)),
                 ours, floor);
    }
}

void Files(TForm1& form, const QString& storage) {
    PrintHeader("Tactic files (11 players)");
    SizePictureArea(form, 1280, 990);
    // Two tactics opened in turn, so that every display changes the board.
    auto first = FullTactic(QStringLiteral("Banc"));
    first->Save();
    auto second = FullTactic(QStringLiteral("Autre"));
    second->Edit({3, 2, 3, 1, 1});
    second->SetColor({"112233", "445566", "778899"});
    for (int i = 0; i < 11; ++i)
        second->TabPlayer()[i].SetTitulaire(QStringLiteral("Autre joueur %1").arg(i));
    second->Save();
    const QString paths[2] = {storage + QStringLiteral("/Banc.tac"), storage + QStringLiteral("/Autre.tac")};
    const QString& path = paths[0];
    QFile source(path);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    source.close();

    int turn = 0;
    const auto [open, read] = Alternate(
        200,
        [&] {
            const QString& next = paths[turn++ % 2];
            auto tactic = std::make_unique<TTactic>(QStringLiteral("Banc"));
            tactic->Import(next);
            form.ShowTactic(std::move(tactic));
        },
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            volatile qsizetype size = file.readAll().size();
            (void)size;
        });
    PrintRow("open + display / plain read", open, read);
    const auto [importOnly, read2] = Alternate(
        200,
        [&] {
            TTactic tactic(QStringLiteral("Banc"));
            tactic.Import(path);
        },
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            volatile qsizetype size = file.readAll().size();
            (void)size;
        });
    PrintRow("  of which the read alone / plain read", importOnly, read2);
    const QString plainPath = storage + QStringLiteral("/plain.bin");
    const auto [save, write] = Alternate(
        200, [&] { form.ActiveTactic->Save(); },
        [&] {
            QFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        });
    PrintRow("save / plain write", save, write);
}

void Export(TForm1& form, TForm4& dialog, const QString& folder) {
    PrintHeader("Picture export, board area at 1280x990");
    SizePictureArea(form, 1280, 990);
    QImage rendered(form.Layout1->size() * form.Layout1->devicePixelRatioF(), QImage::Format_RGB32);
    rendered.setDevicePixelRatio(form.Layout1->devicePixelRatioF());
    form.Layout1->render(&rendered);
    std::printf("picture: %dx%d\n", rendered.width(), rendered.height());
    for (const char* format : {"jpg", "png"}) {
        const auto [ours, floor] = Alternate(
            15,
            [&] {
                dialog.EditNomDossier->setText(folder);
                dialog.EditNomFichier->setText(QStringLiteral("board.%1").arg(format));
                dialog.ButtonExporterClick();
            },
            [&] {
                QImageWriter writer(folder + QStringLiteral("/plain.") + format);
                writer.write(rendered);
            });
        PrintRow(qPrintable(QStringLiteral("export %1 / writer alone").arg(format)), ours, floor);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--probe")
        return std::string(argv[2]) == "kalvorin" ? ProbeKalvorin(argc, argv) : ProbeBare(argc, argv);

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString storage = home.path() + QStringLiteral("/Kalvorin");

    StartUp(argv[0]);

    TApplication application(argc, argv);
    TForm1 form;
    TForm4 exportDialog;
    form.Form4 = &exportDialog;
    form.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    form.show();
    QApplication::processEvents();
    form.ShowTactic(FullTactic(QStringLiteral("Banc")));

    BoardRefresh(form);
    Files(form, storage);
    Export(form, exportDialog, home.path());
    std::printf("\n");
    return 0;
}
