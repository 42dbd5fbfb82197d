// Qt's own texts in French, whatever the system's language (the tests run in the C locale): the dialog of
// Ouvrir, the folder picker of the save-as and export dialogs, and the context menu of a text box.

#include "BoardFixture.h"

#include "widgets/FolderPicker.h"
#include "widgets/Startup.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// The texts a dialog shows: its buttons' and its labels'.
QStringList textsOf(const QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts.append(button->text());
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// Runs open, which shows a file dialog; reads what the dialog shows, then cancels it.
QStringList dialogTexts(const std::function<void()>& open) {
    QStringList texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                poll.stop();
                texts = textsOf(dialog);
                dialog->reject();
                return;
            }
    });
    poll.start();
    open();
    return texts;
}

} // namespace

class TestQtFrench : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        useHome(m_home);
        QVERIFY2(installQtFrench(*qApp), "Qt's French translation is not installed");
    }

    void dialogsSpeakFrench_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Ouvrir") << "open"
                                << QStringList{"&Ouvrir", "Annuler", "Voir dans :", "&Nom de fichier :"};
        QTest::newRow("folder picker")
            << "folder" << QStringList{"&Choisir", "Annuler", "Voir dans :", "Dossier :"};
    }

    void dialogsSpeakFrench() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, texts);
        BoardWindow form;
        const QStringList shown = dialogTexts([&] {
            if (dialog == u"open")
                BoardWindow::openDialog(&form, m_home.path());
            else
                pickFolder(&form, QStringLiteral("Sélectionnez un dossier"), m_home.path());
        });
        QVERIFY2(!shown.isEmpty(), "no dialog showed");
        for (const QString& text : texts)
            QVERIFY2(shown.contains(text),
                     qPrintable(text + QStringLiteral(" is not among: ") + shown.join(u" | ")));
        for (const char* english : {"&Open", "Open", "Cancel", "Look in:", "File &name:", "&Choose"})
            QVERIFY2(!shown.contains(QLatin1String(english)), english);
    }

    void textBoxMenuSpeaksFrench() {
        BoardWindow form;
        form.nameBox->setText(QStringLiteral("Mbappé"));
        form.nameBox->selectAll();
        std::unique_ptr<QMenu> menu(form.nameBox->createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items.append(action->text().section(u'\t', 0, 0));
        const QStringList french{"&Annuler", "&Rétablir", "Co&uper",          "Cop&ier",
                                 "Co&ller",  "Supprimer", "Tout sélectionner"};
        QCOMPARE(items, french);
    }
};

QTEST_MAIN(TestQtFrench)
#include "TestQtFrench.moc"
