// The comment box keeps the glyphs of the paragraph holding the cursor: what it shows after each key is what
// a box that keeps nothing shows, and only that paragraph keeps its glyphs.

#include "widgets/ShapedCursorLine.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Types the same keys into two text boxes, one handed to KeepCursorLineShaped and one left plain,
// and compares them after each step. A TKey with text is typed as that text; one without is
// clicked as a key with its modifiers. Steps build on each other: neither box is reset, so the
// cursor and text left by one step decide the paragraph numbers expected in the next. Each step
// checks the text first, then the pixels, then the list of paragraphs whose layout has its cache
// enabled.
struct TKey {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

QImage Shown(QPlainTextEdit& box) {
    return box.viewport()->grab().toImage();
}

// The paragraphs whose layout keeps its glyphs.
QList<int> KeptParagraphs(const QPlainTextEdit& box) {
    QList<int> kept;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && block.layout()->cacheEnabled())
            kept << block.blockNumber();
    return kept;
}

// Gives a readable form for the failure message: {0} for one paragraph, {1,2} for two, {} when
// none keeps its glyphs.
QString Numbers(const QList<int>& numbers) {
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return u'{' + texts.join(u',') + u'}';
}

} // namespace

class TestShapedCursorLine : public QObject {
    Q_OBJECT

private slots:
    void showsWhatABoxKeepingNothingShows() {
        QPlainTextEdit kept, plain;
        KeepCursorLineShaped(&kept);
        // 13 characters repeated 1000 times make one paragraph of 13,000 characters, block number
        // 2, which wraps over many rows in a box 300 wide. Two presses of Down from block 1
        // therefore still end inside it.
        const QString longLine = QString(QStringLiteral("passe courte ")).repeated(1000);
        for (QPlainTextEdit* box : {&kept, &plain}) {
            box->resize(300, 200);
            box->setWordWrapMode(QTextOption::WordWrap);
            box->setPlainText(
                QStringLiteral("Pressing haut\nBloc compact\n%1\nSortie par l'axe").arg(longLine));
            box->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&kept));

        // Each step: keys, then what both boxes show and which paragraph keeps its glyphs.
        const std::vector<std::tuple<const char*, std::vector<TKey>, QList<int>>> steps = {
            {"letters in the first line", {{Qt::Key_End, {}}, {Qt::Key_X, "x"}, {Qt::Key_Y, "y"}}, {0}},
            {"a letter removed", {{Qt::Key_Backspace, {}}}, {0}},
            {"down to the next line", {{Qt::Key_Down, {}}, {Qt::Key_Z, "z"}}, {1}},
            {"a line broken in two", {{Qt::Key_Left, {}}, {Qt::Key_Return, {}}}, {2}},
            {"two lines joined", {{Qt::Key_Backspace, {}}}, {1}},
            {"into the long line, kept by nobody",
             {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_W, "w"}},
             {}},
            {"back to the start", {{Qt::Key_Home, {}, Qt::ControlModifier}, {Qt::Key_V, "v"}}, {0}},
        };
        for (const auto& [what, keys, keptParagraphs] : steps) {
            for (QPlainTextEdit* box : {&kept, &plain})
                for (const TKey& key : keys) {
                    if (key.text.isEmpty())
                        QTest::keyClick(box, key.key, key.modifiers);
                    else
                        QTest::keyClicks(box, key.text);
                }
            QCOMPARE(kept.toPlainText(), plain.toPlainText());
            // Compared after the text, so a failure here means that the same text is drawn
            // differently; the step's name is printed with it.
            QVERIFY2(Shown(kept) == Shown(plain), what);
            if (KeptParagraphs(kept) != keptParagraphs)
                QFAIL(qPrintable(QStringLiteral("%1: the paragraphs keeping their glyphs are %2, not %3")
                                     .arg(what, Numbers(KeptParagraphs(kept)), Numbers(keptParagraphs))));
        }
    }
};

QTEST_MAIN(TestShapedCursorLine)
#include "TestShapedCursorLine.moc"
