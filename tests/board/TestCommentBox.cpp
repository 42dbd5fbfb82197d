// The comment box: filled from the tactic's comment, and every edit of it taken into the tactic.

#include "BoardFixture.h"

#include "widgets/Application.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The caller owns the result and moves it into showTactic(), after which the local pointer is
// null; the tests then read the tactic through form.activeTactic.
std::unique_ptr<Tactic> namedTactic(const QString& name = QStringLiteral("Test")) {
    return std::make_unique<Tactic>(name);
}

} // namespace

// Two routes are tested: a comment set on the tactic before it is shown fills the box, and edits
// made through the widget or straight on its document come back into the active tactic. Each test
// builds its own BoardWindow, so no text carries over between them.
class TestCommentBox : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QStringList m_errors;

private slots:
    void initTestCase() {
        useHome(m_home);
        // The reporter captures this, so it must not be called once the test object is gone.
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() { m_errors.clear(); }

    void commentMemo() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.commentBox->setPlainText("avant tout");
        form.refreshBoard(); // no tactic: the memo stays as it is
        QCOMPARE(form.commentBox->toPlainText(), QStringLiteral("avant tout"));

        auto tactic = namedTactic();
        tactic->setComment({"un", "deux", "trois"});
        form.showTactic(std::move(tactic));
        QCOMPARE(form.commentBox->document()->blockCount(), 3);
        QCOMPARE(form.commentBox->toPlainText(), QStringLiteral("un\ndeux\ntrois"));
        // Filling the box must leave the tactic's own lines as they were.
        QCOMPARE(form.activeTactic->comment(), (QStringList{"un", "deux", "trois"}));

        // What the coach types is the tactic's comment, so a resize keeps it.
        QTest::keyClicks(form.commentBox, "!");
        // setPlainText() leaves the cursor at the start, so the typed character lands before "un".
        QCOMPARE(form.activeTactic->comment(), (QStringList{"!un", "deux", "trois"}));
        QVERIFY(sizePictureArea(form, 700, 600));
        QCOMPARE(form.commentBox->toPlainText(), QStringLiteral("!un\ndeux\ntrois"));
    }

    // Each edit reads back only the lines it touched: after every one, the comment is what the memo shows,
    // read whole.
    void commentFollowsEveryEdit() {
        using Edit = std::function<void(QTextCursor&)>;
        // Builds an edit that places the cursor and, with a shift, selects from there: at(2, 9)
        // selects positions 2 to 11. The inner lambda copies both numbers because it outlives the
        // call.
        const auto at = [](int position, int anchorShift = 0) {
            return [=](QTextCursor& c) {
                c.setPosition(position);
                if (anchorShift)
                    c.setPosition(position + anchorShift, QTextCursor::KeepAnchor);
            };
        };
        // The order matters: every edit works on the text left by the ones before it, so inserting
        // or moving a row shifts what later positions point at.
        const std::vector<std::pair<const char*, Edit>> edits = {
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
                 // The text now begins "\nuxn\n\ndeux", so position 5 is the empty line before
                 // "deux"; the paste turns that one line into three.
                 at(5)(c);
                 c.insertText("a\nb\nc");
             }},
            {"across lines removed",
             [&](QTextCursor& c) {
                 // Cuts from inside "uxn" up to the start of "deux", leaving "udeux" as a single
                 // line.
                 at(2, 9)(c);
                 c.removeSelectedText();
             }},
            {"breaks joined",
             [&](QTextCursor& c) {
                 // The selection covers the leading break and "ude", so one insertion both removes
                 // a line and replaces text: "\nudeux" becomes "yux".
                 at(0, 4)(c);
                 c.insertText("y");
             }},
            {"no-break space",
             [&](QTextCursor& c) {
                 // Qt's toPlainText() turns a no-break space into a plain one, while a text
                 // block's own text keeps it, so reading by line and reading whole could disagree
                 // here.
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
        BoardWindow form;
        auto tactic = namedTactic();
        tactic->setComment({"un", "deux", "trois", "", "quatre"});
        form.showTactic(std::move(tactic));
        for (const auto& [name, edit] : edits) {
            // A new cursor starts at position 0 with no selection, whatever the previous edit did.
            QTextCursor cursor(form.commentBox->document());
            edit(cursor);
            // Checked inside the loop so that the first edit to break the match stops the test and
            // is named in the message.
            QVERIFY2(form.activeTactic->comment() == boxLines(form.commentBox),
                     qPrintable(QStringLiteral("%1: %2 / %3")
                                    .arg(name, form.activeTactic->comment().join(u'|'),
                                         boxLines(form.commentBox).join(u'|'))));
        }
        // A literal expected value, independent of boxLines(): emptying the box and typing again
        // leaves one line, with no stray empty one.
        QCOMPARE(form.activeTactic->comment(), QStringList{"z"});
    }
};

QTEST_MAIN(TestCommentBox)
#include "TestCommentBox.moc"
