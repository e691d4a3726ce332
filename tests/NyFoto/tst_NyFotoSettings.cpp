#include <QTest>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <NyDirectoryConfig.h>
#include <NyFotoDatabaseRegistry.h>
#include <NyFotoSettings.h>

using namespace Qt::Literals::StringLiterals;

class tst_NyFotoSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void defaults();
    void savesAndLoads();
    void inMemoryUntilSaved();
    void sharedByAllPrograms();
    void otherObjectSeesItAfterLoading();
    void paths_data();
    void paths();
    void humanReadable();
};

void tst_NyFotoSettings::init()
{
    QFile::remove(NyDirectoryConfig::instance().settingsFile());
}

void tst_NyFotoSettings::defaults()
{
    const NyFotoSettings settings;
    QCOMPARE(settings.picturesHome(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QCOMPARE(settings.picturesHomePath(), settings.picturesHome());
    QVERIFY(!settings.picturesHome().isEmpty());
}

void tst_NyFotoSettings::savesAndLoads()
{
    const QString folder = u"/daten/Fotos & \"Bilder\" 100%; \u00e4 a\u0308,\nZeile"_s;
    NyFotoSettings settings;
    settings.setPicturesHome(folder);
    settings.saveSettings();
    NyFotoSettings other;
    // It is loaded when the object is made.
    QCOMPARE(other.picturesHome(), folder);
}

void tst_NyFotoSettings::inMemoryUntilSaved()
{
    NyFotoSettings settings;
    settings.setPicturesHome(u"/a"_s);
    QCOMPARE(settings.picturesHome(), u"/a"_s);
    QCOMPARE(NyFotoSettings().picturesHome(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    settings.saveSettings();
    QCOMPARE(NyFotoSettings().picturesHome(), u"/a"_s);
}

void tst_NyFotoSettings::sharedByAllPrograms()
{
    NyFotoSettings settings;
    settings.setPicturesHome(u"/daten/Fotos"_s);
    settings.saveSettings();
    const QSettings store(NyDirectoryConfig::instance().settingsFile(), QSettings::IniFormat);
    QCOMPARE(store.value(u"common/picturesHome"_s).toString(), u"/daten/Fotos"_s);
}

void tst_NyFotoSettings::otherObjectSeesItAfterLoading()
{
    NyFotoSettings reader;
    NyFotoSettings writer;
    writer.setPicturesHome(u"/neu"_s);
    writer.saveSettings();
    QVERIFY(reader.picturesHome() != u"/neu");
    reader.loadSettings();
    QCOMPARE(reader.picturesHome(), u"/neu"_s);
    // An object that has changed nothing must not undo what another one wrote.
    writer.setPicturesHome(u"/neuer"_s);
    writer.saveSettings();
    reader.saveSettings();
    QCOMPARE(NyFotoSettings().picturesHome(), u"/neuer"_s);
}

void tst_NyFotoSettings::paths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"/daten/Fotos"_s << u"/daten/Fotos"_s;
    QTest::newRow("separator at the end") << u"/daten/Fotos/"_s << u"/daten/Fotos"_s;
    QTest::newRow("dots") << u"/daten/x/..//Fotos/."_s << u"/daten/Fotos"_s;
    QTest::newRow("relative") << u"Fotos"_s << QDir::currentPath() + u"/Fotos"_s;
    QTest::newRow("other scheme") << u"photokit:alle"_s << u"photokit:alle"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_NyFotoSettings::paths()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    NyFotoSettings settings;
    settings.setPicturesHome(folder);
    QCOMPARE(settings.picturesHome(), folder);
    QCOMPARE(settings.picturesHomePath(), expected);
}

void tst_NyFotoSettings::humanReadable()
{
    NyFotoSettings &settings = NyFotoSettings::instance();
    settings.setPicturesHome(QDir::homePath() + u"/Bilder"_s);
    const NyFotoDatabaseRegistry &registry = NyFotoDatabaseRegistry::instance();
    const auto text = [&registry](const QString &path) { return registry.humanReadable(QUrl::fromLocalFile(path)); };
    QCOMPARE(text(QDir::homePath() + u"/Bilder/2024/Rom 100% #1"_s), u"2024/Rom 100% #1"_s);
    QCOMPARE(text(QDir::homePath() + u"/Bilder/2024/"_s), u"2024"_s);
    QCOMPARE(text(QDir::homePath() + u"/Bilder"_s), u"Bilder"_s);
    // A folder that only begins like the pictures home is another one.
    QCOMPARE(text(QDir::homePath() + u"/Bilder alt/x"_s), u"Bilder alt/x"_s);
    QCOMPARE(text(u"/media/karte/DCIM"_s), u"/media/karte/DCIM"_s);
    QCOMPARE(text(QDir::homePath()), QDir::homePath());
    QCOMPARE(registry.humanReadable(QUrl(u"https://anna:geheim@example.org/Fotos%20alt"_s)), u"https://anna@example.org/Fotos alt"_s);
    QCOMPARE(registry.humanReadable(QUrl()), QString());
    settings.setPicturesHome(u"/"_s);
    QCOMPARE(text(u"/media/karte"_s), u"/media/karte"_s);
}

QTEST_GUILESS_MAIN(tst_NyFotoSettings)
#include "tst_NyFotoSettings.moc"
