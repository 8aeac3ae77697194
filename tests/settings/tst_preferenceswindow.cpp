// The preferences window: its controls, what it copies in when it opens, its
// arrows, and what OK stores and writes. It is opened from the program's own
// main window, as the operator opens it.
#include "settingstests.h"

#include "app/app.h"
#include "support/firstrunanswer.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/outputformat.h"
#include "platform/clickablelabel.h"
#include "platform/serialportlist.h"
#include "platform/updownarrows.h"
#include "settings/usersettingsfile.h"
#include "settings/usersettingwindow.h"
#include "support/beepcounter.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

// A control of the window found by its name, as the operator's actions reach it.
template <typename Control>
Control *control(QWidget *window, const char *name)
{
    // findChild searches the whole widget tree by objectName. qFatal aborts the entire program
    // instead of failing one row, because every later step would otherwise dereference a null
    // control.
    auto *found = window->findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s of the expected kind", name);
    return found;
}

QLineEdit *field(QWidget *w, const char *name) { return control<QLineEdit>(w, name); }
QCheckBox *box(QWidget *w, const char *name) { return control<QCheckBox>(w, name); }
QLabel *label(QWidget *w, const char *name) { return control<QLabel>(w, name); }
platform::UpDownArrows *arrows(QWidget *w, const char *name)
{
    return control<platform::UpDownArrows>(w, name);
}

// Clicks rather than calling setChecked, so the box's clicked and toggled handlers run as they do
// for the operator. It does nothing when the box already matches, because a click would flip it
// back.
void setBox(QWidget *w, const char *name, bool checked)
{
    if (box(w, name)->isChecked() != checked)
        box(w, name)->click();
}

// The preferences window that is on screen; null when there is none or more
// than one.
UserSettingWindow *shownPreferences()
{
    // Hidden top-level windows are skipped, so a closed window whose deletion is still pending
    // does not count. A second visible one yields null, which the callers' QVERIFY turns into a
    // failure rather than a silent pick of one.
    UserSettingWindow *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<UserSettingWindow *>(widget);
        if (!window || !window->isVisible())
            continue;
        if (found)
            return nullptr;
        found = window;
    }
    return found;
}

// Opened through the menu item, as the operator does.
UserSettingWindow *openFromMenu(mainWindow *main)
{
    // trigger emits the action's signal synchronously, so by the next line any window the handler
    // opened or raised is already among the top-level widgets.
    main->doPreference()->trigger();
    return shownPreferences();
}

// The settings file as OK must write it, spelt out line by line.
struct Written
{
    QByteArray organization;
    QByteArray name;
    QByteArray threshold;
    QByteArray eaComDefValue;
    bool oneMark, underbar, verticalBar, cardDefName, csv, userName;
};

QByteArray settingsBytes(const Written &w)
{
    // Builds two header lines, organisation, name, threshold, EA value, the four fixed
    // placeholders L7 to L10, and then the six option keywords. The keywords run in this order:
    // one mark, underbar, vertical bar, card design name, CSV, user name.
    QList<QByteArray> lines{"User setting file for Pelkora.", "version 1.00", w.organization, w.name,
                            w.threshold, w.eaComDefValue, "L7", "L8", "L9", "L10",
                            w.oneMark ? "OneMark" : "MultiMarks",
                            w.underbar ? "SpaceToUnderbar" : "Space",
                            w.verticalBar ? "VerticalBar" : "Period",
                            w.cardDefName ? "includeCardDefNameInFilename" : "notInclude",
                            w.csv ? "saveAs CSV Format." : "saveAs plain text Format.",
                            w.userName ? "includeUserNameInFilename" : "notInclude"};
    // Thirteen empty lines follow the sixteen above, so the expected file is 29 newline-terminated
    // lines.
    for (int i = 0; i < 13; ++i)
        lines.append(QByteArray());
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + '\n';
    return bytes;
}

// The one-mark option lives in the main window's check box, and setChecked emits toggled but not
// clicked. The other five are written straight into the flags. The parameter order here differs
// from the field order of Written.
void setOptions(mainWindow *main, bool oneMark, bool underbar, bool verticalBar, bool userName,
                bool cardDefName, bool csv)
{
    main->onlyOneMarkCheckbox()->setChecked(oneMark);
    main->PelkoraSpaceToUnderbarFlg = underbar;
    main->PelkoraVerticalBarAtTabFlg = verticalBar;
    main->PelkoraIncludeUserNameInFilenameFLg = userName;
    main->PelkoraIncludeCardDefNameInFilenameFLg = cardDefName;
    main->PelkoraSaveAsCSVFormatFlg = csv;
}

} // namespace

void PreferencesWindowTest::initTestCase()
{
    // Start-up sees an empty port list, whatever serial hardware the machine running the program
    // has.
    platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>(); });
}

void PreferencesWindowTest::cleanupTestCase()
{
    // Clears the provider set in initTestCase once the last test function has run.
    platform::SerialPortList::setProvider({});
}

void PreferencesWindowTest::init()
{
    // Each test function gets its own folders and dialog script. The QVERIFY stops the function
    // before any program start if the folders could not be made.
    m_folders = std::make_unique<TempFolders>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    QVERIFY(m_folders->isValid());
}

void PreferencesWindowTest::cleanup()
{
    // The main window is torn down first, while the folders and dialog script it was built over
    // still exist.
    destroyMainWindow();
    m_dialogs.reset();
    m_folders.reset();
}

mainWindow *PreferencesWindowTest::startProgram(const UserSettings &settings)
{
    // The data folder sits under the temporary documents folder. A failed mkpath returns null,
    // which the callers' QVERIFY(main) reports.
    const QString dataFolder = QDir(m_folders->documents()).filePath(QLatin1String(App::kDataFolderName));
    if (!QDir().mkpath(dataFolder))
        return nullptr;
    // Written through formatUserSettingFile, so the file holds exactly what a previous run would
    // have saved for these settings.
    writeFileLines(QDir(dataFolder).filePath(QStringLiteral("userSettingFile.txt")),
                   formatUserSettingFile(settings));
    mainWindow *main = getMainWindow();
    // A start-up that did not finish yields null rather than a half-built window.
    return main->startedUp() ? main : nullptr;
}

namespace {
// Every field not set here keeps its UserSettings default. With that default, the window shows 1
// as the EA value and the saved file carries 1 in that line.
UserSettings someone()
{
    UserSettings settings;
    settings.organization = QStringLiteral("北高校");
    settings.name = QStringLiteral("山田 太郎");
    settings.threshold = QStringLiteral("3");
    return settings;
}
} // namespace

void PreferencesWindowTest::windowProperties()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QCOMPARE(prefs->windowTitle(), QStringLiteral("Untitled"));
    QCOMPARE(prefs->size(), QSize(456, 311));
    QCOMPARE(prefs->minimumSize(), QSize(64, 64));
    QCOMPARE(prefs->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = prefs->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!prefs->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(prefs->OKButton()->isDefault());

    // The focus goes down the window in its own order; labels and arrows
    // take none.
    QStringList focusOrder;
    // Walks nextInFocusChain from the organisation field until it comes round again. It keeps only
    // widgets that accept Tab focus and belong to this window, because the chain can pass through
    // other windows' widgets.
    QWidget *widget = prefs->UserOrganazationTextField();
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == prefs)
            focusOrder.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != prefs->UserOrganazationTextField());
    // The order follows how the controls were made, not where they sit. OK comes between the
    // one-mark box and the user-name box.
    QCOMPARE(focusOrder, QStringList({"UserOrganazationTextField", "UserNameTextField",
                                      "showUnderBarCheckBox", "OnlyOneMarkCheckBox", "OKButton",
                                      "includeUserNameCheckbox", "showVerticalBarAtTabCheckBox",
                                      "saveAsCSVFormat", "includeCardIDNameCheckbox"}));

    // Growing or shrinking the window moves nothing.
    for (const QSize size : {QSize(1000, 800), QSize(64, 64)}) {
        prefs->resize(size);
        QCOMPARE(prefs->OKButton()->geometry(), QRect(356, 271, 80, 20));
        QCOMPARE(prefs->EAComDefArrows()->geometry(), QRect(417, 135, 13, 23));
    }
}

void PreferencesWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    // Checked only in the QLabel branch; other rows leave it false.
    QTest::addColumn<bool>("opaque");   // labels only

    const QString label = QStringLiteral("QLabel");
    const QString clickable = QStringLiteral("platform::ClickableLabel");
    const QString lineEdit = QStringLiteral("QLineEdit");
    const QString checkBox = QStringLiteral("QCheckBox");
    const QString stepper = QStringLiteral("platform::UpDownArrows");
    // The control's name serves both as the row tag and as the name column, so a failing row names
    // its control.
    auto row = [](const char *name, const QString &kind, const QString &text, QRect rect,
                  bool opaque = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << kind << text << rect << opaque;
    };
    row("Label1", label, QStringLiteral("所属"), {20, 44, 56, 19}, true);
    row("Label2", label, QStringLiteral("氏名"), {20, 70, 56, 19}, true);
    row("UserOrganazationTextField", lineEdit, QStringLiteral("北高校"), {88, 41, 346, 22});
    row("UserNameTextField", lineEdit, QStringLiteral("山田 太郎"), {88, 70, 346, 22});
    row("Label3", label, QStringLiteral("表示"), {20, 172, 56, 19}, true);
    row("showUnderBarCheckBox", checkBox,
        QStringLiteral("読み取った空白は、_（アンダースペース）で表示する。"), {88, 171, 346, 20});
    row("Label4", label, QStringLiteral("読み取り"), {20, 115, 56, 19}, true);
    row("OnlyOneMarkCheckBox", checkBox, QStringLiteral("単印列の複印に#を付加"), {88, 114, 346, 20});
    row("OKButton", QStringLiteral("QPushButton"), QStringLiteral("OK"), {356, 271, 80, 20});
    row("Label5", label, QStringLiteral("保存"), {20, 226, 56, 19}, true);
    row("includeUserNameCheckbox", checkBox, QStringLiteral("ファイル名に利用者の「氏名」を含む。"),
        {89, 225, 346, 20});
    // Arrows carry no text, and they fall to the final branch of controls(), where only their
    // focus policy is checked.
    row("senseArrows", stepper, QString(), {150, 135, 13, 23});
    row("labelSense", clickable, QStringLiteral("閾値："), {88, 135, 44, 20});
    row("Label6", label, QStringLiteral("利用者　"), {20, 20, 56, 19}, true);
    // 3 is the threshold from someone(), copied in when the window opens; 1 below is the EA
    // default.
    row("sensitiveValue", label, QStringLiteral("3"), {119, 135, 27, 20});
    row("showVerticalBarAtTabCheckBox", checkBox,
        QStringLiteral("列の区切り(TAB)を | （縦棒）で表示する。"), {88, 193, 346, 20});
    row("labelEAComDefValue", label, QStringLiteral("EAコマンドDefference値："), {219, 135, 181, 20});
    row("EAComDefValue", label, QStringLiteral("1"), {390, 135, 22, 20});
    row("EAComDefArrows", stepper, QString(), {417, 135, 13, 23});
    row("saveAsCSVFormat", checkBox, QStringLiteral("CSV形式で出力する。"), {88, 264, 248, 20});
    row("includeCardIDNameCheckbox", checkBox, QStringLiteral("ファイル名に「カード設計名」を含む。"),
        {88, 244, 346, 20});
}

void PreferencesWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(bool, opaque);
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);

    // 21 accessors, one per row of controls_data. Building the hash on every row lets each row
    // check that its own accessor returns the named widget.
    const QHash<QString, QWidget *> accessors{
        {"Label1", prefs->Label1()},
        {"Label2", prefs->Label2()},
        {"UserOrganazationTextField", prefs->UserOrganazationTextField()},
        {"UserNameTextField", prefs->UserNameTextField()},
        {"Label3", prefs->Label3()},
        {"showUnderBarCheckBox", prefs->showUnderBarCheckBox()},
        {"Label4", prefs->Label4()},
        {"OnlyOneMarkCheckBox", prefs->OnlyOneMarkCheckBox()},
        {"OKButton", prefs->OKButton()},
        {"Label5", prefs->Label5()},
        {"includeUserNameCheckbox", prefs->includeUserNameCheckbox()},
        {"senseArrows", prefs->senseArrows()},
        {"labelSense", prefs->labelSense()},
        {"Label6", prefs->Label6()},
        {"sensitiveValue", prefs->sensitiveValue()},
        {"showVerticalBarAtTabCheckBox", prefs->showVerticalBarAtTabCheckBox()},
        {"labelEAComDefValue", prefs->labelEAComDefValue()},
        {"EAComDefValue", prefs->EAComDefValue()},
        {"EAComDefArrows", prefs->EAComDefArrows()},
        {"saveAsCSVFormat", prefs->saveAsCSVFormat()},
        {"includeCardIDNameCheckbox", prefs->includeCardIDNameCheckbox()},
    };
    // A repeated key would collapse into a single entry in the QHash and bring the count below 21.
    QCOMPARE(accessors.size(), 21);
    // Exactly one match means the object name is unique within the window, so finding controls by
    // name elsewhere is unambiguous.
    const QList<QWidget *> named = prefs->findChildren<QWidget *>(name);
    QCOMPARE(named.size(), 1);
    QWidget *widget = named.first();
    QCOMPARE(accessors.value(name), widget);
    // className gives the namespace-qualified name, which is why two kinds in the data are spelt
    // with platform::.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->parentWidget(), prefs);
    QCOMPARE(widget->geometry(), rect);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QVERIFY(widget->toolTip().isEmpty());

    if (auto *l = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(l->text(), text);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        // Only the horizontal bits are compared, so the vertical alignment may be anything.
        QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(l->textInteractionFlags(), Qt::NoTextInteraction);
        QCOMPARE(l->autoFillBackground(), opaque);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
        QVERIFY(!edit->isReadOnly());
        QVERIFY(edit->placeholderText().isEmpty());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QCOMPARE(button->text(), text);
    } else {
        // Whatever is neither label, line edit nor button must take no focus. This matches the
        // focus walk in windowProperties, which leaves the arrows out.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
}

void PreferencesWindowTest::openingShowsMainWindowValues_data()
{
    QTest::addColumn<bool>("debugMode");
    // first picks the first of each option pair: one mark, vertical bar and card design name are
    // set to first, and the other three to its opposite.
    QTest::addColumn<bool>("first");   // the first of each pair of options
    QTest::newRow("debug mode, first of each pair on") << true << true;
    QTest::newRow("not debug mode, second of each pair on") << false << false;
}

void PreferencesWindowTest::openingShowsMainWindowValues()
{
    QFETCH(bool, debugMode);
    QFETCH(bool, first);
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // Set on the running main window after start-up, not in the file, so only copying at opening
    // can bring these values into the window.
    main->PelkoraUserOrganization = QStringLiteral("教務部");
    // The spaces must survive into the field untrimmed.
    main->PelkoraUserName = QStringLiteral(" 花子 ");
    // As a hand-edited settings file may leave it: shown as it is.
    main->sensitiveValue()->setText(QStringLiteral("20"));
    main->PelkoraEAComDefValue = 13;
    setOptions(main, first, !first, first, !first, first, !first);
    main->debugModeFlg = debugMode;

    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QCOMPARE(field(prefs, "UserOrganazationTextField")->text(), QStringLiteral("教務部"));
    QCOMPARE(field(prefs, "UserNameTextField")->text(), QStringLiteral(" 花子 "));
    QCOMPARE(label(prefs, "sensitiveValue")->text(), QStringLiteral("20"));
    QCOMPARE(label(prefs, "EAComDefValue")->text(), QStringLiteral("13"));
    QCOMPARE(box(prefs, "OnlyOneMarkCheckBox")->isChecked(), first);
    QCOMPARE(box(prefs, "showUnderBarCheckBox")->isChecked(), !first);
    QCOMPARE(box(prefs, "showVerticalBarAtTabCheckBox")->isChecked(), first);
    QCOMPARE(box(prefs, "includeUserNameCheckbox")->isChecked(), !first);
    QCOMPARE(box(prefs, "includeCardIDNameCheckbox")->isChecked(), first);
    QCOMPARE(box(prefs, "saveAsCSVFormat")->isChecked(), !first);
    // The EA caption, value and arrows are shown only in debug mode. The name is passed to
    // QVERIFY2 so a failure says which control.
    for (const char *name : {"labelEAComDefValue", "EAComDefValue", "EAComDefArrows"})
        QVERIFY2(control<QWidget>(prefs, name)->isVisible() == debugMode, name);
    // The threshold caption and its controls stay, whatever the mode.
    QVERIFY(label(prefs, "labelSense")->isVisible());
    QVERIFY(arrows(prefs, "senseArrows")->isVisible());
}

void PreferencesWindowTest::arrowsStepWithinLimits_data()
{
    QTest::addColumn<QString>("arrowsName");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    const QString sense = QStringLiteral("senseArrows");
    const QString senseValue = QStringLiteral("sensitiveValue");
    const QString ea = QStringLiteral("EAComDefArrows");
    const QString eaValue = QStringLiteral("EAComDefValue");
    // Both arrows step between 1 and 16. A refused step leaves the text as it was and beeps once.
    QTest::newRow("threshold up to 16") << sense << senseValue << "15" << true << "16" << 0;
    QTest::newRow("threshold up at 16") << sense << senseValue << "16" << true << "16" << 1;
    QTest::newRow("threshold down to 1") << sense << senseValue << "2" << false << "1" << 0;
    QTest::newRow("threshold down at 1") << sense << senseValue << "1" << false << "1" << 1;
    // A value above the range cannot go up but can come down one step, 20 to 19, so steps start
    // from the shown value rather than from a clamped one.
    QTest::newRow("threshold up at 20") << sense << senseValue << "20" << true << "20" << 1;
    QTest::newRow("threshold down from 20") << sense << senseValue << "20" << false << "19" << 0;
    // Text that is no number steps up to 1, just as 0 does in the EA rows. Stepping it down is
    // refused and leaves the text as it is.
    QTest::newRow("threshold up from no number") << sense << senseValue << "x" << true << "1" << 0;
    QTest::newRow("threshold down from no number") << sense << senseValue << "x" << false << "x" << 1;
    QTest::newRow("EA up to 16") << ea << eaValue << "15" << true << "16" << 0;
    QTest::newRow("EA up at 16") << ea << eaValue << "16" << true << "16" << 1;
    QTest::newRow("EA down to 1") << ea << eaValue << "2" << false << "1" << 0;
    QTest::newRow("EA down at 1") << ea << eaValue << "1" << false << "1" << 1;
    QTest::newRow("EA down from 0") << ea << eaValue << "0" << false << "0" << 1;
    QTest::newRow("EA up from 0") << ea << eaValue << "0" << true << "1" << 0;
}

void PreferencesWindowTest::arrowsStepWithinLimits()
{
    QFETCH(QString, arrowsName);
    QFETCH(QString, valueName);
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // 9 differs from what the window will show after its click, so the comparison at the end shows
    // the click never reached the main window.
    main->PelkoraEAComDefValue = 9;
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    const QByteArray fileBefore = readFileBytes(main->userSettingFile);
    QLabel *value = label(prefs, qPrintable(valueName));
    platform::UpDownArrows *stepper = arrows(prefs, qPrintable(arrowsName));
    // The start value goes straight into the window's label after opening, so it bypasses the copy
    // from the main window.
    value->setText(start);

    // Made just before the click, so it counts only that click's beeps.
    BeepCounter beepCounter;
    (up ? stepper->upButton() : stepper->downButton())->click();

    QCOMPARE(value->text(), expected);
    QCOMPARE(beepCounter.count(), beeps);
    // Nothing leaves the window before OK.
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("3"));
    QCOMPARE(main->PelkoraEAComDefValue, 9);
    QCOMPARE(readFileBytes(main->userSettingFile), fileBefore);
    QVERIFY(prefs->isVisible());
}

void PreferencesWindowTest::okStoresEverythingAndWritesFile_data()
{
    // Three mixed rows in which every two options differ at least once, so
    // that a value stored in the wrong place shows.
    QTest::addColumn<bool>("oneMark");
    QTest::addColumn<bool>("underbar");
    QTest::addColumn<bool>("verticalBar");
    QTest::addColumn<bool>("userName");
    QTest::addColumn<bool>("cardDefName");
    QTest::addColumn<bool>("csv");
    QTest::newRow("mix 1") << true << false << true << false << true << false;
    QTest::newRow("mix 2") << false << true << true << false << false << true;
    QTest::newRow("mix 3") << false << false << false << true << true << true;
}

void PreferencesWindowTest::okStoresEverythingAndWritesFile()
{
    QFETCH(bool, oneMark);
    QFETCH(bool, underbar);
    QFETCH(bool, verticalBar);
    QFETCH(bool, userName);
    QFETCH(bool, cardDefName);
    QFETCH(bool, csv);
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // The main window holds the opposite of every option, so each copy shows.
    setOptions(main, !oneMark, !underbar, !verticalBar, !userName, !cardDefName, !csv);
    main->sensitiveValue()->setText(QStringLiteral("7"));
    main->PelkoraEAComDefValue = 12;
    // With the counters set and the label drawn for the opposite one-mark option, the check after
    // OK shows that OK alone redrew the label.
    main->cardsInTotal = 10;
    main->cardsInRecent = 4;
    main->multiMarkCount = 3;
    main->multiMarkCards = 2;
    main->showCardsInLabel();
    // OK must set the main window's box without a clicked signal. A clicked signal would run the
    // box's own handler, which writes the file.
    QSignalSpy clicks(main->onlyOneMarkCheckbox(), &QCheckBox::clicked);

    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    // QPointer turns null once the window is destroyed. QTRY_VERIFY keeps polling and processing
    // events, so a deletion deferred to the event loop is still seen.
    QPointer<UserSettingWindow> guard = prefs;
    field(prefs, "UserOrganazationTextField")->setText(QStringLiteral("  教務部 "));
    // As pasted: line breaks in the middle and at the end.
    field(prefs, "UserNameTextField")->setText(QStringLiteral("山田\r\n花子\n"));
    setBox(prefs, "OnlyOneMarkCheckBox", oneMark);
    setBox(prefs, "showUnderBarCheckBox", underbar);
    setBox(prefs, "showVerticalBarAtTabCheckBox", verticalBar);
    setBox(prefs, "includeUserNameCheckbox", userName);
    setBox(prefs, "includeCardIDNameCheckbox", cardDefName);
    setBox(prefs, "saveAsCSVFormat", csv);
    // Two steps up from the main window's 7 give 9, and the EA step down from 12 gives 11. Both
    // values must reach the main window and the file only through OK.
    arrows(prefs, "senseArrows")->upButton()->click();
    arrows(prefs, "senseArrows")->upButton()->click();
    arrows(prefs, "EAComDefArrows")->downButton()->click();

    QTest::mouseClick(control<QPushButton>(prefs, "OKButton"), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());

    QCOMPARE(main->PelkoraUserOrganization, QStringLiteral("  教務部 "));
    // Each of CR and LF became one space, so the CR LF pair gives two spaces and the trailing LF
    // gives one. The surrounding spaces are kept, as with the organisation.
    QCOMPARE(main->PelkoraUserName, QStringLiteral("山田  花子 "));
    QCOMPARE(main->onlyOneMarkCheckbox()->isChecked(), oneMark);
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("9"));
    QCOMPARE(main->PelkoraSpaceToUnderbarFlg, underbar);
    QCOMPARE(main->PelkoraVerticalBarAtTabFlg, verticalBar);
    QCOMPARE(main->PelkoraIncludeUserNameInFilenameFLg, userName);
    QCOMPARE(main->PelkoraIncludeCardDefNameInFilenameFLg, cardDefName);
    QCOMPARE(main->PelkoraSaveAsCSVFormatFlg, csv);
    QCOMPARE(main->PelkoraEAComDefValue, 11);
    // Written lists the options in file order, which differs from the order setOptions takes them
    // in.
    QCOMPARE(readFileBytes(main->userSettingFile),
             settingsBytes({"  教務部 ", "山田  花子 ", "9", "11", oneMark, underbar, verticalBar,
                            cardDefName, csv, userName}));
    // The counter label follows the option at once; the check box's own
    // handler, which would write the file a second time, did not run.
    QCOMPARE(main->cardsInLabel()->text(), outputformat::counterLabelText({10, 4, 3, 2}, oneMark));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void PreferencesWindowTest::titleBarCloseStoresNothing()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // This makes one mark, vertical bar and card design name on, and the others off. The window's
    // edits below change some of each.
    setOptions(main, true, false, true, false, true, false);
    main->PelkoraEAComDefValue = 5;
    const QByteArray fileBefore = readFileBytes(main->userSettingFile);

    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QPointer<UserSettingWindow> guard = prefs;
    field(prefs, "UserNameTextField")->setText(QStringLiteral("別人"));
    field(prefs, "UserOrganazationTextField")->clear();
    setBox(prefs, "OnlyOneMarkCheckBox", false);
    setBox(prefs, "showUnderBarCheckBox", true);
    setBox(prefs, "saveAsCSVFormat", true);
    arrows(prefs, "senseArrows")->upButton()->click();
    arrows(prefs, "EAComDefArrows")->upButton()->click();
    // close() stands for the title-bar close button. The guard then shows that closing destroys
    // the window just as OK does.
    prefs->close();
    QTRY_VERIFY(guard.isNull());

    QCOMPARE(main->PelkoraUserName, QStringLiteral("山田 太郎"));
    QCOMPARE(main->PelkoraUserOrganization, QStringLiteral("北高校"));
    QVERIFY(main->onlyOneMarkCheckbox()->isChecked());
    QVERIFY(!main->PelkoraSpaceToUnderbarFlg);
    QVERIFY(!main->PelkoraSaveAsCSVFormatFlg);
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("3"));
    QCOMPARE(main->PelkoraEAComDefValue, 5);
    QCOMPARE(readFileBytes(main->userSettingFile), fileBefore);

    // The next opening builds a fresh window from the main window's values.
    UserSettingWindow *again = openFromMenu(main);
    QVERIFY(again);
    QCOMPARE(field(again, "UserNameTextField")->text(), QStringLiteral("山田 太郎"));
    QVERIFY(box(again, "OnlyOneMarkCheckBox")->isChecked());
    QCOMPARE(label(again, "sensitiveValue")->text(), QStringLiteral("3"));
    QCOMPARE(label(again, "EAComDefValue")->text(), QStringLiteral("5"));
}

void PreferencesWindowTest::eaControlsToggle()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    main->PelkoraEAComDefValue = 4;
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QPointer<UserSettingWindow> guard = prefs;
    const QList<QWidget *> eaControls{control<QWidget>(prefs, "labelEAComDefValue"),
                                      control<QWidget>(prefs, "EAComDefValue"),
                                      control<QWidget>(prefs, "EAComDefArrows")};
    auto eaShown = [&eaControls](bool shown) {
        for (QWidget *w : eaControls) {
            if (w->isVisible() != shown)
                return false;
        }
        return true;
    };
    QVERIFY(eaShown(true));
    // The EA value goes from 4 to 5, so the value stored after the toggling shows that this step
    // survived the hiding.
    arrows(prefs, "EAComDefArrows")->upButton()->click();

    // The caption's text runs under the threshold value's box; a press there
    // belongs to the caption too.
    auto *caption = control<platform::ClickableLabel>(prefs, "labelSense");
    // (125, 145) lies inside both the caption's rectangle (x 88 to 131) and the threshold value's
    // rectangle (x 119 to 145, y 135 to 154). childAt returns the caption, so the caption is
    // stacked above the value.
    QCOMPARE(prefs->childAt(125, 145), caption);
    // mapFrom turns the window point (125, 145) into (37, 10) in the caption's own coordinates.
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->mapFrom(prefs, QPoint(125, 145)));
    QVERIFY(eaShown(false));
    // Each press on the caption flips the three EA controls, so three presses end with them
    // hidden.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(eaShown(true));
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(eaShown(false));
    // Only this window's caption was pressed: still one window, still open.
    QCOMPARE(shownPreferences(), prefs);

    // Hidden, the value is stored all the same.
    QTest::mouseClick(control<QPushButton>(prefs, "OKButton"), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(main->PelkoraEAComDefValue, 5);
    QVERIFY(readFileBytes(main->userSettingFile).contains("\n3\n5\nL7\n"));
}

void PreferencesWindowTest::secondRequestKeepsEditsAndMainWindowStaysLive()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // From the main window's threshold caption this time.
    QTest::mouseClick(main->labelSense(), Qt::LeftButton);
    UserSettingWindow *prefs = shownPreferences();
    QVERIFY(prefs);
    field(prefs, "UserNameTextField")->setText(QStringLiteral("編集中"));
    setBox(prefs, "showVerticalBarAtTabCheckBox", true);
    // 3 steps down to 2. This edit must still be there after the second request.
    arrows(prefs, "senseArrows")->downButton()->click();

    // The menu item gets the same window, edits and all.
    QCOMPARE(openFromMenu(main), prefs);
    // The window the program keeps as its current preferences window is the very one on screen.
    QCOMPARE(getUserSettingWindow(), prefs);
    QCOMPARE(field(prefs, "UserNameTextField")->text(), QStringLiteral("編集中"));
    QVERIFY(box(prefs, "showVerticalBarAtTabCheckBox")->isChecked());
    QCOMPARE(label(prefs, "sensitiveValue")->text(), QStringLiteral("2"));

    // Not modal: the main window's own controls work meanwhile ...
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The main window's own arrow changes its threshold from 3 to 4 and writes the file at once.
    // The file then shows 4 with the EA default 1 before L7.
    main->senseArrows()->upButton()->click();
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("4"));
    QVERIFY(readFileBytes(main->userSettingFile).contains("\n4\n1\nL7\n"));
    // ... and OK puts the window's copy over that change.
    prefs->OKButton()->click();
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("2"));
    QCOMPARE(main->PelkoraUserName, QStringLiteral("編集中"));
    QVERIFY(readFileBytes(main->userSettingFile).contains("\n編集中\n2\n1\nL7\n"));
}

void PreferencesWindowTest::minimisedWindowComesBackRestored()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    field(prefs, "UserNameTextField")->setText(QStringLiteral("編集中"));

    prefs->setWindowState(Qt::WindowMinimized);
    // Events are processed so the state change takes effect before isMinimized is read.
    QCoreApplication::processEvents();
    QVERIFY(prefs->isMinimized());
    QTest::mouseClick(main->labelSense(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(shownPreferences(), prefs);
    // Asking for the window again clears the minimised state, leaving no state at all because the
    // window was not maximised before.
    QCOMPARE(prefs->windowState(), Qt::WindowNoState);

    // Minimised from maximised, it comes back maximised.
    prefs->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QVERIFY(prefs->isMinimized());
    QCOMPARE(openFromMenu(main), prefs);
    QCoreApplication::processEvents();
    QCOMPARE(prefs->windowState(), Qt::WindowMaximized);
    QCOMPARE(field(prefs, "UserNameTextField")->text(), QStringLiteral("編集中"));
}

void PreferencesWindowTest::escapeDoesNothingReturnIsOk()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QPointer<UserSettingWindow> guard = prefs;
    QLineEdit *name = field(prefs, "UserNameTextField");
    name->setText(QStringLiteral("花子"));

    // Escape is sent both to the field and to the window itself; neither closes the window nor
    // stores the edit.
    QTest::keyClick(name, Qt::Key_Escape);
    QTest::keyClick(prefs, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!guard.isNull());
    QVERIFY(prefs->isVisible());
    QCOMPARE(main->PelkoraUserName, QStringLiteral("山田 太郎"));

    // Return in the name field acts on the default OK button (see windowProperties), so it stores
    // the values, writes the file and closes the window.
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(main->PelkoraUserName, QStringLiteral("花子"));
    // The organisation line is still the one from someone(), and the new name follows it.
    QVERIFY(readFileBytes(main->userSettingFile).contains("\n北高校\n花子\n"));
}

void PreferencesWindowTest::emptiedIdentityBringsFirstRunBack()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    field(prefs, "UserNameTextField")->clear();
    field(prefs, "UserOrganazationTextField")->clear();
    prefs->OKButton()->click();
    QCOMPARE(main->PelkoraUserName, QString());
    QCOMPARE(main->PelkoraUserOrganization, QString());
    // Both identity lines are now empty, between the version line and the threshold 3.
    QVERIFY(readFileBytes(main->userSettingFile)
                    .startsWith("User setting file for Pelkora.\nversion 1.00\n\n\n3\n"));
    // The program is started again over the file that was just written.
    destroyMainWindow();

    // Scripts the first-run prompt that the empty organisation and name bring back. The count
    // below requires that the prompt is shown exactly once during the restart.
    FirstRunAnswer closed({});
    QVERIFY(getMainWindow()->startedUp());
    QCOMPARE(closed.timesShown(), 1);
}

void PreferencesWindowTest::failedWriteOnOk()
{
    mainWindow *main = startProgram(someone());
    QVERIFY(main);
    // The settings file has become a folder with something in it.
    const QString path = main->userSettingFile;
    // The settings file is replaced by a folder holding a file, so OK's write must fail. The kept
    // file shows whether anything in its place was touched.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    const QString inside = QDir(path).filePath(QStringLiteral("keep.txt"));
    writeFileBytes(inside, "kept\n");

    UserSettingWindow *prefs = openFromMenu(main);
    QVERIFY(prefs);
    QPointer<UserSettingWindow> guard = prefs;
    field(prefs, "UserNameTextField")->setText(QStringLiteral("新しい名前"));
    arrows(prefs, "senseArrows")->upButton()->click();
    prefs->OKButton()->click();
    // Events are processed so that anything queued by the failed OK, such as a deferred close, has
    // run before the checks.
    QCoreApplication::processEvents();

    // One message naming the file; the values are in the main window; the
    // window stays open and what stood in the file's place is untouched.
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("userSettingFile.txt")),
             qPrintable(m_dialogs->messages().first()));
    // The values reach the main window before the write fails, so memory and file now disagree.
    // The window stays open, so OK can be tried again.
    QCOMPARE(main->PelkoraUserName, QStringLiteral("新しい名前"));
    QCOMPARE(main->sensitiveValue()->text(), QStringLiteral("4"));
    QVERIFY(!guard.isNull());
    QVERIFY(prefs->isVisible());
    QCOMPARE(getUserSettingWindow(), prefs);
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(readFileBytes(inside), QByteArray("kept\n"));

    // Once the way is clear, OK again writes and closes.
    QVERIFY(QDir(path).removeRecursively());
    // With the folder gone, the second OK writes and closes. The message count stays at 1, so this
    // OK raises no new message.
    prefs->OKButton()->click();
    QTRY_VERIFY(guard.isNull());
    QVERIFY(readFileBytes(main->userSettingFile).contains("\n北高校\n新しい名前\n4\n"));
    QCOMPARE(m_dialogs->messages().size(), 1);
}

void PreferencesWindowTest::okLeavesSeparatorUntilCardPopupChanges()
{
    // The vertical bar is on in the file, but start-up compiles before it
    // reads the settings.
    UserSettings settings = someone();
    settings.verticalBarAtTab = true;
    settings.onlyOneMark = false;
    mainWindow *main = startProgram(settings);
    QVERIFY(main);
    QVERIFY(main->PelkoraVerticalBarAtTabFlg);
    // Row 0 of the card popup was compiled at start-up, before the settings switched the bar on.
    QCOMPARE(main->cardListPopup()->currentIndex(), 0);
    // Under the built-in row 0, "01230 X150 Z": column 0 unread, then groups
    // of one and of two.
    const auto decoded = [main] {
        main->myCardProc.buffStr.setText(QStringLiteral("1@\r2@\r3@\r4@\r5@\r"));
        return main->myCardProc.getCertainString();
    };
    // Periods between the groups show that the compiled row still uses the separator chosen before
    // the settings were read.
    QCOMPARE(decoded(), QStringLiteral("2.34.5"));

    // The lambda captures this for m_dialogs. A failed QVERIFY or QCOMPARE inside it returns only
    // from the lambda; the failure is recorded, yet the test function goes on to its next line.
    const auto okWith = [this, main](bool verticalBar) {
        UserSettingWindow *prefs = openFromMenu(main);
        QVERIFY(prefs);
        QPointer<UserSettingWindow> guard = prefs;
        // On opening, the box shows the main window's current flag: on for the first call and on
        // again for the second, since the first call left it on.
        QCOMPARE(box(prefs, "showVerticalBarAtTabCheckBox")->isChecked(), main->PelkoraVerticalBarAtTabFlg);
        setBox(prefs, "showVerticalBarAtTabCheckBox", verticalBar);
        QTest::mouseClick(control<QPushButton>(prefs, "OKButton"), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(main->PelkoraVerticalBarAtTabFlg, verticalBar);
        QVERIFY(m_dialogs->messages().isEmpty());
    };

    // OK with the option ticked compiles nothing.
    okWith(true);
    QCOMPARE(decoded(), QStringLiteral("2.34.5"));
    // Moving away and back recompiles row 0 with the current flag, and only then do bars replace
    // the periods.
    main->cardListPopup()->setCurrentIndex(1);
    main->cardListPopup()->setCurrentIndex(0);
    QCOMPARE(decoded(), QStringLiteral("2|34|5"));

    // Nor does OK with it cleared: the bar stays until the next change.
    okWith(false);
    QCOMPARE(decoded(), QStringLiteral("2|34|5"));
    // Another change of popup selection recompiles row 0 with the flag now off, and the periods
    // come back.
    main->cardListPopup()->setCurrentIndex(2);
    main->cardListPopup()->setCurrentIndex(0);
    QCOMPARE(decoded(), QStringLiteral("2.34.5"));
}
