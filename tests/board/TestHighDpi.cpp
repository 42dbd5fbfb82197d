// The board at a device pixel ratio of 2: twice the pixels, and the pitch and the markers as sharp as at
// ratio 1. The test draws the board in two child processes, one per scale factor, and compares.

#include "BoardFixture.h"

#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

constexpr int kAreaWidth = 700;
constexpr int kAreaHeight = 600;

// Child: shows the default tactic and writes the board area, as the export does, to the given file.
int drawBoard(int argc, char** argv, const QString& output) {
    QApplication application(argc, argv);
    QTemporaryDir home;
    useHome(home);
    BoardWindow form;
    if (!sizePictureArea(form, kAreaWidth, kAreaHeight))
        return 2;
    form.showTactic(std::make_unique<Tactic>(QStringLiteral("Quatre-quatre-deux")));
    return form.boardArea->grab().toImage().save(output) ? 0 : 3;
}

// Along one row, the number of dark pixels and of grey (partly covered) pixels of the first dark run
// found from x = start on.
struct Run {
    int dark = 0;
    int grey = 0;
};

Run lineRun(const QImage& image, int y, int start) {
    Run run;
    int x = start;
    while (x < image.width() && qGray(image.pixel(x, y)) > 240)
        ++x;
    for (; x < image.width(); ++x) {
        const int g = qGray(image.pixel(x, y));
        if (g > 240)
            break;
        (g < 64 ? run.dark : run.grey)++;
    }
    return run;
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QImage boardState(const char* scale) {
        const QString output = m_folder.filePath(QStringLiteral("board-%1.png").arg(scale));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--draw"), output});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return {};
        return QImage(output);
    }

private slots:
    void twiceThePixelsAndNoBlur() {
        const QImage one = boardState("1");
        const QImage two = boardState("2");
        QVERIFY(!one.isNull());
        QVERIFY(!two.isNull());
        QCOMPARE(two.size(), one.size() * 2);

        // The frame at 700 x 600: drawn width 396, x offset 152; the left touchline lies at 2.5 % of it.
        const int frameLeft = (kAreaWidth - 396) / 2;
        const int y = kAreaHeight * 30 / 100;
        const Run runOne = lineRun(one, y, frameLeft - 2);
        const Run runTwo = lineRun(two, 2 * y, 2 * (frameLeft - 2));
        qInfo("left touchline: ratio 1: %d dark, %d grey; ratio 2: %d dark, %d grey", runOne.dark,
              runOne.grey, runTwo.dark, runTwo.grey);
        QVERIFY(runOne.dark + runOne.grey > 0);
        // At ratio 2 the line is drawn from the full picture: twice as wide, its edges no softer.
        QVERIFY2(qAbs((runTwo.dark + runTwo.grey) - 2 * (runOne.dark + runOne.grey)) <= 2,
                 qPrintable(QStringLiteral("ratio 1: %1 dark %2 grey; ratio 2: %3 dark %4 grey")
                                .arg(runOne.dark)
                                .arg(runOne.grey)
                                .arg(runTwo.dark)
                                .arg(runTwo.grey)));
        QVERIFY(runTwo.grey <= runOne.grey + 1);
        QVERIFY(runTwo.dark >= 2 * runOne.dark);
    }
};

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--draw")
        return drawBoard(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication application(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestHighDpi.moc"
