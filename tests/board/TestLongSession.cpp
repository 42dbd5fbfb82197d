// A long working session on the board: the coach opens the stored tactic, edits a player, changes the
// disc colour, resizes the window, saves, exports the board as a picture and closes, a thousand times.
// At the end the stored file and the picture hold the last edits, and the program's memory has not grown.
//
// KALVORIN_LONG_SESSION_CYCLES sets another number of cycles.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "dialogs/ExportDialog.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The resident size of the process now, in kilobytes.
long residentKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QtMessageHandler previousHandler = nullptr;

// The offscreen platform of the tests cannot raise a window nor pass on its size hints, and says so each
// time a window is shown.
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == u"This plugin does not support raise()" ||
        message == u"This plugin does not support propagateSizeHints()")
        return;
    previousHandler(type, context, message);
}

int cyclesOf() {
    bool ok = false;
    const int cycles = qEnvironmentVariableIntValue("KALVORIN_LONG_SESSION_CYCLES", &ok);
    return ok && cycles > 0 ? cycles : 1000;
}

// The edits of cycle c: which marker, the shirt number, the names, the disc colour.
int slotOf(int c) {
    return c % 11;
}
int numberOf(int c) {
    return c % 99 + 1;
}
QString nameOf(int c) {
    return QStringLiteral("Joueur %1").arg(c);
}
QString substituteOf(int c) {
    return QStringLiteral("Remplaçant %1").arg(c);
}
QRgb fillOf(int c) {
    return qRgb(40 + c % 200, 255 - c % 128, (c * 37) % 256);
}

// Time spent in each step of the cycles, for the report.
class StageClock {
public:
    static constexpr int countOf = 7;
    StageClock() { m_timer.start(); }
    // Ends the step running, if any, and starts step next (Count: none).
    void next(int next) {
        const qint64 now = m_timer.nsecsElapsed();
        if (m_current >= 0)
            m_totals[m_current] += now - m_start;
        m_current = next < countOf ? next : -1;
        m_start = now;
    }
    QString reportFigure(int cycles) const {
        static const char* const names[countOf] = {"open", "edit",   "colour", "resize",
                                                   "save", "export", "close"};
        QStringList parts;
        for (int i = 0; i < countOf; ++i)
            parts << QStringLiteral("%1 %2")
                         .arg(QLatin1String(names[i]))
                         .arg(m_totals[i] / 1e6 / cycles, 0, 'f', 2);
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" ms");
    }

private:
    QElapsedTimer m_timer;
    qint64 m_totals[countOf] = {};
    int m_current = -1;
    qint64 m_start = 0;
};

// Pixels within a few levels of colour on each channel: JPEG keeps the flat inside of a disc close to its
// colour, not exact.
qsizetype pixelsNear(const QImage& picture, QRgb colour) {
    constexpr int tol = 12;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += std::abs(qRed(line[x]) - qRed(colour)) <= tol &&
                     std::abs(qGreen(line[x]) - qGreen(colour)) <= tol &&
                     std::abs(qBlue(line[x]) - qBlue(colour)) <= tol;
    }
    return count;
}

// The objects of the windows of the session, and the widgets of the program.
qsizetype allObjects(const QWidget& form, const QWidget& dialog) {
    return form.findChildren<QObject*>().size() + dialog.findChildren<QObject*>().size() +
           QApplication::allWidgets().size();
}

} // namespace

class TestLongSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    BoardWindow::FileChooser m_realOpenDialog;

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        previousHandler = qInstallMessageHandler(quietRaise);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
        m_realOpenDialog = BoardWindow::openDialog;
        BoardWindow::openDialog = [this](QWidget*, const QString&) {
            return m_storage + QStringLiteral("/Session.tac");
        };
    }

    void thousandCyclesKeepTheLastEditsAndNoMemory() {
        const int cycles = cyclesOf();
        const int warmUp = std::min(100, cycles / 2);
        QTemporaryDir pictures;

        // What the stored file must hold at the end: the starting tactic with every edit replayed.
        Tactic expected(QStringLiteral("Session"));
        expected.setComment({QStringLiteral("Séance longue")});
        expected.save();

        BoardWindow form;
        ExportDialog exportDialog;
        form.exportDialog = &exportDialog;
        QVERIFY(sizePictureArea(form, 800, 600));

        QElapsedTimer timer;
        timer.start();
        StageClock stage;
        long residentAfterWarmUp = 0;
        qsizetype objectsAfterWarmUp = 0;
        QSize lastArea;
        for (int c = 1; c <= cycles; ++c) {
            stage.next(0);
            form.openAction->trigger();
            QVERIFY(form.activeTactic);

            stage.next(1);
            const int slot = slotOf(c);
            form.markerClicked(slot + 1);
            form.numberBox->setText(QString::number(numberOf(c)));
            form.nameBox->setText(nameOf(c));
            form.substitutesBox->setPlainText(substituteOf(c));
            form.applyPlayerButton->click();
            stage.next(2);
            form.fillColourPicker->setColour(fillOf(c));

            stage.next(3);
            lastArea = QSize(700 + (c % 4) * 40, 520 + (c % 3) * 30);
            QVERIFY(sizePictureArea(form, lastArea.width(), lastArea.height()));

            stage.next(4);
            form.saveAction->trigger();

            stage.next(5);
            form.exportAction->trigger();
            QVERIFY(exportDialog.isVisible());
            exportDialog.folderBox->setText(pictures.path());
            // No extension: the dialog writes its default, JPEG.
            exportDialog.fileNameBox->setText(QStringLiteral("Session"));
            exportDialog.exportButton->click();
            QVERIFY(!exportDialog.isVisible());

            stage.next(6);
            form.closeAction->trigger();
            QVERIFY(!form.activeTactic);
            // Between two commands the event loop deletes what was let go with deleteLater (Qt's layout
            // animations, for one); processEvents alone does not.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(m_errors.isEmpty(),
                     qPrintable(QStringLiteral("cycle %1: %2").arg(c).arg(m_errors.join(u'\n'))));

            stage.next(7);
            Player& player = expected.players()[slot];
            player.setNumber(numberOf(c));
            player.setName(nameOf(c));
            player.setSubstitute1(substituteOf(c));
            expected.setColourText(0, QColor(fillOf(c)).name().mid(1).toUpper());

            if (c == warmUp) {
                residentAfterWarmUp = residentKb();
                objectsAfterWarmUp = allObjects(form, exportDialog);
            }
        }
        const long residentAtEnd = residentKb();
        const qsizetype objectsAtEnd = allObjects(form, exportDialog);
        const qint64 elapsedMs = timer.elapsed();
        qInfo("%d cycles in %lld ms (%.1f ms a cycle); resident size %ld kB after cycle %d, "
              "%ld kB after cycle %d (%+ld kB)",
              cycles, elapsedMs, double(elapsedMs) / cycles, residentAfterWarmUp, warmUp, residentAtEnd,
              cycles, residentAtEnd - residentAfterWarmUp);
        qInfo("A cycle: %s", qPrintable(stage.reportFigure(cycles)));

        // No object piles up in the windows.
        QCOMPARE(objectsAtEnd, objectsAfterWarmUp);

        // The stored file is, byte for byte, the starting tactic with every edit of the session.
        const QString reference = m_home.filePath(QStringLiteral("reference.tac"));
        expected.saveTo(reference);
        const QByteArray stored = fileBytes(m_storage + QStringLiteral("/Session.tac"));
        QCOMPARE(stored, fileBytes(reference));
        QVERIFY(stored.contains(nameOf(cycles).toLatin1() + "\r\n"));

        // The picture is the board of the last cycle: its size, and discs in the last colour.
        const QImage picture(pictures.filePath(QStringLiteral("Session.jpg")));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), form.boardArea->size());
        QCOMPARE(form.boardView->size(), lastArea);
        const qsizetype discPixels = pixelsNear(picture, fillOf(cycles));
        qInfo("Exported picture %dx%d, %lld pixels of the last disc colour", picture.width(),
              picture.height(), qlonglong(discPixels));
        QVERIFY2(discPixels > 1000, qPrintable(QString::number(discPixels)));
        // The colour of the cycle before is gone from the discs.
        QVERIFY2(pixelsNear(picture, fillOf(cycles - 1)) < discPixels / 20,
                 qPrintable(QString::number(pixelsNear(picture, fillOf(cycles - 1)))));
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Session.jpg"});
        QCOMPARE(QDir(m_storage).entryList(QDir::Files | QDir::Hidden), QStringList{"Session.tac"});

#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer holds freed memory back in quarantine, so the resident size says nothing here;
        // LeakSanitizer checks at exit that nothing leaked.
#else
        QVERIFY2(residentAtEnd - residentAfterWarmUp < 8 * 1024,
                 qPrintable(QStringLiteral("%1 kB").arg(residentAtEnd - residentAfterWarmUp)));
#endif
    }

    // Ouvrir through the real open dialog, answered with a file each time: the memory stays flat however
    // many files are opened.
    void openDialogKeepsNoMemory() {
        BoardWindow form;
        const QString chosen = m_storage + QStringLiteral("/Dialogue.tac");
        Tactic(QStringLiteral("Dialogue")).save();
        const auto openOnce = [&] {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            return m_realOpenDialog(&form, m_storage);
        };
        for (int i = 0; i < 30; ++i)
            QCOMPARE(openOnce(), chosen);
        const long before = residentKb();
        for (int i = 0; i < 200; ++i)
            QCOMPARE(openOnce(), chosen);
        const long growth = residentKb() - before;
        qInfo("200 opens: %ld kB", growth);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 1024, qPrintable(QStringLiteral("%1 kB").arg(growth)));
#endif
    }
};

QTEST_MAIN(TestLongSession)
#include "TestLongSession.moc"
