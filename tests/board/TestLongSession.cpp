// A long working session on the board: the coach opens the stored tactic, edits a player, changes the
// disc colour, resizes the window, saves, exports the board as a picture and closes, a thousand times.
// At the end the stored file and the picture hold the last edits, and the program's memory has not grown.
//
// KALVORIN_LONG_SESSION_CYCLES sets another number of cycles.

#include "BoardFixture.h"

#include "dialogs/ExportToPicture.h"
#include "widgets/Application.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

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
long ResidentKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QtMessageHandler PreviousHandler = nullptr;

// The offscreen platform of the tests cannot raise a window nor pass on its size hints, and says so each
// time a window is shown.
void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == u"This plugin does not support raise()" ||
        message == u"This plugin does not support propagateSizeHints()")
        return;
    PreviousHandler(type, context, message);
}

int Cycles() {
    bool ok = false;
    const int cycles = qEnvironmentVariableIntValue("KALVORIN_LONG_SESSION_CYCLES", &ok);
    return ok && cycles > 0 ? cycles : 1000;
}

// The edits of cycle c: which marker, the shirt number, the names, the disc colour.
int SlotOf(int c) {
    return c % 11;
}
int NumberOf(int c) {
    return c % 99 + 1;
}
QString NameOf(int c) {
    return QStringLiteral("Joueur %1").arg(c);
}
QString SubstituteOf(int c) {
    return QStringLiteral("Remplaçant %1").arg(c);
}
QRgb FillOf(int c) {
    return qRgb(40 + c % 200, 255 - c % 128, (c * 37) % 256);
}

// Time spent in each step of the cycles, for the report.
class TStageClock {
public:
    static constexpr int Count = 7;
    TStageClock() { FTimer.start(); }
    // Ends the step running, if any, and starts step next (Count: none).
    void Next(int next) {
        const qint64 now = FTimer.nsecsElapsed();
        if (FCurrent >= 0)
            FTotals[FCurrent] += now - FStart;
        FCurrent = next < Count ? next : -1;
        FStart = now;
    }
    QString Report(int cycles) const {
        static const char* const names[Count] = {"open", "edit",   "colour", "resize",
                                                 "save", "export", "close"};
        QStringList parts;
        for (int i = 0; i < Count; ++i)
            parts << QStringLiteral("%1 %2")
                         .arg(QLatin1String(names[i]))
                         .arg(FTotals[i] / 1e6 / cycles, 0, 'f', 2);
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" ms");
    }

private:
    QElapsedTimer FTimer;
    qint64 FTotals[Count] = {};
    int FCurrent = -1;
    qint64 FStart = 0;
};

// Pixels within a few levels of colour on each channel: JPEG keeps the flat inside of a disc close to its
// colour, not exact.
qsizetype PixelsNear(const QImage& picture, QRgb colour) {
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
qsizetype AllObjects(const QWidget& form, const QWidget& dialog) {
    return form.findChildren<QObject*>().size() + dialog.findChildren<QObject*>().size() +
           QApplication::allWidgets().size();
}

} // namespace

class TestLongSession : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    TForm1::TFileChooser FRealOpenDialog;

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        PreviousHandler = qInstallMessageHandler(QuietRaise);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
        FRealOpenDialog = TForm1::OpenDialog1;
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) {
            return FStorage + QStringLiteral("/Session.tac");
        };
    }

    void thousandCyclesKeepTheLastEditsAndNoMemory() {
        const int cycles = Cycles();
        const int warmUp = std::min(100, cycles / 2);
        QTemporaryDir pictures;

        // What the stored file must hold at the end: the starting tactic with every edit replayed.
        TTactic expected(QStringLiteral("Session"));
        expected.SetCommentaire({QStringLiteral("Séance longue")});
        expected.Save();

        TForm1 form;
        TForm4 exportDialog;
        form.Form4 = &exportDialog;
        QVERIFY(SizePictureArea(form, 800, 600));

        QElapsedTimer timer;
        timer.start();
        TStageClock stage;
        long residentAfterWarmUp = 0;
        qsizetype objectsAfterWarmUp = 0;
        QSize lastArea;
        for (int c = 1; c <= cycles; ++c) {
            stage.Next(0);
            form.MenuOuvrir->trigger();
            QVERIFY(form.ActiveTactic);

            stage.Next(1);
            const int slot = SlotOf(c);
            form.CircleClick(slot + 1);
            form.EditNumero->setText(QString::number(NumberOf(c)));
            form.EditNom->setText(NameOf(c));
            form.MemoRemplacants->setPlainText(SubstituteOf(c));
            form.ButtonModifierJoueur->click();
            stage.Next(2);
            form.ColorPanel1->SetColor(FillOf(c));

            stage.Next(3);
            lastArea = QSize(700 + (c % 4) * 40, 520 + (c % 3) * 30);
            QVERIFY(SizePictureArea(form, lastArea.width(), lastArea.height()));

            stage.Next(4);
            form.MenuEnregistrer->trigger();

            stage.Next(5);
            form.MenuExporterCommeImage->trigger();
            QVERIFY(exportDialog.isVisible());
            exportDialog.EditNomDossier->setText(pictures.path());
            // No extension: the dialog writes its default, JPEG.
            exportDialog.EditNomFichier->setText(QStringLiteral("Session"));
            exportDialog.ButtonExporter->click();
            QVERIFY(!exportDialog.isVisible());

            stage.Next(6);
            form.MenuFermer->trigger();
            QVERIFY(!form.ActiveTactic);
            // Between two commands the event loop deletes what was let go with deleteLater (Qt's layout
            // animations, for one); processEvents alone does not.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(FErrors.isEmpty(),
                     qPrintable(QStringLiteral("cycle %1: %2").arg(c).arg(FErrors.join(u'\n'))));

            stage.Next(7);
            TPlayer& player = expected.TabPlayer()[slot];
            player.SetNumero(NumberOf(c));
            player.SetTitulaire(NameOf(c));
            player.SetRemp1(SubstituteOf(c));
            expected.SetColorEntry(0, QColor(FillOf(c)).name().mid(1).toUpper());

            if (c == warmUp) {
                residentAfterWarmUp = ResidentKb();
                objectsAfterWarmUp = AllObjects(form, exportDialog);
            }
        }
        const long residentAtEnd = ResidentKb();
        const qsizetype objectsAtEnd = AllObjects(form, exportDialog);
        const qint64 elapsedMs = timer.elapsed();
        qInfo("%d cycles in %lld ms (%.1f ms a cycle); resident size %ld kB after cycle %d, "
              "%ld kB after cycle %d (%+ld kB)",
              cycles, elapsedMs, double(elapsedMs) / cycles, residentAfterWarmUp, warmUp, residentAtEnd,
              cycles, residentAtEnd - residentAfterWarmUp);
        qInfo("A cycle: %s", qPrintable(stage.Report(cycles)));

        // No object piles up in the windows.
        QCOMPARE(objectsAtEnd, objectsAfterWarmUp);

        // The stored file is, byte for byte, the starting tactic with every edit of the session.
        const QString reference = FHome.filePath(QStringLiteral("reference.tac"));
        expected.Export(reference);
        const QByteArray stored = FileBytes(FStorage + QStringLiteral("/Session.tac"));
        QCOMPARE(stored, FileBytes(reference));
        QVERIFY(stored.contains(NameOf(cycles).toLatin1() + "\r\n"));

        // The picture is the board of the last cycle: its size, and discs in the last colour.
        const QImage picture(pictures.filePath(QStringLiteral("Session.jpg")));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), form.Layout1->size());
        QCOMPARE(form.boardView->size(), lastArea);
        const qsizetype discPixels = PixelsNear(picture, FillOf(cycles));
        qInfo("Exported picture %dx%d, %lld pixels of the last disc colour", picture.width(),
              picture.height(), qlonglong(discPixels));
        QVERIFY2(discPixels > 1000, qPrintable(QString::number(discPixels)));
        // The colour of the cycle before is gone from the discs.
        QVERIFY2(PixelsNear(picture, FillOf(cycles - 1)) < discPixels / 20,
                 qPrintable(QString::number(PixelsNear(picture, FillOf(cycles - 1)))));
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Session.jpg"});
        QCOMPARE(QDir(FStorage).entryList(QDir::Files | QDir::Hidden), QStringList{"Session.tac"});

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
        TForm1 form;
        const QString chosen = FStorage + QStringLiteral("/Dialogue.tac");
        TTactic(QStringLiteral("Dialogue")).Save();
        const auto openOnce = [&] {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            return FRealOpenDialog(&form, FStorage);
        };
        for (int i = 0; i < 30; ++i)
            QCOMPARE(openOnce(), chosen);
        const long before = ResidentKb();
        for (int i = 0; i < 200; ++i)
            QCOMPARE(openOnce(), chosen);
        const long growth = ResidentKb() - before;
        qInfo("200 opens: %ld kB", growth);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 1024, qPrintable(QStringLiteral("%1 kB").arg(growth)));
#endif
    }
};

QTEST_MAIN(TestLongSession)
#include "TestLongSession.moc"
