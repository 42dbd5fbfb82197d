// Measures the program's work next to what Qt itself costs for the same thing, in the same run, and
// prints medians and their ratios in one table, each beside its goal, then a table of how the costs grow
// with the file, the window and the scale factor. Each pair is run alternately, so drift of the machine
// hits both sides.
//
//   KalvorinBench                 all figures (run under an X server; parts that need another platform
//                                 or scale factor run in child processes)
//   KalvorinBench --probe NAME    one start-up, ended at the first painted frame (NAME: kalvorin, bare)
//   KalvorinBench --part NAME     one part, its figures printed as lines for the parent to collect
//                                 (NAME: refresh, files, export, gif, typing, sheet, animation)

#include "bench/Animation.h"
#include "bench/DragStep.h"
#include "bench/Measures.h"
#include "bench/Scenes.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "dialogs/AnimationDialog.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/FormationDialog.h"
#include "dialogs/NewTacticDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "platform/RecoveryCopy.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "widgets/Pitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <tuple>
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

int probeKalvorin(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    const bool trace = qEnvironmentVariableIsSet("KALVORIN_BENCH_TRACE");
    const auto mark = [&](const char* what) {
        if (trace)
            std::fprintf(stderr, "%-12s %6.1f ms\n", what, clock.nsecsElapsed() / 1e6);
    };
    KalvorinApplication application(argc, argv);
    mark("application");
    BoardWindow mainWindow;
    mark("main window");
    NewTacticDialog addTactic;
    SaveAsDialog saveTactic;
    ExportDialog exportToPicture;
    FormationDialog editTactic;
    AnimationDialog exportAnimation;
    mark("dialogs");
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] { mark("painted"); });
    mainWindow.newTacticDialog = &addTactic;
    mainWindow.saveAsDialog = &saveTactic;
    mainWindow.exportDialog = &exportToPicture;
    mainWindow.formationDialog = &editTactic;
    mainWindow.animationDialog = &exportAnimation;
    FirstPaint watcher;
    mainWindow.boardView->viewport()->installEventFilter(&watcher);
    mainWindow.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    mainWindow.show();
    return application.exec();
}

int probeBare(int argc, char** argv) {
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

void startUp(const char* self) {
    constexpr int kRuns = 15;
    std::vector<double> ours, bare, oursCpu, bareCpu, oursMem, bareMem;
    runProbe(self, "kalvorin"); // warm the file cache
    runProbe(self, "bare");
    for (int i = 0; i < kRuns; ++i) {
        const ProcessRun a = runProbe(self, "kalvorin");
        const ProcessRun b = runProbe(self, "bare");
        ours.push_back(a.milliseconds);
        bare.push_back(b.milliseconds);
        oursCpu.push_back(a.cpuMilliseconds);
        bareCpu.push_back(b.cpuMilliseconds);
        oursMem.push_back(a.peakKiB / 1024.0);
        bareMem.push_back(b.peakKiB / 1024.0);
    }
    const std::string platform = platformName();
    reportFigure("goals", formatted("start-up wall / bare window (%s)", platform.c_str()),
                 median(ours) / median(bare), 1.15,
                 formatted("%.1f / %.1f ms, %d runs", median(ours), median(bare), kRuns));
    reportFigure("goals", formatted("start-up CPU user+sys / bare window (%s)", platform.c_str()),
                 median(oursCpu) / median(bareCpu), 1.30,
                 formatted("%.1f / %.1f ms", median(oursCpu), median(bareCpu)));
    reportFigure("goals", formatted("peak memory - bare window (%s), MiB", platform.c_str()),
                 median(oursMem) - median(bareMem), 6.0,
                 formatted("VmHWM %.1f / %.1f MiB", median(oursMem), median(bareMem)));
}

std::unique_ptr<Tactic> fullTactic(const QString& name) {
    auto tactic = std::make_unique<Tactic>(name);
    for (int i = 0; i < 11; ++i) {
        Player& p = tactic->players()[i];
        p.setNumber(i + 1);
        p.setName(QStringLiteral("Titulaire numéro %1").arg(i + 1));
        p.setSubstitute1(QStringLiteral("Remplaçant A%1").arg(i + 1));
        p.setSubstitute2(QStringLiteral("Remplaçant B%1").arg(i + 1));
    }
    tactic->setComment({QStringLiteral("Pressing haut"), QStringLiteral("Bloc compact")});
    return tactic;
}

void boardRefresh(BoardWindow& form) {
    // Repainting the board's view repaints the scene: the pitch and the markers.
    QWidget* markers = form.boardView->viewport();
    const std::string platform = platformName();
    for (const auto& [w, h] :
         {std::pair{800, 600}, std::pair{1280, 990}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        sizePictureArea(form, w, h);
        // A control inside a large window costs more to bring to the screen than the same control filling a
        // window of its size, and both sides must pay the same for it.
        PitchOnly pitch(form);
        PitchFloor& pitchOnly = pitch.pitchImage();
        const auto [ours, floor] = alternate(
            60,
            [&] {
                form.refreshBoard();
                markers->repaint();
                waitForTheServer();
            },
            [&] {
                pitchOnly.repaint();
                waitForTheServer();
            });
        const auto [refresh, repaint] = alternate(
            60, [&] { form.refreshBoard(); }, [&] { markers->repaint(); });
        reportFigure("info", formatted("  of which the refresh alone, %dx%d (%s)", w, h, platform.c_str()),
                     refresh / floor, 0, formatted("%.3f ms; repaint alone %.3f ms", refresh, repaint));
        const std::string figure =
            formatted("refresh + repaint / pitch-only paint, %dx%d (%s)", w, h, platform.c_str());
        const std::string detail = formatted("%.3f / %.3f ms", ours, floor);
        reportTimed("goals", figure, ours, floor, 1.3, detail);
        dragStep(form, pitchOnly, w, h);
        nameAndColourChanges(form, pitch, w, h);
    }
}

std::pair<double, double> readAgainstPlainRead(int runs, const std::function<void()>& ours,
                                               const QString& path) {
    return alternate(runs, ours, [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        volatile qsizetype size = file.readAll().size();
        (void)size;
    });
}

// Two tactics of about the given size in bytes, the comment making up the size, saved in the storage
// folder; their paths.
std::array<QString, 2> tacticsOfSize(const QString& storage, qint64 bytes, const QString& name) {
    std::array<QString, 2> paths;
    for (int k = 0; k < 2; ++k) {
        auto tactic = fullTactic(name + QString::number(k));
        if (k == 1) {
            tactic->placeInFormation({3, 2, 3, 1, 1});
            tactic->setColour({"112233", "445566", "778899"});
        }
        tactic->setComment({});
        tactic->save();
        const QString path = storage + u'/' + name + QString::number(k) + QStringLiteral(".tac");
        const qint64 players = QFileInfo(path).size();
        QStringList comment;
        const QString line =
            QStringLiteral("Pressing haut sur le porteur, bloc compact, sortie par l'axe %1 ").arg(k);
        for (qint64 size = players + 16; size + line.size() + 2 < bytes; size += line.size() + 2)
            comment << line;
        tactic->setComment(comment);
        tactic->save();
        paths[static_cast<size_t>(k)] = path;
    }
    return paths;
}

void filesOf(BoardWindow& form, const QString& storage) {
    sizePictureArea(form, 1280, 990);
    // Two tactics opened in turn, so that every display changes the board.
    auto first = fullTactic(QStringLiteral("Banc"));
    first->save();
    auto second = fullTactic(QStringLiteral("Autre"));
    second->placeInFormation({3, 2, 3, 1, 1});
    second->setColour({"112233", "445566", "778899"});
    for (int i = 0; i < 11; ++i)
        second->players()[i].setName(QStringLiteral("Autre joueur %1").arg(i));
    second->save();
    const QString paths[2] = {storage + QStringLiteral("/Banc.tac"), storage + QStringLiteral("/Autre.tac")};
    const QString& path = paths[0];

    const auto openAndDisplay = [&form](const QString* pair, int& turn) {
        const QString& next = pair[turn++ % 2];
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Banc"));
        tactic->load(next);
        form.showTactic(std::move(tactic));
    };
    int turn = 0;
    const auto [open, read] = readAgainstPlainRead(
        200, [&] { openAndDisplay(paths, turn); }, path);
    reportFigure(
        "info", "open + display / plain read", open / read, 0,
        formatted("%.3f / %.3f ms, %lld bytes", open, read, static_cast<long long>(QFileInfo(path).size())));
    const auto [importOnly, read2] = readAgainstPlainRead(
        200,
        [&] {
            Tactic tactic(QStringLiteral("Banc"));
            tactic.load(path);
        },
        path);
    reportFigure("info", "  of which the read alone / plain read", importOnly / read2, 0,
                 formatted("%.3f / %.3f ms", importOnly, read2));

    // The same until the board's pixels are on the screen, against a plain read and the pitch painted alone.
    {
        PitchOnly pitch(form);
        PaintCount paints(form.boardView->viewport());
        const auto sized = tacticsOfSize(storage, 1024, QStringLiteral("Court"));
        for (const auto& [pair, what, goal] :
             {std::tuple{paths, "", 1.5}, std::tuple{sized.data(), ", 1 KB comment", 2.0}}) {
            paints.countOf = 0;
            const auto [shown, floor] = alternate(
                100,
                [&] {
                    openAndDisplay(pair, turn);
                    untilOnScreen();
                },
                [&] {
                    QFile file(pair[0]);
                    file.open(QIODevice::ReadOnly);
                    volatile qsizetype size = file.readAll().size();
                    (void)size;
                    pitch.paint();
                });
            const bool painted = paints.countOf >= 100;
            const std::string figure =
                formatted("open + display until painted / plain read + pitch-only paint%s", what);
            const std::string detail =
                formatted("%.3f / %.3f ms, %lld bytes%s", shown, floor,
                          static_cast<long long>(QFileInfo(pair[0]).size()), painted ? "" : "; NOT PAINTED");
            if (painted)
                reportTimed("goals", figure, shown, floor, goal, detail);
            else
                reportFigure("goals", figure, 99, goal, detail);
        }
    }

    QFile source(path);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    source.close();
    const QString plainPath = storage + QStringLiteral("/plain.bin");
    const auto [save, write] = alternate(
        200, [&] { form.activeTactic->save(); },
        [&] {
            QFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        });
    reportFigure("info", "save / plain write", save / write, 0, formatted("%.3f / %.3f ms", save, write));

    // The recovery copy written after a change (its label once, then the tactic file, both synced) against
    // a safe write of the same bytes.
    RecoveryCopy copy = RecoveryCopy::create(storage + QStringLiteral("/recovery"));
    const RecoveryLabel label{form.activeTactic->name(), path};
    const QByteArray copyBytes = encodeLines(form.activeTactic->toLines());
    const QString safePath = storage + QStringLiteral("/safe.tac");
    const QString plainCopyPath = storage + QStringLiteral("/plaincopy.tac");
    const auto [recovery, plainCopy] = alternate(
        200, [&] { copy.write(label, encodeLines(form.activeTactic->toLines())); },
        [&] {
            QFile file(plainCopyPath);
            file.open(QIODevice::WriteOnly);
            file.write(copyBytes);
        });
    // The copy must be there, holding the tactic, for the figure to count.
    const bool there = copy.readTacticBytes() == form.activeTactic->fileBytes();
    const std::string copyDetail =
        formatted("%.3f / %.3f ms, %lld bytes%s", recovery, plainCopy,
                  static_cast<long long>(copyBytes.size()), there ? "" : "; NO COPY WRITTEN");
    if (there)
        reportTimed("goals", "recovery copy write / plain write of the same bytes", recovery, plainCopy, 1.5,
                    copyDetail);
    else
        reportFigure("goals", "recovery copy write / plain write of the same bytes", 99, 1.5, copyDetail);
    const auto [recovery2, safe] = alternate(
        100, [&] { copy.write(label, encodeLines(form.activeTactic->toLines())); },
        [&] { saveBytes(safePath, copyBytes); });
    reportFigure("info", "  recovery copy / safe write (temporary file + rename)", recovery2 / safe, 0,
                 formatted("%.3f / %.3f ms", recovery2, safe));
    copy.remove();

    for (const auto& [size, label, runs] :
         {std::tuple{qint64(1024), "1 KB", 200}, std::tuple{qint64(64 * 1024), "64 KB", 60},
          std::tuple{qint64(1024 * 1024), "1 MiB", 15}}) {
        const auto sized = tacticsOfSize(storage, size, QStringLiteral("Taille"));
        int sizedTurn = 0;
        const auto [ours, plain] = readAgainstPlainRead(
            runs, [&] { openAndDisplay(sized.data(), sizedTurn); }, sized[0]);
        const qint64 fileSize = QFileInfo(sized[0]).size();
        reportFigure("growth", formatted("open + display / plain read, %s file", label), ours / plain, 0,
                     formatted("%.3f / %.3f ms, %lld bytes, %.4f ms per KiB", ours, plain,
                               static_cast<long long>(fileSize), ours / (fileSize / 1024.0)));
    }
    // The board of eleven players again, not the last tactic with a page-long comment.
    form.showTactic(fullTactic(QStringLiteral("Banc")));
}

// Exports the board area as JPEG and PNG through the dialog, against the writer alone on the same picture.
void saveTo(BoardWindow& form, ExportDialog& dialog, const QString& folder) {
    sizePictureArea(form, 1280, 990);
    // Every export after the first replaces the file: the question is answered "Remplacer", as a coach
    // exporting the board again would.
    const QuestionAnswerer previous =
        setQuestionAnswerer([](const QString&, const QStringList&) { return 0; });
    const qreal ratio = form.boardArea->devicePixelRatioF();
    QImage rendered(form.boardArea->size() * ratio, QImage::Format_RGB32);
    rendered.setDevicePixelRatio(ratio);
    form.boardArea->render(&rendered);
    for (const char* format : {"jpg", "png"}) {
        const auto [ours, floor] = alternate(
            25,
            [&] {
                dialog.folderBox->setText(folder);
                dialog.fileNameBox->setText(QStringLiteral("board.%1").arg(format));
                dialog.exportBoard();
            },
            [&] {
                QImageWriter writer(folder + QStringLiteral("/plain.") + format);
                writer.write(rendered);
            });
        const std::string figure = formatted("export %s / writer alone, ratio %g",
                                             format == std::string("jpg") ? "JPEG" : "PNG", ratio);
        const std::string detail =
            formatted("%.2f / %.2f ms, %dx%d pixels", ours, floor, rendered.width(), rendered.height());
        if (ratio == 1) {
            reportTimed("goals", figure, ours, floor, 1.2, detail);
            // The export writes through a temporary file renamed over the old one.
            QFile encoded(folder + QStringLiteral("/board.") + format);
            encoded.open(QIODevice::ReadOnly);
            const QByteArray bytes = encoded.readAll();
            encoded.close();
            const auto [safe, plain] = alternate(
                15, [&] { saveBytes(folder + QStringLiteral("/safe.") + format, bytes, SaveSync::Atomic); },
                [&] {
                    QFile file(folder + QStringLiteral("/plainbytes.") + format);
                    file.open(QIODevice::WriteOnly);
                    file.write(bytes);
                });
            reportFigure("info",
                         formatted("  of which the write of the %s bytes through a temporary file", format),
                         (safe - plain) / floor, 0,
                         formatted("%.2f ms against %.2f ms for a plain write of %lld bytes", safe, plain,
                                   static_cast<long long>(bytes.size())));
        }
        reportFigure("growth", figure, ours / floor, 1.2, detail);
    }
    setQuestionAnswerer(previous);
}

// The GIF export of a board of 8000 x 8000 window pixels: the peak of the process during the export,
// against the bytes of the picture in 32-bit colour, and what it keeps after.
void gifExport(BoardWindow& form, ExportDialog& dialog, const QString& folder) {
    form.resize(8000, 8000);
    // Until the window has its size and its layouts have given the board area theirs.
    QSize area;
    for (int attempt = 0;
         attempt < 50 && (form.size() != QSize(8000, 8000) || form.boardView->size() != area); ++attempt) {
        area = form.boardView->size();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // The board painted once at this size, as on screen.
    form.boardView->grab(QRect(0, 0, 1, 1));
    const qreal ratio = form.boardArea->devicePixelRatioF();
    const QSize picture = form.boardArea->size() * ratio;
    const double pictureBytes = 4.0 * picture.width() * picture.height();
    const long before = processStatusKiB("VmRSS");
    // Resets VmHWM to the present size, so that it gives the peak of the export alone.
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    dialog.folderBox->setText(folder);
    dialog.fileNameBox->setText(QStringLiteral("board.gif"));
    dialog.exportBoard();
    const long peak = processStatusKiB("VmHWM");
    const long after = processStatusKiB("VmRSS");
    const double mib = 1024.0;
    reportFigure(
        "goals",
        formatted("GIF export %dx%d: peak / picture's RGBA bytes", picture.width(), picture.height()),
        peak * 1024.0 / pictureBytes, 3.0,
        formatted("peak %.0f MiB, before %.0f MiB, picture %.0f MiB", peak / mib, before / mib,
                  pictureBytes / (1 << 20)));
    reportFigure("goals", "GIF export: memory after - before, MiB", (after - before) / mib, 2.0,
                 formatted("after %.1f MiB, before %.1f MiB", after / mib, before / mib));
}

struct Board {
    KalvorinApplication& application;
    BoardWindow form;
    ExportDialog exportDialog;
    explicit Board(KalvorinApplication& app) : application(app) {
        form.exportDialog = &exportDialog;
        form.setGeometry(0, 0, kWindowWidth, kWindowHeight);
        form.show();
        QApplication::processEvents();
        form.showTactic(fullTactic(QStringLiteral("Banc")));
    }
};

int runPartHere(int argc, char** argv, const std::string& part) {
    gChildPart = true;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    KalvorinApplication application(argc, argv);
    Board board(application);
    if (part == "refresh")
        boardRefresh(board.form);
    else if (part == "files")
        filesOf(board.form, home.path() + QStringLiteral("/Kalvorin"));
    else if (part == "export")
        saveTo(board.form, board.exportDialog, home.path());
    else if (part == "typing")
        typing(board.form);
    else if (part == "sheet")
        sheetExport(board.form, home.path());
    else if (part == "animation")
        animationFigures(board.form, home.path());
    else if (part == "gif")
        gifExport(board.form, board.exportDialog, home.path());
    else
        return 2;
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--probe")
        return std::string(argv[2]) == "kalvorin" ? probeKalvorin(argc, argv) : probeBare(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--part")
        return runPartHere(argc, argv, argv[2]);

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString storage = home.path() + QStringLiteral("/Kalvorin");

    startUp(argv[0]);
    {
        KalvorinApplication application(argc, argv);
        Board board(application);
        boardRefresh(board.form);
        filesOf(board.form, storage);
        saveTo(board.form, board.exportDialog, home.path());
        sheetExport(board.form, home.path());
        typing(board.form);
    }
    runPart(argv[0], "refresh", "QT_QPA_PLATFORM=offscreen");
    runPart(argv[0], "export", "QT_SCALE_FACTOR=2");
    runPart(argv[0], "gif", "");
    runPart(argv[0], "animation", "");

    printTable("goals", "Figures and goals (ratios against Qt alone in the same run; lower is better)");
    printTable("growth", "How the costs grow: file size, picture area size, scale factor");
    printTable("info", "Details");
    std::printf("\n");
    return 0;
}
