// The main window's board: its state at start-up, its layout, the pitch frame, the markers and their texts,
// the comment, what the window draws, and the error box.

#include "BoardFixture.h"

#include "platform/Rounding.h"
#include "widgets/Application.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

using TIntList = QList<int>;

namespace {

std::unique_ptr<TTactic> NamedTactic(const QString& name = QStringLiteral("Test")) {
    auto tactic = std::make_unique<TTactic>(name);
    return tactic;
}

// Counts the paint events of the widget it watches.
class TPaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QStringList FErrors;

private slots:
    void initTestCase() {
        UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    void init() { FErrors.clear(); }

    void startUpCreatesTheStorageFolderWhenMissing() {
        QTemporaryDir home;
        const QString storage = UseHome(home, false);
        {
            TForm1 form;
            QVERIFY(QDir(storage).exists());
            QVERIFY(QDir(storage).isEmpty());
        }
        WriteFileBytes(storage + "/Garde.tac", "x");
        {
            TForm1 form;
            QCOMPARE(QDir(storage).entryList(QDir::Files), QStringList{"Garde.tac"});
            QCOMPARE(FileBytes(storage + "/Garde.tac"), QByteArray("x"));
        }
        UseHome(FHome);
    }

    void startUpState() {
        TForm1 form;
        QCOMPARE(Form1, &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Kalvorin[*]"));
        QVERIFY(!form.isWindowModified());
        QVERIFY(!form.ActiveTactic);
        QCOMPARE(form.ActiveIndex, 0);
        QCOMPARE(form.ColorButton1->Color(), qRgb(0xDC, 0x14, 0x3C));
        QCOMPARE(form.ColorButton2->Color(), qRgb(0, 0, 0));
        QCOMPARE(form.ColorButton3->Color(), qRgb(0, 0, 0));
        for (TColorPanel* panel : {form.ColorPanel1, form.ColorPanel2, form.ColorPanel3}) {
            QVERIFY(panel->isHidden());
            QCOMPARE(panel->Color(), qRgb(255, 255, 255));
        }
        QVERIFY(form.LabelTactique->isHidden());
        QVERIFY(form.PanelModifierJoueur->isHidden());
        // No tactic: the comment box takes no typing.
        QVERIFY(form.Memo2->isReadOnly());
        QVERIFY(form.Memo2->toPlainText().isEmpty());
        QCOMPARE(form.Label8->text(), QStringLiteral("Commentaire"));
        for (int i = 0; i < 11; ++i)
            QVERIFY(!form.markers[i]->isVisible());

        // One marker a slot, in the board's scene, the slot's number in its name.
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(form.markers[i]->slot(), i);
            QCOMPARE(form.markers[i]->scene(), form.boardView->scene());
            QCOMPARE(form.markers[i]->objectName(), QStringLiteral("marker%1").arg(i + 1));
        }
    }

    void layoutOfTheWindow() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 700, 600));
        QCOMPARE(form.PanelTactique->width(), 288);
        QCOMPARE(form.PanelCommentaire->width(), 348);
        QCOMPARE(form.PanelCouleurs->height(), 23);
        const int right = form.centralWidget()->width();
        // Left to right: pitch area, comment panel, right-hand panel (2 from the window's right edge).
        const auto left = [&](QWidget* w) { return w->mapTo(form.centralWidget(), QPoint(0, 0)).x(); };
        QCOMPARE(left(form.boardView), 0);
        QCOMPARE(left(form.PanelCommentaire), 700);
        QCOMPARE(left(form.PanelTactique), right - 2 - 288);
        QCOMPARE(left(form.ColorButton1), left(form.PanelTactique));
        QCOMPARE(left(form.ColorButton2), left(form.PanelTactique) + (288 - 80) / 2);
        QCOMPARE(left(form.ColorButton3), left(form.PanelTactique) + 288 - 80);
    }

    void pitchFrame_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<TIntList>("frame");
        QTest::newRow("1280x990") << 1280 << 990 << TIntList{654, 990, 313, 0};
        QTest::newRow("351x600") << 351 << 600 << TIntList{351, 531, 0, 34};
        // Where fitting to the height (or width) would reach beyond the area, the other fitting is taken:
        // the frame is always the pitch as drawn.
        QTest::newRow("352x600") << 352 << 600 << TIntList{352, 533, 0, 33};
        QTest::newRow("400x800") << 400 << 800 << TIntList{400, 605, 0, 97};
        QTest::newRow("300x300") << 300 << 300 << TIntList{198, 300, 51, 0};
        QTest::newRow("360x1381") << 360 << 1381 << TIntList{360, 545, 0, 418};
    }

    void pitchFrame() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(TIntList, frame);
        TForm1 form;
        QVERIFY(SizePictureArea(form, width, height));
        const QRect computed = form.pitchFrame();
        QCOMPARE((TIntList{computed.width(), computed.height(), computed.x(), computed.y()}), frame);
        // The pitch picture is drawn there, to the pixel.
        const QRectF drawn = form.boardView->boardScene()->pitchRect();
        QVERIFY2(std::abs(drawn.left() - frame[2]) <= 1 && std::abs(drawn.top() - frame[3]) <= 1 &&
                     std::abs(drawn.width() - frame[0]) <= 1 && std::abs(drawn.height() - frame[1]) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.width())
                                .arg(drawn.height())));

        // The goalkeeper's disc is centred on his spot of the frame.
        form.ShowTactic(NamedTactic());
        const QRectF disc = form.markers[0]->sceneDiscRect();
        QVERIFY(qAbs(disc.center().x() - (frame[0] * 50 / 100.0 + frame[2])) <= 0.5);
        QVERIFY(qAbs(disc.center().y() - (frame[1] * 91 / 100.0 + frame[3])) <= 0.5);
    }

    void markerAt1280x990() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 1280, 990));
        auto tactic = NamedTactic();
        tactic->TabPlayer()[0].SetTitulaire(QStringLiteral("Lloris"));
        form.ShowTactic(std::move(tactic));

        const PlayerMarkerItem* marker = form.markers[0];
        QCOMPARE(marker->layout().markerSize.width(), 65.0);
        QCOMPARE(form.markers[0]->discRect().width(), 65.0);
        QCOMPARE(form.markers[0]->discRect().height(), 65.0);
        QCOMPARE(form.markers[0]->layout().discFontSize, 20.f);
        QCOMPARE(form.markers[0]->layout().discText, QStringLiteral("GB"));
        QCOMPARE(form.markers[0]->layout().tagFontSize, 14.f);
        QCOMPARE(form.markers[0]->layout().tagFontSize, 14.f);
        QCOMPARE(marker->pos(), QPointF(608, 868));

        const QFontMetricsF metrics(fontOfSize(14));
        const qreal boxHeight = Round(metrics.height()) + 2;
        QCOMPARE(marker->layout().markerSize.height() - 4 * boxHeight, 99.0);
        QCOMPARE(marker->tagBoxRect(0).width(), qreal(Round(metrics.horizontalAdvance("Lloris")) + 10));
        QCOMPARE(marker->tagBoxRect(0).height(), boxHeight);
        QCOMPARE(marker->tagBoxRect(1).width(), 10.0); // an empty text measures 0
        QCOMPARE(marker->tagRowRect(0).height(), boxHeight);
        // The name row sits right under the disc, the box centred in it.
        const QRectF row = marker->mapRectToScene(marker->tagRowRect(0));
        QCOMPARE(row.top(), 868.0 + 65);
        QCOMPARE(form.markers[0]->sceneTagBoxRect(0).center().x(), row.center().x());
    }

    void wideTagIsDrawnWhole() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        auto tactic = NamedTactic();
        tactic->TabPlayer()[0].SetTitulaire(
            QStringLiteral("Un nom de joueur bien plus large que son disque"));
        form.ShowTactic(std::move(tactic));
        const QRectF box = form.markers[0]->sceneTagBoxRect(0);
        const QRectF marker(form.markers[0]->pos(), form.markers[0]->layout().markerSize);
        QVERIFY(box.width() > marker.width());
        QCOMPARE(box.center().x(), marker.center().x());
        // Its border is drawn beyond the marker on both sides.
        const QImage picture = form.Layout1->grab().toImage();
        const int y = Round(box.center().y());
        const auto darkestNear = [&](double x) {
            int darkest = 255;
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, qGray(picture.pixel(int(x) + dx, y)));
            return darkest;
        };
        QVERIFY(box.left() > 0);
        // A one-pixel border on a half pixel is drawn as two grey columns.
        QVERIFY(darkestNear(box.left()) < 180);
        QVERIFY(darkestNear(box.right()) < 180);
    }

    void playerCountDecidesTheShownMarkers() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Cinq"), 5, PPostes{2, 0, 1, 0, 1}));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(form.markers[i]->isVisible(), i < 5);
        form.ShowTactic(NamedTactic());
        for (int i = 0; i < 11; ++i)
            QVERIFY(form.markers[i]->isVisible());
    }

    void discTextAndTagCascade_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QStringList>("names"); // starter, substitutes 1 to 3
        QTest::addColumn<QString>("discText");
        QTest::addColumn<QString>("rowsShown"); // name row, rows 1 to 3

        QTest::newRow("poste, no names") << 0 << QStringList{"", "", "", ""} << "GB"
                                         << "0000";
        QTest::newRow("number 10") << 10 << QStringList{"Zidane", "", "", ""} << "10"
                                   << "1000";
        QTest::newRow("all names") << 7 << QStringList{"A", "B", "C", "D"} << "7"
                                   << "1111";
        QTest::newRow("no starter hides the substitutes") << 0 << QStringList{"", "B", "C", "D"} << "GB"
                                                          << "0000";
        QTest::newRow("gap after the starter") << 0 << QStringList{"A", "", "C", ""} << "GB"
                                               << "1000";
        QTest::newRow("gap after substitute 1") << 0 << QStringList{"A", "B", "", "D"} << "GB"
                                                << "1100";
    }

    void discTextAndTagCascade() {
        QFETCH(int, numero);
        QFETCH(QStringList, names);
        QFETCH(QString, discText);
        QFETCH(QString, rowsShown);
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        // Fill the tags with texts from an earlier tactic first: hidden tags must come out empty.
        auto earlier = NamedTactic();
        earlier->TabPlayer()[0].SetTitulaire("x");
        earlier->TabPlayer()[0].SetRemp1("y");
        earlier->TabPlayer()[0].SetRemp2("z");
        earlier->TabPlayer()[0].SetRemp3("w");
        form.ShowTactic(std::move(earlier));

        auto tactic = NamedTactic();
        TPlayer& p = tactic->TabPlayer()[0];
        if (numero)
            p.SetNumero(numero);
        p.SetTitulaire(names[0]);
        p.SetRemp1(names[1]);
        p.SetRemp2(names[2]);
        p.SetRemp3(names[3]);
        form.ShowTactic(std::move(tactic));

        QCOMPARE(form.markers[0]->layout().discText, discText);
        const PlayerMarkerItem* marker = form.markers[0];
        double top = marker->pos().y() + marker->discRect().height();
        for (int t = 0; t < 4; ++t) {
            const bool shown = rowsShown[t] == u'1';
            QCOMPARE(marker->layout().tags[t].shown, shown);
            QCOMPARE(marker->layout().tags[t].text, shown ? names[t] : QString());
            if (shown) { // shown rows stack from the top of the tag area
                const QRectF row = marker->mapRectToScene(marker->tagRowRect(t));
                QCOMPARE(row.top(), top);
                top += row.height();
            }
        }
    }

    void commentMemo() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.Memo2->setPlainText("avant tout");
        form.Image1Resize(); // no tactic: the memo stays as it is
        QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("avant tout"));

        auto tactic = NamedTactic();
        tactic->SetCommentaire({"un", "deux", "trois"});
        form.ShowTactic(std::move(tactic));
        QCOMPARE(form.Memo2->document()->blockCount(), 3);
        QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("un\ndeux\ntrois"));
        QCOMPARE(form.ActiveTactic->Commentaire(), (QStringList{"un", "deux", "trois"}));

        // What the coach types is the tactic's comment, so a resize keeps it.
        QTest::keyClicks(form.Memo2, "!");
        QCOMPARE(form.ActiveTactic->Commentaire(), (QStringList{"!un", "deux", "trois"}));
        QVERIFY(SizePictureArea(form, 700, 600));
        QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("!un\ndeux\ntrois"));
    }

    // Each edit reads back only the lines it touched: after every one, the comment is what the memo shows,
    // read whole.
    void commentFollowsEveryEdit() {
        using TEdit = std::function<void(QTextCursor&)>;
        const auto at = [](int position, int anchorShift = 0) {
            return [=](QTextCursor& c) {
                c.setPosition(position);
                if (anchorShift)
                    c.setPosition(position + anchorShift, QTextCursor::KeepAnchor);
            };
        };
        const std::vector<std::pair<const char*, TEdit>> edits = {
            {"letter",
             [&](QTextCursor& c) {
                 at(1)(c);
                 c.insertText("x");
             }},
            {"line break",
             [&](QTextCursor& c) {
                 at(3)(c);
                 c.insertText("\n");
             }},
            {"break at the start",
             [&](QTextCursor& c) {
                 at(0)(c);
                 c.insertText("\n");
             }},
            {"break at the end",
             [&](QTextCursor& c) {
                 c.movePosition(QTextCursor::End);
                 c.insertText("\n");
             }},
            {"lines pasted",
             [&](QTextCursor& c) {
                 at(5)(c);
                 c.insertText("a\nb\nc");
             }},
            {"across lines removed",
             [&](QTextCursor& c) {
                 at(2, 9)(c);
                 c.removeSelectedText();
             }},
            {"breaks joined",
             [&](QTextCursor& c) {
                 at(0, 4)(c);
                 c.insertText("y");
             }},
            {"no-break space",
             [&](QTextCursor& c) {
                 at(1)(c);
                 c.insertText(QString(QChar(0x00A0)));
             }},
            {"undone", [](QTextCursor& c) { c.document()->undo(&c); }},
            {"redone", [](QTextCursor& c) { c.document()->redo(&c); }},
            {"all removed",
             [](QTextCursor& c) {
                 c.select(QTextCursor::Document);
                 c.removeSelectedText();
             }},
            {"typed into nothing", [](QTextCursor& c) { c.insertText("z"); }},
        };
        TForm1 form;
        auto tactic = NamedTactic();
        tactic->SetCommentaire({"un", "deux", "trois", "", "quatre"});
        form.ShowTactic(std::move(tactic));
        for (const auto& [name, edit] : edits) {
            QTextCursor cursor(form.Memo2->document());
            edit(cursor);
            QVERIFY2(form.ActiveTactic->Commentaire() == MemoLines(form.Memo2),
                     qPrintable(QStringLiteral("%1: %2 / %3")
                                    .arg(name, form.ActiveTactic->Commentaire().join(u'|'),
                                         MemoLines(form.Memo2).join(u'|'))));
        }
        QCOMPARE(form.ActiveTactic->Commentaire(), QStringList{"z"});
    }

    void refreshWithoutTacticShowsNoMarker() {
        TForm1 form;
        for (const auto& [w, h] : {std::pair{300, 300}, std::pair{800, 600}, std::pair{1280, 990}}) {
            QVERIFY(SizePictureArea(form, w, h));
            for (const PlayerMarkerItem* marker : form.markers)
                QVERIFY(!marker->isVisible());
        }
    }

    // What the window draws: the discs over the pitch, in the team colour, where the frame says.
    void drawsTheTactic() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 1280, 990));
        form.ShowTactic(NamedTactic(QStringLiteral("Quatre-quatre-deux")));
        const QImage picture = form.Layout1->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        for (int i = 0; i < 11; ++i) {
            const QRectF disc = form.markers[i]->sceneDiscRect();
            // Between the disc text and the outline.
            const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.35);
            const QRgb pixel = picture.pixel((inside * ratio).toPoint());
            QVERIFY2(qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60,
                     qPrintable(QStringLiteral("slot %1: %2").arg(i).arg(pixel, 8, 16)));
        }
        if (qEnvironmentVariableIsSet("KALVORIN_SHOT"))
            picture.save(qEnvironmentVariable("KALVORIN_SHOT"));
    }

    // The pitch and the markers are kept as one picture: a name tag that reaches past the touchline into
    // the margin beside the pitch is in it whole.
    void tagPastTheTouchlineIsDrawnWhole() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 1280, 600));
        auto tactic = NamedTactic();
        TPlayer& keeper = tactic->TabPlayer()[0];
        keeper.SetPosLat(0);
        keeper.SetTitulaire(QStringLiteral("Un nom de joueur bien trop long pour tenir sur le terrain"));
        form.ShowTactic(std::move(tactic));
        const QImage picture = form.Layout1->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        QWidget* canvas = form.boardView->viewport();
        const QRectF tag =
            form.markers[0]->sceneTagBoxRect(0).translated(canvas->mapTo(form.Layout1, QPoint()));
        const QRectF pitch = form.boardView->boardScene()->pitchRect().translated(form.boardView->mapTo(form.Layout1, QPoint()));
        QVERIFY2(tag.left() + 2 < pitch.left(), "the tag does not reach past the touchline");
        // The tag's black outline, left of the pitch.
        int darkest = 255;
        for (int dx = -1; dx <= 2; ++dx)
            darkest = std::min(darkest, qGray(picture.pixel(
                                            (QPointF(tag.left() + dx, tag.center().y()) * ratio).toPoint())));
        QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    }

    // The canvas asks for one paint for many changes: a change after that paint is painted again.
    void everyChangeAfterAPaintIsPainted() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(NamedTactic());
        QWidget* canvas = form.boardView->viewport();
        QVERIFY(canvas);
        TPaintCounter paints;
        canvas->installEventFilter(&paints);
        for (const QRgb colour : {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
            paints.count = 0;
            form.ColorPanel1->SetColor(colour);
            QTRY_VERIFY(paints.count > 0);
            QCOMPARE(form.markers[0]->discFill().rgb(), colour);
            // What is painted is the new colour, not a picture kept from before.
            const QImage picture = form.Layout1->grab().toImage();
            const QRectF disc =
                form.markers[0]->sceneDiscRect().translated(canvas->mapTo(form.Layout1, QPoint()));
            const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.35);
            QCOMPARE(picture.pixel((inside * picture.devicePixelRatio()).toPoint()) | 0xff000000u, colour);
        }
    }

    // A change draws again only where it shows; the board it leaves is the one drawn from scratch.
    void changedBoardIsTheBoardDrawnAfresh() {
        const std::vector<std::pair<const char*, std::function<void(TForm1&)>>> changes = {
            {"name",
             [](TForm1& f) {
                 f.ActiveTactic->TabPlayer()[0].SetTitulaire(QStringLiteral("Nom bien plus long"));
             }},
            {"number", [](TForm1& f) { f.ActiveTactic->TabPlayer()[4].SetNumero(77); }},
            {"substitute",
             [](TForm1& f) { f.ActiveTactic->TabPlayer()[6].SetRemp1(QStringLiteral("Remplaçant")); }},
            {"name removed", [](TForm1& f) { f.ActiveTactic->TabPlayer()[2].SetTitulaire(QString()); }},
            {"moved",
             [](TForm1& f) {
                 f.ActiveTactic->TabPlayer()[3].SetPosLat(12);
                 f.ActiveTactic->TabPlayer()[3].SetPosLon(40);
             }},
            {"moved past the touchline", [](TForm1& f) { f.ActiveTactic->TabPlayer()[5].SetPosLat(0); }},
            {"colours",
             [](TForm1& f) {
                 f.ActiveTactic->SetColor({"C03030", "203080", "F0F0A0"});
             }},
            {"fewer players",
             [](TForm1& f) {
                 f.ActiveTactic->SetnbPlayer(8);
                 f.ActiveTactic->Edit({3, 2, 1, 1, 0});
             }},
        };
        const auto build = [&](TForm1& form, std::size_t applied) {
            auto tactic = NamedTactic();
            for (int i = 0; i < tactic->nbPlayer(); ++i)
                tactic->TabPlayer()[i].SetTitulaire(QStringLiteral("Joueur %1").arg(i));
            form.ShowTactic(std::move(tactic));
            for (std::size_t k = 0; k < applied; ++k)
                changes[k].second(form);
            form.Image1Resize();
        };
        TForm1 changed;
        QVERIFY(SizePictureArea(changed, 800, 600));
        build(changed, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&changed));
        for (std::size_t k = 0; k < changes.size(); ++k) {
            changes[k].second(changed);
            changed.Image1Resize();
            QTest::qWait(20);
            // What reached the window (the changed places drawn straight to it), and the board's kept
            // picture (brought up to date when rendered).
            const QPoint at = changed.boardView->mapTo(&changed, QPoint());
            const QImage onScreen = changed.screen()
                                        ->grabWindow(changed.winId(), at.x(), at.y(), changed.boardView->width(),
                                                     changed.boardView->height())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            const QImage shown = changed.boardView->grab().toImage();
            TForm1 afresh;
            QVERIFY(SizePictureArea(afresh, 800, 600));
            build(afresh, k + 1);
            QVERIFY(QTest::qWaitForWindowExposed(&afresh));
            QCOMPARE(afresh.boardView->size(), changed.boardView->size());
            const QImage drawn = afresh.boardView->grab().toImage();
            QVERIFY2(shown == drawn, changes[k].first);
            QVERIFY2(onScreen == drawn.convertToFormat(QImage::Format_RGB32), changes[k].first);
        }
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Entrez un numéro"
                                << "Entrez un numéro.";
        QTest::newRow("full stop") << "L'enregistrement du bitmap a échoué."
                                   << "L'enregistrement du bitmap a échoué.";
        QTest::newRow("exclamation") << "Attention !"
                                     << "Attention !";
        QTest::newRow("closing guillemet") << "fichier « a »"
                                           << "fichier « a ».";
        QTest::newRow("digit") << "compris entre 1 et 99"
                               << "compris entre 1 et 99.";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void handlerFailureIsReportedAndTheLoopGoesOn() {
        TForm1 form;
        form.show();
        form.ActiveIndex = 3;
        QTest::mouseClick(form.ButtonModifierJoueur, Qt::LeftButton); // no tactic on display
        QCOMPARE(FErrors, QStringList{"Aucun joueur à modifier."});
        form.ColorButtonClick(1);
        QVERIFY(form.ColorPanel1->isVisible());
    }
};

QTEST_MAIN(TestBoard)
#include "TestBoard.moc"
