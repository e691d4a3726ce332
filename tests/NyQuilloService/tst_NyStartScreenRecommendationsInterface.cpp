#include "FakeService.h"
#include "TestSupport.h"

#include <NyInstallationSettings.h>
#include <NyJsonParser.h>
#include <NyProgramConfig.h>
#include <NyQuilloServiceController.h>
#include <NyQuilloServiceSettings.h>
#include <NyStartScreenRecommendationsInterface.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <type_traits>

using namespace Qt::Literals::StringLiterals;
using namespace TestSupport;

namespace
{
QString proposalFolder()
{
    return NyQuilloServiceSettings::instance().bookProposalFileFolder();
}

bool writeProposalFile(const QString &name, const QByteArray &content)
{
    return writeFile(proposalFolder() + name, content);
}

QJsonArray recommendations()
{
    QJsonParseError error;
    const QJsonDocument list = QJsonDocument::fromJson(NyStartScreenRecommendationsInterface().getRecommendations().toUtf8(), &error);
    return error.error == QJsonParseError::NoError && list.isArray() ? list.array() : QJsonArray{u"no list"_s};
}

/** The texts behind the key "id", in the order of the list. */
QStringList ids()
{
    QStringList result;
    const QJsonArray list = recommendations();
    for (const QJsonValue &proposal : list)
        result.append(proposal[u"id"].toString());
    return result;
}

QByteArray description(const QByteArray &id, const QByteArray &date)
{
    return R"({"menu": [], "id": ")" + id + R"(", "creationDateEpoch": )" + date + "}";
}

/** The warning about a description, as it is logged. */
QString warning(const QString &name, bool isNull, bool isArray)
{
    return u"warning: \"%1\"  has unexpected format or is empty:  %2 %3"_s.arg(
        proposalFolder() + name, isNull ? u"true"_s : u"false"_s, isArray ? u"true"_s : u"false"_s);
}

QStringList warnings(const LogRecorder &log)
{
    return log.all().filter(QRegularExpression(u"^warning: "_s));
}
}

class tst_NyStartScreenRecommendationsInterface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emptyFolder();
    void missingFolder();
    void newestFirst();
    void datesThatCountAsNone_data();
    void datesThatCountAsNone();
    void outermostDates();
    void unusableDescriptions_data();
    void unusableDescriptions();
    void aDeeplyNestedDescription();
    void aDescriptionTooLargeToRead();
    void aHalfWrittenDescriptionTurnsUpLater();
    void aDescriptionWithoutItsProject();
    void onlyDescriptionsAreRead();
    void everythingElseIsPassedThrough();
    void theFilesAreLeftAlone();
    void aMenuComesThroughUnchanged();
    void anActionGetsAMenu();
    void unusableActions_data();
    void unusableActions();
    void unusableActionsAreEmptyEntries();
    void manyProposals();
    void allUnreadUntilTheFirstLook();
    void readUntilANewFile();
    void aFileOfTheVeryMomentIsRead();
    void aBrokenDescriptionIsStillUnread();
    void thePartsOfTheCount();
    void theMomentOfReadingIsStored();
    void pathForTheUser_data();
    void pathForTheUser();
    void switchingOn();
    void switchingOff();
    void switchingOffAndOnLeavesTheRequestToEnd();
};

void tst_NyStartScreenRecommendationsInterface::init()
{
    NyProgramConfig::instance().setProgramID(NyProgramID::MainProgram);
    QDir(proposalFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(proposalFolder()));
    QVERIFY(NyQuilloServiceController::markerDir().mkpath(u"."_s));
    QFile::remove(NyQuilloServiceController::terminationFilePath());
    QFile::remove(configFolder() + u"/settings.ini"_s);
    NyQuilloServiceSettings::instance().setLastStartScreenProposalViewDate(QDateTime());
}

void tst_NyStartScreenRecommendationsInterface::emptyFolder()
{
    static_assert(std::has_virtual_destructor_v<NyStartScreenRecommendationsInterface>);
    const LogRecorder log;
    const NyStartScreenRecommendationsInterface startScreen;
    QVERIFY(!startScreen.getRecommendations().isEmpty());
    QCOMPARE(recommendations(), QJsonArray());
    QCOMPARE(startScreen.getUnreadRecommendations(), 0);
    QVERIFY(!startScreen.hasRecommendations());
    QCOMPARE(warnings(log), QStringList());
}

void tst_NyStartScreenRecommendationsInterface::missingFolder()
{
    QVERIFY(QDir(proposalFolder()).removeRecursively());
    emptyFolder();
    QVERIFY(!QFileInfo::exists(proposalFolder()));
}

void tst_NyStartScreenRecommendationsInterface::newestFirst()
{
    // The files' own times stand in the opposite order.
    QVERIFY(writeProposalFile(u"b.nqp.json"_s, description("200", "200")));
    QVERIFY(writeProposalFile(u"a.nqpx.json"_s, description("100", "100")));
    QVERIFY(writeProposalFile(u"c.nqp.json"_s, description("150", "150")));
    QCOMPARE(ids(), QStringList({u"200"_s, u"150"_s, u"100"_s}));
}

void tst_NyStartScreenRecommendationsInterface::datesThatCountAsNone_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::newRow("beyond int") << QByteArray("2147483648");
    QTest::newRow("far beyond int") << QByteArray("9000000000000000000");
    QTest::newRow("below int") << QByteArray("-2147483649");
    QTest::newRow("fraction") << QByteArray("1700000000.5");
    QTest::newRow("text") << QByteArray("\"1700000000\"");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("list") << QByteArray("[1700000000]");
}

void tst_NyStartScreenRecommendationsInterface::datesThatCountAsNone()
{
    QFETCH(QByteArray, date);
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, description("checked", date)));
    QVERIFY(writeProposalFile(u"b.nqp.json"_s, description("after 0", "1")));
    QVERIFY(writeProposalFile(u"c.nqp.json"_s, description("before 0", "-1")));
    QCOMPARE(ids(), QStringList({u"after 0"_s, u"checked"_s, u"before 0"_s}));
}

void tst_NyStartScreenRecommendationsInterface::outermostDates()
{
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, description("first", "-2147483648")));
    QVERIFY(writeProposalFile(u"b.nqp.json"_s, R"({"menu": [], "id": "none"})"));
    QVERIFY(writeProposalFile(u"c.nqp.json"_s, description("last", "2147483647")));
    QVERIFY(writeProposalFile(u"d.nqp.json"_s, description("whole", "1.7e9")));
    QCOMPARE(ids(), QStringList({u"last"_s, u"whole"_s, u"none"_s, u"first"_s}));
}

void tst_NyStartScreenRecommendationsInterface::unusableDescriptions_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("isArray");
    QTest::newRow("list") << QByteArray(R"([{"menu": []}])") << false << true;
    QTest::newRow("empty list") << QByteArray("[]") << false << true;
    QTest::newRow("empty") << QByteArray() << true << false;
    QTest::newRow("blanks") << QByteArray(" \n\t ") << true << false;
    QTest::newRow("text") << QByteArray(R"("menu")") << true << false;
    QTest::newRow("number") << QByteArray("17") << true << false;
    QTest::newRow("half written") << QByteArray(R"({"menu": [{"title": "Vor)") << true << false;
    QTest::newRow("more behind it") << QByteArray(R"({"menu": []} x)") << true << false;
    QTest::newRow("zeros") << QByteArray(4096, '\0') << true << false;
    QTest::newRow("no UTF-8") << QByteArray("{\"menu\": [], \"headline\": \"\xe4\xff\"}") << true << false;
    QTest::newRow("other format") << QByteArray("<?xml version=\"1.0\"?><proposal/>") << true << false;
}

void tst_NyStartScreenRecommendationsInterface::unusableDescriptions()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isNull);
    QFETCH(bool, isArray);
    QVERIFY(writeProposalFile(u"broken.nqp.json"_s, content));
    QVERIFY(writeProposalFile(u"good.nqp.json"_s, description("good", "5")));
    const LogRecorder log;
    QCOMPARE(ids(), QStringList({u"good"_s}));
    QCOMPARE(warnings(log), QStringList({warning(u"broken.nqp.json"_s, isNull, isArray)}));
}

void tst_NyStartScreenRecommendationsInterface::aDeeplyNestedDescription()
{
    constexpr int depth = 1000000;
    QVERIFY(writeProposalFile(u"deep.nqp.json"_s, "{\"menu\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + '}'));
    const LogRecorder log;
    QCOMPARE(recommendations(), QJsonArray());
    QCOMPARE(warnings(log), QStringList({warning(u"deep.nqp.json"_s, true, false)}));
}

void tst_NyStartScreenRecommendationsInterface::aDescriptionTooLargeToRead()
{
    QVERIFY(writeProposalFile(u"huge.nqp.json"_s, "{"));
    // A hole: takes no room on the disk.
    QVERIFY(QFile::resize(proposalFolder() + u"huge.nqp.json"_s, qint64(1) << 36));
    QVERIFY(writeProposalFile(u"good.nqp.json"_s, description("good", "5")));
    const LogRecorder log;
    QCOMPARE(ids(), QStringList({u"good"_s}));
    QCOMPARE(warnings(log), QStringList({warning(u"huge.nqp.json"_s, true, false)}));
}

void tst_NyStartScreenRecommendationsInterface::aHalfWrittenDescriptionTurnsUpLater()
{
    const QByteArray content = description("new", "5");
    QVERIFY(writeProposalFile(u"new.nqp.json"_s, content.left(content.size() / 2)));
    {
        const LogRecorder log;
        QCOMPARE(ids(), QStringList());
        QCOMPARE(warnings(log).size(), 1);
    }
    QVERIFY(writeProposalFile(u"new.nqp.json"_s, content));
    const LogRecorder log;
    QCOMPARE(ids(), QStringList({u"new"_s}));
    QCOMPARE(warnings(log), QStringList());
}

void tst_NyStartScreenRecommendationsInterface::aDescriptionWithoutItsProject()
{
    QVERIFY(writeProposalFile(u"a.nqp"_s, "book"));
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, description("a", "5")));
    QVERIFY(QFile::remove(proposalFolder() + u"a.nqp"_s));
    QCOMPARE(ids(), QStringList({u"a"_s}));
    QCOMPARE(NyStartScreenRecommendationsInterface().getUnreadRecommendations(), 0);
}

void tst_NyStartScreenRecommendationsInterface::onlyDescriptionsAreRead()
{
    for (const QString &name : {u"a.nqp"_s, u"a.nqp.png"_s, u"a.json"_s, u"a.nqp.json~"_s, u"a.nqp.jsonx"_s, u"sub/b.nqp.json"_s})
        QVERIFY(writeProposalFile(name, description("x", "5")));
    const LogRecorder log;
    QCOMPARE(recommendations(), QJsonArray());
    QCOMPARE(warnings(log), QStringList());
    QCOMPARE(NyStartScreenRecommendationsInterface().getUnreadRecommendations(), 1);
}

void tst_NyStartScreenRecommendationsInterface::everythingElseIsPassedThrough()
{
    const QJsonObject proposal{
        {u"menu"_s, QJsonArray{QJsonObject{{u"title"_s, u"Ansehen"_s}}}},
        {u"headline"_s, u"Ägypten „2026“ 🎂 \\ \" \n"_s},
        {u"creationDateEpoch"_s, 1700000000},
        {u"unknown"_s, QJsonObject{{u"deep"_s, QJsonArray{1, 2.5, QJsonValue::Null, false}}}},
    };
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, "\xef\xbb\xbf" + QJsonDocument(proposal).toJson(QJsonDocument::Compact)));
    QCOMPARE(recommendations(), QJsonArray{proposal});
    // One key a line, for people who read it.
    QVERIFY(NyStartScreenRecommendationsInterface().getRecommendations().count(u'\n') > 5);
    QVERIFY(NyStartScreenRecommendationsInterface().getRecommendations().contains(u"Ägypten „2026“ 🎂"_s));
}

void tst_NyStartScreenRecommendationsInterface::theFilesAreLeftAlone()
{
    const QByteArray content = R"({"action":"proposal:a.nqp"})";
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, content));
    QVERIFY(recommendations().at(0).toObject().contains(u"menu"_s));
    QCOMPARE(readFile(proposalFolder() + u"a.nqp.json"_s), content);
}

void tst_NyStartScreenRecommendationsInterface::aMenuComesThroughUnchanged()
{
    const QJsonObject menuOnly{{u"menu"_s, QJsonArray{u"x"_s}}, {u"headline"_s, u"h"_s}};
    const QJsonObject both{{u"menu"_s, QJsonArray()}, {u"action"_s, u"proposal:a.nqp"_s}};
    const QJsonObject noArray{{u"menu"_s, QJsonValue::Null}, {u"action"_s, u"proposal:a.nqp"_s}};
    for (const QJsonObject &proposal : {menuOnly, both, noArray})
        QCOMPARE(NyStartScreenRecommendationsInterface::apply730Patch(proposal), proposal);
}

void tst_NyStartScreenRecommendationsInterface::anActionGetsAMenu()
{
    for (const QString &argument : {u"a.nqp"_s, u"Buch ä, 2.nqp"_s, QString()}) {
        QJsonObject expected{{u"action"_s, QString(u"proposal:"_s + argument)}, {u"creationDateEpoch"_s, 7}};
        const QJsonObject patched = NyStartScreenRecommendationsInterface::apply730Patch(expected);
        expected.insert(u"menu"_s, NyJsonParser::createMenuJson(argument));
        QCOMPARE(patched, expected);
        QVERIFY(!patched[u"menu"].toArray().isEmpty());
    }
}

void tst_NyStartScreenRecommendationsInterface::unusableActions_data()
{
    QTest::addColumn<QJsonValue>("action");
    QTest::newRow("no colon") << QJsonValue(u"proposal"_s);
    QTest::newRow("two colons") << QJsonValue(u"proposal:a:b"_s);
    QTest::newRow("colons only") << QJsonValue(u"::"_s);
    QTest::newRow("empty") << QJsonValue(QString());
    QTest::newRow("number") << QJsonValue(5);
    QTest::newRow("list") << QJsonValue(QJsonArray{u"proposal:a"_s});
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
}

void tst_NyStartScreenRecommendationsInterface::unusableActions()
{
    QFETCH(QJsonValue, action);
    const QJsonObject proposal{{u"action"_s, action}, {u"headline"_s, u"h"_s}, {u"creationDateEpoch"_s, 7}};
    QCOMPARE(NyStartScreenRecommendationsInterface::apply730Patch(proposal), QJsonObject());
}

void tst_NyStartScreenRecommendationsInterface::unusableActionsAreEmptyEntries()
{
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, R"({"action": "none", "creationDateEpoch": 99999})"));
    QVERIFY(writeProposalFile(u"b.nqp.json"_s, description("b", "5")));
    const LogRecorder log;
    const QJsonArray list = recommendations();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)[u"id"].toString(), u"b"_s);
    QCOMPARE(list.at(1), QJsonValue(QJsonObject()));
    QCOMPARE(warnings(log), QStringList());
}

void tst_NyStartScreenRecommendationsInterface::manyProposals()
{
    constexpr int count = 500;
    for (int i = 0; i < count; ++i) {
        // 7919 is prime: every date comes once, in no order.
        const QByteArray date = QByteArray::number(i * 7919 % count);
        QVERIFY(writeProposalFile(u"%1.nqp.json"_s.arg(i), description(date, date)));
    }
    QStringList expected;
    for (int i = count - 1; i >= 0; --i)
        expected.append(QString::number(i));
    QCOMPARE(ids(), expected);
}

void tst_NyStartScreenRecommendationsInterface::allUnreadUntilTheFirstLook()
{
    for (const QString &name : {u"a.nqp"_s, u"b.nqpx"_s, u"b.nqpx.json"_s, u"b.nqpx.png"_s, u"c.nqp~"_s})
        QVERIFY(writeProposalFile(name, "x"));
    const NyStartScreenRecommendationsInterface startScreen;
    QCOMPARE(startScreen.getUnreadRecommendations(), 2);
    QVERIFY(startScreen.hasRecommendations());
}

void tst_NyStartScreenRecommendationsInterface::readUntilANewFile()
{
    QVERIFY(writeProposalFile(u"a.nqp"_s, "x"));
    if (!QFileInfo(proposalFolder() + u"a.nqp"_s).fileTime(QFileDevice::FileBirthTime).isValid())
        QSKIP("this file system keeps no birth times");
    // The birth time comes from a clock that ticks every few milliseconds: the reading is later than it.
    const auto birth = [](const QString &name) { return QFileInfo(proposalFolder() + name).fileTime(QFileDevice::FileBirthTime); };
    QTRY_VERIFY(QDateTime::currentDateTime() > birth(u"a.nqp"_s));
    NyStartScreenRecommendationsInterface startScreen;
    QCOMPARE(startScreen.getUnreadRecommendations(), 1);
    startScreen.userReadRecommendations();
    QCOMPARE(startScreen.getUnreadRecommendations(), 0);
    QVERIFY(!startScreen.hasRecommendations());

    // Writing to a known one makes it no news.
    QVERIFY(writeProposalFile(u"a.nqp"_s, "changed"));
    QCOMPARE(startScreen.getUnreadRecommendations(), 0);

    const auto appears = [&birth] {
        QFile::remove(proposalFolder() + u"b.nqpx"_s);
        return writeProposalFile(u"b.nqpx"_s, "x")
            && birth(u"b.nqpx"_s) > NyQuilloServiceSettings::instance().lastStartScreenProposalViewDate();
    };
    QTRY_VERIFY(appears());
    QCOMPARE(startScreen.getUnreadRecommendations(), 1);
    QVERIFY(startScreen.hasRecommendations());
}

void tst_NyStartScreenRecommendationsInterface::aFileOfTheVeryMomentIsRead()
{
    QVERIFY(writeProposalFile(u"a.nqp"_s, "x"));
    const QDateTime birth = QFileInfo(proposalFolder() + u"a.nqp"_s).fileTime(QFileDevice::FileBirthTime);
    if (!birth.isValid())
        QSKIP("this file system keeps no birth times");
    NyQuilloServiceSettings &settings = NyQuilloServiceSettings::instance();
    const NyStartScreenRecommendationsInterface startScreen;
    settings.setLastStartScreenProposalViewDate(birth);
    QCOMPARE(startScreen.getUnreadRecommendations(), 0);
    settings.setLastStartScreenProposalViewDate(birth.addMSecs(-1));
    QCOMPARE(startScreen.getUnreadRecommendations(), 1);
}

void tst_NyStartScreenRecommendationsInterface::aBrokenDescriptionIsStillUnread()
{
    QVERIFY(writeProposalFile(u"a.nqp"_s, "x"));
    QVERIFY(writeProposalFile(u"a.nqp.json"_s, "{"));
    const LogRecorder log;
    QCOMPARE(recommendations(), QJsonArray());
    QCOMPARE(NyStartScreenRecommendationsInterface().getUnreadRecommendations(), 1);
    QCOMPARE(warnings(log), QStringList({warning(u"a.nqp.json"_s, true, false)}));
}

void tst_NyStartScreenRecommendationsInterface::thePartsOfTheCount()
{
    using StartScreen = NyStartScreenRecommendationsInterface;
    for (const QString &name : {u"a.nqp"_s, u"b.nqpx"_s, u"a.nqp.json"_s, u"a.nqp.png"_s, u"c.txt"_s})
        QVERIFY(writeProposalFile(name, "x"));
    QStringList names;
    const QFileInfoList files = StartScreen::projectFiles();
    for (const QFileInfo &file : files)
        names.append(file.fileName());
    names.sort();
    QCOMPARE(names, QStringList({u"a.nqp"_s, u"b.nqpx"_s}));
    QVERIFY(!StartScreen().lastView().isValid());
    QVERIFY(StartScreen::isUnread(files.constFirst(), {}));
    QVERIFY(!StartScreen::isUnread(QFileInfo(proposalFolder() + u"none.nqp"_s), QDateTime::currentDateTime()));
    const QDateTime birth = files.constFirst().fileTime(QFileDevice::FileBirthTime);
    QVERIFY2(birth.isValid(), "needs a file system with birth times");
    QVERIFY(StartScreen::isUnread(files.constFirst(), birth.addMSecs(-1)));
    QVERIFY(!StartScreen::isUnread(files.constFirst(), birth));
    NyQuilloServiceSettings::instance().setLastStartScreenProposalViewDate(birth);
    QCOMPARE(StartScreen().lastView(), birth);
}

void tst_NyStartScreenRecommendationsInterface::theMomentOfReadingIsStored()
{
    const QDateTime before = QDateTime::currentDateTime();
    NyStartScreenRecommendationsInterface().userReadRecommendations();
    const QDateTime after = QDateTime::currentDateTime();
    NyQuilloServiceSettings reread;
    reread.loadSettings();
    QVERIFY(before <= reread.lastStartScreenProposalViewDate());
    QVERIFY(reread.lastStartScreenProposalViewDate() <= after);
}

void tst_NyStartScreenRecommendationsInterface::pathForTheUser_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shown");
    const QString home = QDir::homePath();
    QTest::newRow("in the home") << QString(home + u"/Meine Fotos/2026"_s) << u"Meine Fotos/2026"_s;
    QTest::newRow("elsewhere") << u"/srv/fotos"_s << u"/srv/fotos"_s;
    QTest::newRow("file URL") << u"file:///srv/meine%20fotos"_s << u"/srv/meine fotos"_s;
    QTest::newRow("share") << u"smb://anna:geheim@nas/Bilder"_s << u"smb://anna@nas/Bilder"_s;
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("no location") << u"   "_s << u"   "_s;
}

void tst_NyStartScreenRecommendationsInterface::pathForTheUser()
{
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    NyQuilloServiceSettings::instance().setSearchHomeFolder(folder);
    QCOMPARE(NyStartScreenRecommendationsInterface().getRecommendationsPath(), shown);
}

void tst_NyStartScreenRecommendationsInterface::switchingOn()
{
    const FakeService service;
    QVERIFY(service.storeSettings(false));
    NyStartScreenRecommendationsInterface startScreen;
    QVERIFY(!startScreen.recommendationsActivated());
    const QStringList eventsBefore = eventLog(u"velmora-albuma"_s);
    const LogRecorder log;

    startScreen.activateRecommendations();

    QVERIFY(startScreen.recommendationsActivated());
    QVERIFY(NyInstallationSettings().autoStartService());
    QTRY_COMPARE(service.starts(), QStringList({u"--serviceMode i"_s}));
    QCOMPARE(eventLog(u"velmora-albuma"_s).mid(eventsBefore.size()), QStringList({u"setAutoStartService VALUE:1 SOURCE:startscreen"_s}));
    QCOMPARE(log.all().filter(QRegularExpression(u"^debug: .*true$"_s)).size(), 1);
    QVERIFY(!QFile::exists(NyQuilloServiceController::terminationFilePath()));
}

void tst_NyStartScreenRecommendationsInterface::switchingOff()
{
    const FakeService service;
    QVERIFY(service.storeSettings(true));
    NyStartScreenRecommendationsInterface startScreen;
    QVERIFY(startScreen.recommendationsActivated());
    const QStringList eventsBefore = eventLog(u"velmora-albuma"_s);
    const LogRecorder log;

    startScreen.deactivateRecommendations();

    QVERIFY(!startScreen.recommendationsActivated());
    QTRY_COMPARE(service.starts(), QStringList({u"--serviceMode u"_s}));
    QCOMPARE(eventLog(u"velmora-albuma"_s).mid(eventsBefore.size()), QStringList({u"setAutoStartService VALUE:0 SOURCE:startscreen"_s}));
    QVERIFY(QFile::exists(NyQuilloServiceController::terminationFilePath()));
    QVERIFY(log.all().last().startsWith(u"debug: "_s));
    QVERIFY(log.all().last().endsWith(u"false"_s));
}

void tst_NyStartScreenRecommendationsInterface::switchingOffAndOnLeavesTheRequestToEnd()
{
    const FakeService service;
    QVERIFY(service.storeSettings(true));
    NyStartScreenRecommendationsInterface startScreen;
    startScreen.deactivateRecommendations();
    startScreen.activateRecommendations();
    QTRY_COMPARE(service.starts(), QStringList({u"--serviceMode u"_s, u"--serviceMode i"_s}));
    QVERIFY(QFile::exists(NyQuilloServiceController::terminationFilePath()));
}

QTEST_GUILESS_MAIN(tst_NyStartScreenRecommendationsInterface)
#include "tst_NyStartScreenRecommendationsInterface.moc"
