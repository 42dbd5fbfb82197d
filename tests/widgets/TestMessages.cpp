// What the error box says: a failure from outside the program's own family (the C++ library's, with its
// English text for developers) is told in French as an internal error, whichever way it reaches the box;
// and a quoted text is shortened so that a message stays short.

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

const QString kInternal = QStringLiteral("Erreur interne : l'opération a été annulée.");

// Raises the failure named kind.
void raise(const QString& kind) {
    if (kind == u"vector::at") {
        const std::vector<int> players(5);
        qInfo("unreachable %d", players.at(7));
    }
    if (kind == u"out_of_range")
        throw std::out_of_range("vector::_M_range_check: __n (which is 7) >= this->size() (which is 5)");
    if (kind == u"bad_alloc")
        throw std::bad_alloc();
    if (kind == u"runtime_error")
        throw std::runtime_error("basic_string::_M_create");
    if (kind == u"exception")
        throw std::exception();
    if (kind == u"EFileError")
        throw FileError(QStringLiteral("Impossible d'ouvrir le fichier « a.tac » : accès refusé"));
    throw KalvorinError(QStringLiteral("Probleme avec les couleurs"));
}

const QEvent::Type kRaiseEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// An object whose handling of one event raises the failure it is given: what reaches the application's
// notify when a handler was not wrapped.
class RaisingObject : public QObject {
public:
    QString kindOf;
    bool event(QEvent* e) override {
        if (e->type() == kRaiseEvent)
            raise(kindOf);
        return QObject::event(e);
    }
};

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

    QStringList m_errors;

private slots:
    void initTestCase() {
        QVERIFY(qobject_cast<KalvorinApplication*>(QCoreApplication::instance()));
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
    }

    void init() { m_errors.clear(); }

    void failureReachesTheBox_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        const QList<std::pair<QString, QString>> kinds{
            {"vector::at", kInternal},
            {"out_of_range", kInternal},
            {"bad_alloc", kInternal},
            {"runtime_error", kInternal},
            {"exception", kInternal},
            // The family's own messages, for contrast: shown as they are, with a full stop.
            {"EKalvorin", QStringLiteral("Probleme avec les couleurs.")},
            {"EFileError", QStringLiteral("Impossible d'ouvrir le fichier « a.tac » : accès refusé.")},
        };
        for (const QString route : {"ReportException", "Guarded", "button", "notify", "posted event"})
            for (const auto& [kind, shown] : kinds)
                QTest::addRow("%s, %s", qPrintable(route), qPrintable(kind)) << route << kind << shown;
    }

    void failureReachesTheBox() {
        QFETCH(QString, route);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        if (route == u"ReportException") {
            try {
                raise(kind);
            } catch (const std::exception& failure) {
                reportException(failure);
            }
        } else if (route == u"Guarded") {
            guarded([&] { raise(kind); })();
        } else if (route == u"button") {
            QPushButton button(QStringLiteral("OK"));
            connect(&button, &QPushButton::clicked, &button, guarded([&] { raise(kind); }));
            button.show();
            QTest::mouseClick(&button, Qt::LeftButton);
        } else {
            RaisingObject target;
            target.kindOf = kind;
            if (route == u"notify") {
                QEvent event(kRaiseEvent);
                QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
            } else {
                QCoreApplication::postEvent(&target, new QEvent(kRaiseEvent));
                QCoreApplication::sendPostedEvents(&target, kRaiseEvent);
            }
        }
        QCOMPARE(m_errors, QStringList{shown});
        QVERIFY(!m_errors[0].contains(u"vector") && !m_errors[0].contains(u"basic_string") &&
                !m_errors[0].contains(u"std::"));
    }

    // A name in a message is shown as typed: the boxes read no markup in it.
    void boxesShowTextAsTyped_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString bold = QStringLiteral("La tactique « A<b>B » a été modifiée.");
        const QString markup = QStringLiteral("« <i>Plan</i> &amp; co » manque");
        QTest::newRow("error box, bold") << false << bold << bold;
        QTest::newRow("error box, markup") << false << markup << markup + u'.';
        QTest::newRow("question, bold") << true << bold << bold;
        QTest::newRow("question, markup") << true << markup << markup;
    }

    void boxesShowTextAsTyped() {
        QFETCH(bool, question);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const ErrorReporter reporter = setErrorReporter({});
        QString label;
        Qt::TextFormat format = Qt::AutoText;
        bool wideEnough = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (const auto* shownLabel = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                label = shownLabel->text();
                format = shownLabel->textFormat();
                // Drawn as plain text, the label is as wide as the whole text, tags included.
                wideEnough =
                    shownLabel->sizeHint().width() >= shownLabel->fontMetrics().horizontalAdvance(shown);
            }
            box->reject();
        });
        if (question)
            askQuestion(nullptr, text, {QStringLiteral("Remplacer"), QStringLiteral("Annuler")}, 1, 1);
        else
            reportError(text);
        setErrorReporter(reporter);
        QCOMPARE(label, shown);
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(wideEnough);
    }

    void quoted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        const QString sixty = QString(QStringLiteral("0123456789")).repeated(6);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short path") << QStringLiteral("/home/coach/Équipe.tac")
                                    << QStringLiteral("/home/coach/Équipe.tac");
        QTest::newRow("60 characters") << sixty << sixty;
        QTest::newRow("61 characters") << sixty + u'X'
                                       << QStringLiteral("012345678901234567890123456789…"
                                                         "2345678901234567890123456789X");
        QTest::newRow("78 characters")
            << QString(QStringLiteral("abcdefghijklmnopqrstuvwxyz")).repeated(3)
            << QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd…xyzabcdefghijklmnopqrstuvwxyz");
        // A character outside the basic plane takes two UTF-16 units: neither end of the cut splits it.
        QTest::newRow("cut inside a trophy at the start")
            << QString(29, u'a') + QStringLiteral("🏆") + QString(30, u'b')
            << QString(29, u'a') + u'…' + QString(29, u'b');
        QTest::newRow("cut inside a trophy at the end")
            << QString(31, u'a') + QStringLiteral("🏆") + QString(28, u'b')
            << QString(30, u'a') + u'…' + QString(28, u'b');
        QTest::newRow("a megabyte") << QStringLiteral("début") + QString(1040000, u'7') +
                                           QStringLiteral("fin")
                                    << QStringLiteral("début") + QString(25, u'7') + u'…' +
                                           QString(26, u'7') + QStringLiteral("fin");
    }

    void quoted() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        const QString result = quotedForMessage(text);
        QCOMPARE(result, quoted);
        QVERIFY(result.size() <= 60);
        QVERIFY(result.isValidUtf16());
        if (text.size() > 60 &&
            std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
            QCOMPARE(result.size(), 60);
            QCOMPARE(result.indexOf(u'…'), 30);
        }
    }

    // A message given as the reason after a colon starts in lower case and leaves the full stop to the whole.
    void asReason_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a capital") << QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11")
                                   << QStringLiteral("le nombre de joueurs doit être compris entre 5 et 11");
        QTest::newRow("a full stop") << QStringLiteral("Sa description est illisible.")
                                     << QStringLiteral("sa description est illisible");
        QTest::newRow("an accented capital")
            << QStringLiteral("Élément introuvable.") << QStringLiteral("élément introuvable");
        QTest::newRow("already a reason") << QStringLiteral("accès refusé") << QStringLiteral("accès refusé");
        QTest::newRow("a word in capitals")
            << QStringLiteral("PDF illisible.") << QStringLiteral("PDF illisible");
        QTest::newRow("a quoted text first")
            << QStringLiteral("« x » manque.") << QStringLiteral("« x » manque");
        QTest::newRow("empty") << QString() << QString();
    }

    void asReason() {
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QCOMPARE(reasonAfterColon(message), reason);
    }

    // A file message starts with a capital, ends with a full stop, and its reason after the colon starts in
    // lower case, whatever form the reason came in.
    void fileMessagesEndWithAFullStop_data() {
        QTest::addColumn<QString>("reason");
        QTest::newRow("the system's") << systemReason(EACCES);
        QTest::newRow("a message") << QStringLiteral("Accès refusé.");
        QTest::newRow("a capital") << QStringLiteral("Accès refusé");
    }

    void fileMessagesEndWithAFullStop() {
        QFETCH(QString, reason);
        QCOMPARE(fileCreateMessage(QStringLiteral("/tmp/Plan.tac"), reason),
                 QStringLiteral("Impossible de créer le fichier « /tmp/Plan.tac » : accès refusé."));
    }

    // The system's reason in a file message is French for every error number, whatever the system's
    // language (the tests run in the C locale, where the C library speaks English).
    void systemReasonsAreFrench() {
        for (int error = 1; error < 134; ++error) {
            const QString reason = systemReason(error);
            const QString english = QString::fromLocal8Bit(std::strerror(error));
            QVERIFY2(!reason.contains(english, Qt::CaseInsensitive), qPrintable(reason));
        }
        QCOMPARE(systemReason(EPROTO), QStringLiteral("erreur système %1").arg(EPROTO));
    }
};

int main(int argc, char** argv) {
    KalvorinApplication application(argc, argv);
    TestMessages test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMessages.moc"
