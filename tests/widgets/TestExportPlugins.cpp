// The Qt plugins behind the picture exports. dpkg-shlibdeps cannot see them, so the package must name the
// packages that provide them: tests/install/check-package runs this test and reads the list it prints.
//
// Writing a PNG or a BMP makes Qt load every image plugin installed, to ask each whether it can write it;
// those it merely asks are not needed. The plugins an export needs are those whose keys name the format of
// the file it wrote, read from their metadata.

#include "PictureFiles.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// The image plugins that handle a format, as paths.
QStringList pluginsFor(const QByteArray& format) {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    QStringList plugins;
    for (const QString& file : folder.entryList(QDir::Files)) {
        const QString path = folder.filePath(file);
        const QJsonArray keys =
            QPluginLoader(path).metaData().value(u"MetaData").toObject().value(u"Keys").toArray();
        if (keys.contains(QString::fromLatin1(format)))
            plugins.append(path);
    }
    return plugins;
}

} // namespace

class TestExportPlugins : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;
    QStringList m_plugins;

private slots:
    void eachFormat_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"plan.jpg", "plan.png", "plan.bmp", "plan.gif", "plan.tif", "plan.ico", "plan.hdp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void eachFormat() {
        QFETCH(QString, name);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_out.filePath(name);
        writeImage(picture, path);
        const QByteArray format = QImageReader::imageFormat(path);
        QVERIFY2(!format.isEmpty(), "no format recognised");
        for (const QString& plugin : pluginsFor(format))
            if (!m_plugins.contains(plugin))
                m_plugins.append(plugin);
    }

    // The list, one line per plugin; the TIFF export shows that plugins are found at all.
    void pluginsOfTheExports() {
        for (const QString& plugin : std::as_const(m_plugins))
            qInfo("export plugin: %s", qPrintable(plugin));
        QVERIFY2(
            std::any_of(m_plugins.cbegin(), m_plugins.cend(),
                        [](const QString& plugin) { return plugin.endsWith(u"/imageformats/libqtiff.so"); }),
            qPrintable(m_plugins.join(u' ')));
    }
};

QTEST_MAIN(TestExportPlugins)
#include "TestExportPlugins.moc"
