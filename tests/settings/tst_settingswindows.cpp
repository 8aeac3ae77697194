// The main window's load and save of the two files, and the about dialog in
// its two states.
#include "settingstests.h"

#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "platform/ioerror.h"
#include "platform/serialportlist.h"
#include "settings/aboutwindow.h"
#include "settings/usersettingsfile.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace {

// Typing, one key event per character, as keyClicks does for ASCII.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Shows the dialog modally as the program does and runs `act` inside its
// modal loop, as the user would. Returns once the dialog has closed; fails the
// test (and closes it) if `act` leaves it open.
void execWhile(aboutWindow *dialog, const std::function<void(aboutWindow *)> &act)
{
    // The dialog may be deleted once it closes, so the later check goes through this pointer,
    // which turns null instead of dangling.
    QPointer<aboutWindow> guard = dialog;
    bool stillOpen = false;
    // A zero-time timer with the dialog as context fires only after exec() has entered its modal
    // loop, so `act` runs against a shown, modal dialog, and the call is dropped if the dialog is
    // already gone.
    QTimer::singleShot(0, dialog, [&] {
        act(dialog);
        // Lets events queued by `act`, such as a close or an accept, take effect before visibility
        // is judged, so a dialog on its way out is not counted as left open.
        QCoreApplication::processEvents();
        if (guard && guard->isVisible()) {
            stillOpen = true;
            // Closing here ends exec() below; without it a dialog that `act` fails to dismiss
            // would block the test forever.
            guard->close();
        }
    });
    // Blocks in the dialog's own event loop until it closes; the timer above is what drives it.
    dialog->exec();
    QVERIFY2(!stillOpen, "the dialog was still open");
}

} // namespace

void SettingsWindowsTest::initTestCase()
{
    // For the whole test class the port list comes back empty, so no window built here enumerates
    // real serial ports.
    platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>(); });
}

void SettingsWindowsTest::cleanupTestCase()
{
    // Undoes the provider installed in initTestCase.
    platform::SerialPortList::setProvider({});
}

void SettingsWindowsTest::init()
{
    // Each test gets fresh folders and dialog scripting, so files and recorded messages never
    // carry over from one test to the next.
    m_folders = std::make_unique<TempFolders>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    QVERIFY(m_folders->isValid());
    // Both paths are pointed into the temporary documents folder right after construction, before
    // any test loads or saves, so real user files are never read or written.
    m_window = std::make_unique<mainWindow>();
    m_window->userSettingFile = QDir(m_folders->documents()).filePath(QStringLiteral("userSettingFile.txt"));
    m_window->userStatusFile = QDir(m_folders->documents()).filePath(QStringLiteral("userStatusFile.txt"));
}

void SettingsWindowsTest::cleanup()
{
    // Teardown runs in the reverse order of setup: the windows go first, then the dialog
    // scripting, and the temporary folders last, after nothing can still use them.
    destroyMainWindow();
    m_window.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void SettingsWindowsTest::loadWithoutFileSetsLoaderDefaults_data()
{
    QTest::addColumn<bool>("pathSet");
    // "no file" keeps a path whose file does not exist; "file not named" clears the path to empty.
    QTest::newRow("no file") << true;
    QTest::newRow("file not named") << false;
}

void SettingsWindowsTest::loadWithoutFileSetsLoaderDefaults()
{
    QFETCH(bool, pathSet);
    mainWindow &w = *m_window;
    // The path is kept before it may be cleared, so the last check can confirm that nothing was
    // created at the original location in either row.
    const QString path = w.userSettingFile;
    if (!pathSet)
        w.userSettingFile.clear();

    // These are a fresh window's own widget defaults, checked first so the later checks show what
    // the loader changed.
    QCOMPARE(w.sensitiveValue()->text(), QStringLiteral("3"));
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());
    // Every field starts away from its load default, so each check after loading proves that the
    // loader actually reset it.
    w.PelkoraUserName = QStringLiteral("name");
    w.PelkoraUserOrganization = QStringLiteral("org");
    w.PelkoraSpaceToUnderbarFlg = false;
    w.PelkoraIncludeCardDefNameInFilenameFLg = false;
    w.PelkoraIncludeUserNameInFilenameFLg = false;
    w.PelkoraSaveAsCSVFormatFlg = false;
    w.PelkoraVerticalBarAtTabFlg = true;
    w.PelkoraEAComDefValue = 9;
    w.sensitiveValue()->setText(QStringLiteral("7"));
    w.onlyOneMarkCheckbox()->setChecked(false);

    w.loadUserSetting();

    // Without a file the loader sets empty strings, four flags to true and the numeric value to 1.
    QCOMPARE(w.PelkoraUserName, QString());
    QCOMPARE(w.PelkoraUserOrganization, QString());
    QVERIFY(w.PelkoraSpaceToUnderbarFlg);
    QVERIFY(w.PelkoraIncludeCardDefNameInFilenameFLg);
    QVERIFY(w.PelkoraIncludeUserNameInFilenameFLg);
    QVERIFY(w.PelkoraSaveAsCSVFormatFlg);
    QCOMPARE(w.PelkoraEAComDefValue, 1);
    // Not the loader's to default: they keep what they held.
    QVERIFY(w.PelkoraVerticalBarAtTabFlg);
    QCOMPARE(w.sensitiveValue()->text(), QStringLiteral("7"));
    QVERIFY(!w.onlyOneMarkCheckbox()->isChecked());
    // Loading with no file must not create one as a side effect.
    QVERIFY(!QFile::exists(path));
}

void SettingsWindowsTest::loadSetsCheckBoxWithoutWriting()
{
    mainWindow &w = *m_window;
    // Line 7 differs from what a save would write, so any write shows.
    QStringList lines = formatUserSettingFile(UserSettings{});
    // Index 2 holds the organisation and index 10 holds the mark mode, the same position the save
    // test reads the first option from.
    lines[2] = QStringLiteral("教務部");
    lines[10] = QStringLiteral("MultiMarks");
    lines[6] = QStringLiteral("not what a save writes");
    writeFileLines(w.userSettingFile, lines);
    // This byte snapshot detects any write, even one that restores the same values.
    const QByteArray before = readFileBytes(w.userSettingFile);
    // Qt emits clicked only for user clicks or click(), not for setChecked, so a count of 0 shows
    // the loader set the state directly.
    QSignalSpy clicks(w.onlyOneMarkCheckbox(), &QCheckBox::clicked);
    // Checked at the start, so a change to unchecked can only come from the file.
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());

    w.loadUserSetting();

    QVERIFY(!w.onlyOneMarkCheckbox()->isChecked());
    QCOMPARE(w.PelkoraUserOrganization, QStringLiteral("教務部"));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(readFileBytes(w.userSettingFile), before);

    // And back: "OneMark" checks it, again without a write.
    lines[10] = QStringLiteral("OneMark");
    writeFileLines(w.userSettingFile, lines);
    // A fresh snapshot is needed because the file was just rewritten.
    const QByteArray checkedFile = readFileBytes(w.userSettingFile);
    w.loadUserSetting();
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());
    QCOMPARE(readFileBytes(w.userSettingFile), checkedFile);
}

void SettingsWindowsTest::saveThenLoadGivesEverythingBack_data()
{
    // The six options: only one mark, underbar, vertical bar, card name in
    // the file name, CSV, user name in the file name.
    QTest::addColumn<QList<bool>>("options");
    // "on", "off" and the two alternating rows give each of the six lines both of its values,
    // independently of its neighbours.
    QTest::newRow("options on") << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("options off") << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("mixed") << QList<bool>{true, false, true, false, true, false};
    QTest::newRow("mixed the other way") << QList<bool>{false, true, false, true, false, true};
    // The card-name line and the user-name line both write "notInclude" when off; here only the
    // first is on, so the loader must tell the two apart by position, not by word.
    QTest::newRow("card name, not user name") << QList<bool>{false, false, false, true, false, false};
}

void SettingsWindowsTest::saveThenLoadGivesEverythingBack()
{
    QFETCH(QList<bool>, options);
    mainWindow &w = *m_window;
    // The trailing blank in the name checks that the name survives saving and loading without
    // being trimmed.
    w.PelkoraUserOrganization = QStringLiteral("県立第一高等学校");
    w.PelkoraUserName = QStringLiteral("山田 花子 ");
    w.sensitiveValue()->setText(QStringLiteral("12"));
    w.PelkoraEAComDefValue = 16;
    w.onlyOneMarkCheckbox()->setChecked(options[0]);
    w.PelkoraSpaceToUnderbarFlg = options[1];
    w.PelkoraVerticalBarAtTabFlg = options[2];
    w.PelkoraIncludeCardDefNameInFilenameFLg = options[3];
    w.PelkoraSaveAsCSVFormatFlg = options[4];
    w.PelkoraIncludeUserNameInFilenameFLg = options[5];
    w.saveUserSetting();

    const QByteArray bytes = readFileBytes(w.userSettingFile);
    // 29 newlines and a final newline mean exactly 29 complete lines.
    QCOMPARE(bytes.count('\n'), 29);
    QVERIFY(bytes.endsWith('\n'));
    // Organisation, name, threshold and numeric value must sit on consecutive lines in this order,
    // and the leading newline shows that the organisation is not the first line.
    QVERIFY(bytes.contains("\n県立第一高等学校\n山田 花子 \n12\n16\n"));
    const QList<QByteArray> optionLines = bytes.split('\n').mid(10, 6);
    QCOMPARE(optionLines, (QList<QByteArray>{options[0] ? "OneMark" : "MultiMarks",
                                             options[1] ? "SpaceToUnderbar" : "Space",
                                             options[2] ? "VerticalBar" : "Period",
                                             options[3] ? "includeCardDefNameInFilename" : "notInclude",
                                             options[4] ? "saveAs CSV Format." : "saveAs plain text Format.",
                                             options[5] ? "includeUserNameInFilename" : "notInclude"}));

    // A second window loads the same file, so every value it shows must have come from the disk
    // and not from memory.
    mainWindow other;
    other.userSettingFile = w.userSettingFile;
    // These two start opposite to the saved values because the loader leaves them alone when there
    // is no file; only a real read can make them match.
    other.onlyOneMarkCheckbox()->setChecked(!options[0]);
    other.PelkoraVerticalBarAtTabFlg = !options[2];
    other.loadUserSetting();
    QCOMPARE(other.PelkoraUserOrganization, w.PelkoraUserOrganization);
    QCOMPARE(other.PelkoraUserName, w.PelkoraUserName);
    QCOMPARE(other.sensitiveValue()->text(), QStringLiteral("12"));
    QCOMPARE(other.PelkoraEAComDefValue, 16);
    QCOMPARE((QList<bool>{other.onlyOneMarkCheckbox()->isChecked(), other.PelkoraSpaceToUnderbarFlg,
                          other.PelkoraVerticalBarAtTabFlg, other.PelkoraIncludeCardDefNameInFilenameFLg,
                          other.PelkoraSaveAsCSVFormatFlg, other.PelkoraIncludeUserNameInFilenameFLg}),
             options);
}

void SettingsWindowsTest::statusSaveAndLoad()
{
    mainWindow &w = *m_window;
    // Four distinct values, so two swapped fields would show up.
    w.cardsInTotal = 250;
    w.cardsInRecent = 50;
    w.multiMarkCount = 7;
    w.multiMarkCards = 3;
    w.saveUserStatus();
    // The status file has 19 lines.
    QCOMPARE(readFileBytes(w.userStatusFile).count('\n'), 19);

    mainWindow other;
    other.userStatusFile = w.userStatusFile;
    // Starting from 1 shows that loading overwrites the counter instead of keeping it.
    other.cardsInTotal = 1;
    other.loadUserStatus();
    QCOMPARE(other.cardsInTotal, 250);
    QCOMPARE(other.cardsInRecent, 50);
    QCOMPARE(other.multiMarkCount, 7);
    QCOMPARE(other.multiMarkCards, 3);
    // Loading also refreshes the label, not just the counters.
    QVERIFY(other.cardsInLabel()->text().contains(QStringLiteral("250")));

    // Without the file every counter starts from 0, and the label says so.
    QVERIFY(QFile::remove(w.userStatusFile));
    other.loadUserStatus();
    QCOMPARE(other.cardsInTotal, 0);
    QCOMPARE(other.cardsInRecent, 0);
    QCOMPARE(other.multiMarkCount, 0);
    QCOMPARE(other.multiMarkCards, 0);
    QVERIFY(!other.cardsInLabel()->text().contains(QStringLiteral("250")));
    // As with the settings file, loading a missing status file leaves it missing.
    QVERIFY(!QFile::exists(w.userStatusFile));
}

void SettingsWindowsTest::failedWritesThrowAndKeepMemory_data()
{
    // `statusFile` picks which save runs; `pathSet` picks a path that cannot be created or an
    // empty path.
    QTest::addColumn<bool>("statusFile");
    QTest::addColumn<bool>("pathSet");
    QTest::newRow("settings, folder is a file") << false << true;
    QTest::newRow("status, folder is a file") << true << true;
    QTest::newRow("settings, not named") << false << false;
    QTest::newRow("status, not named") << true << false;
}

void SettingsWindowsTest::failedWritesThrowAndKeepMemory()
{
    QFETCH(bool, statusFile);
    QFETCH(bool, pathSet);
    mainWindow &w = *m_window;
    // A regular file is used as if it were a folder, so opening anything under it fails at the
    // system level.
    const QString blocker = QDir(m_folders->documents()).filePath(QStringLiteral("plainfile"));
    writeFileLines(blocker, {QStringLiteral("x")});
    const QString path = pathSet ? QDir(blocker).filePath(QStringLiteral("file.txt")) : QString();
    w.userSettingFile = path;
    w.userStatusFile = path;
    w.PelkoraUserName = QStringLiteral("山田");
    w.cardsInTotal = 5;

    bool ioError = false;
    bool otherError = false;
    try {
        statusFile ? w.saveUserStatus() : w.saveUserSetting();
    } catch (const platform::IoError &) {
        ioError = true;
    } catch (const std::logic_error &) {
        otherError = true;
    }
    // Each row expects exactly one kind of failure: an I/O error for an unwritable path and a
    // logic error for an empty one.
    QCOMPARE(ioError, pathSet);
    QCOMPARE(otherError, !pathSet);
    // A failed save leaves the values in memory unchanged.
    QCOMPARE(w.PelkoraUserName, QStringLiteral("山田"));
    QCOMPARE(w.cardsInTotal, 5);
    // Under a guard, as in every handler, it ends in one message.
    QVERIFY(!platform::runGuarded([&] { statusFile ? w.saveUserStatus() : w.saveUserSetting(); }));
    // The guard turns the exception into one recorded message instead of a crash.
    QCOMPARE(m_dialogs->messages().size(), 1);
}

void SettingsWindowsTest::aboutWindowControls()
{
    auto *dialog = new aboutWindow(m_window.get());
    // Watches for the deletion that closing triggers at the end of the test.
    QPointer<aboutWindow> guard = dialog;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pelkora について"));
    QCOMPARE(dialog->size(), QSize(468, 270));
    // Equal minimum and maximum sizes make the dialog fixed-size.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    const QList<QPair<const char *, QWidget *>> controls{
        {"OKButton", dialog->OKButton()},
        {"Label1", dialog->Label1()},
        {"Label2", dialog->Label2()},
        {"Label3", dialog->Label3()},
        {"Label5", dialog->Label5()},
        {"Label6", dialog->Label6()},
        {"Label7", dialog->Label7()},
        {"UserOrganazationTextField", dialog->UserOrganazationTextField()},
        {"UserNameTextField", dialog->UserNameTextField()},
    };
    // Each accessor must be non-null and must be the child found under that object name; the focus
    // test depends on these names. Labels must show plain text, so that a name the user typed is
    // never read as markup.
    for (const auto &[name, control] : controls) {
        QVERIFY2(control, name);
        QCOMPARE(dialog->findChild<QWidget *>(QLatin1String(name)), control);
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // Each caption in its own place: the organisation's above its field, the
    // name's above the other.
    const QList<std::tuple<QWidget *, QString, QRect>> placed{
        {dialog->Label1(), QStringLiteral("Pelkora ( for OMR card readers)"), QRect(69, 21, 330, 27)},
        {dialog->Label5(), QStringLiteral("version 1.15 (2026.09.30)"), QRect(69, 41, 330, 27)},
        {dialog->Label6(), QStringLiteral("所属"), QRect(69, 128, 330, 19)},
        {dialog->Label7(), QStringLiteral("利用者氏名"), QRect(69, 170, 330, 19)},
        {dialog->OKButton(), QStringLiteral("OK"), QRect(194, 230, 80, 20)},
        {dialog->UserOrganazationTextField(), QString(), QRect(89, 146, 289, 22)},
        {dialog->UserNameTextField(), QString(), QRect(89, 191, 289, 22)},
    };
    // Labels and the button are checked for text and position; the two fields are neither, so only
    // their geometry is compared.
    for (const auto &[control, text, rect] : placed) {
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
        else if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), text);
        QCOMPARE(control->geometry(), rect);
    }
    // Only the position of these two labels is fixed; their text only has to be present.
    QCOMPARE(dialog->Label2()->geometry(), QRect(69, 74, 330, 19));
    QCOMPARE(dialog->Label3()->geometry(), QRect(69, 93, 330, 22));
    QVERIFY(!dialog->Label2()->text().isEmpty());
    QVERIFY(!dialog->Label3()->text().isEmpty());
    // The OK button is the default, which is why Return in a field works as OK in the entry-state
    // test.
    QVERIFY(dialog->OKButton()->isDefault());

    // No length limit: a long name is taken whole.
    const QString longName(100000, QLatin1Char('x'));
    dialog->UserNameTextField()->setText(longName);
    QCOMPARE(dialog->UserNameTextField()->text(), longName);

    // Closed without being shown, it is still gone.
    dialog->close();
    // The deletion happens on a later pass of the event loop, so QTRY_VERIFY keeps processing
    // events until the pointer clears.
    QTRY_VERIFY(guard.isNull());
}

void SettingsWindowsTest::entryStateOkCopiesUntrimmed_data()
{
    QTest::addColumn<bool>("byReturnKey");
    QTest::newRow("OK clicked") << false;
    QTest::newRow("Return in the name field") << true;
}

void SettingsWindowsTest::entryStateOkCopiesUntrimmed()
{
    QFETCH(bool, byReturnKey);
    mainWindow &w = *m_window;
    auto *dialog = new aboutWindow(&w);
    QPointer<aboutWindow> guard = dialog;
    // A fresh window has no name, so the dialog opens in its entry state: both fields enabled, and
    // the name field empty.
    QVERIFY(dialog->UserNameTextField()->isEnabled());
    QVERIFY(dialog->UserOrganazationTextField()->isEnabled());
    QCOMPARE(dialog->UserNameTextField()->text(), QString());

    execWhile(dialog, [byReturnKey](aboutWindow *d) {
        // Typed key by key with leading and trailing blanks, to show that OK does not trim the
        // organisation.
        typeText(d->UserOrganazationTextField(), QStringLiteral("  教務部 "));
        // As pasted: a line break in the middle and at the end.
        d->UserNameTextField()->setText(QStringLiteral(" 山田\r\n花子\n"));
        if (byReturnKey)
            QTest::keyClick(d->UserNameTextField(), Qt::Key_Return);
        else
            QTest::mouseClick(d->OKButton(), Qt::LeftButton);
    });
    // Accepting deletes the dialog as well as closing it.
    QVERIFY(guard.isNull());
    QCOMPARE(w.PelkoraUserOrganization, QStringLiteral("  教務部 "));
    // Each of the three line-break characters becomes one blank: " 山田\r\n花子\n" gives " 山田", then
    // two blanks, then "花子", then one blank; nothing is trimmed.
    QCOMPARE(w.PelkoraUserName, QStringLiteral(" 山田  花子 "));
    // The caller writes the file, not the dialog.
    QVERIFY(!QFile::exists(w.userSettingFile));
}

void SettingsWindowsTest::entryStateOkWithEmptyFields()
{
    mainWindow &w = *m_window;
    // OK with nothing typed copies two empty strings and does not fail.
    execWhile(new aboutWindow(&w), [](aboutWindow *d) { d->OKButton()->click(); });
    QCOMPARE(w.PelkoraUserName, QString());
    QCOMPARE(w.PelkoraUserOrganization, QString());
}

void SettingsWindowsTest::focusWhenTheDialogOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focus");
    // An empty name opens the dialog in its entry state with focus on the organisation field; a
    // stored name opens the display state with focus on OK.
    QTest::newRow("first run") << QString() << QStringLiteral("UserOrganazationTextField");
    QTest::newRow("display") << QStringLiteral("山田") << QStringLiteral("OKButton");
}

// Typing goes where the focus is, on the first run into the organisation;
// Return then presses OK.
void SettingsWindowsTest::focusWhenTheDialogOpens()
{
    QFETCH(QString, name);
    QFETCH(QString, focus);
    mainWindow &w = *m_window;
    w.PelkoraUserName = name;
    QString focused;
    execWhile(new aboutWindow(&w), [&](aboutWindow *d) {
        // The dialog must be active first; until then focusWidget does not reflect where the
        // dialog put its focus.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QWidget *widget = QApplication::focusWidget();
        QVERIFY(widget);
        focused = widget->objectName();
        // In the display state the typing lands on the button and is ignored, while Return presses
        // OK in both states.
        QTest::keyClicks(widget, QStringLiteral("abc"));
        QTest::keyClick(widget, Qt::Key_Return);
    });
    QCOMPARE(focused, focus);
    // The organisation receives "abc" only on a first run; otherwise it stays empty, as the fresh
    // window had it.
    QCOMPARE(w.PelkoraUserOrganization, name.isEmpty() ? QStringLiteral("abc") : QString());
    QCOMPARE(w.PelkoraUserName, name);
}

void SettingsWindowsTest::displayStateCopiesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("organization");
    QTest::newRow("name only") << QStringLiteral("山田") << QString();
    QTest::newRow("organisation only") << QString() << QStringLiteral("教務部");
    // A name of one blank counts as set, so the state depends on the name being empty, not on it
    // being blank.
    QTest::newRow("a single blank") << QStringLiteral(" ") << QString();
}

void SettingsWindowsTest::displayStateCopiesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, organization);
    mainWindow &w = *m_window;
    w.PelkoraUserName = name;
    w.PelkoraUserOrganization = organization;
    auto *dialog = new aboutWindow(&w);
    // In the display state both fields are disabled and show the current values.
    QVERIFY(!dialog->UserNameTextField()->isEnabled());
    QVERIFY(!dialog->UserOrganazationTextField()->isEnabled());
    QCOMPARE(dialog->UserNameTextField()->text(), name);
    QCOMPARE(dialog->UserOrganazationTextField()->text(), organization);

    execWhile(dialog, [](aboutWindow *d) {
        // setText still works on disabled fields, so OK finds changed text; the values kept
        // afterwards prove that the display state copies nothing.
        d->UserNameTextField()->setText(QStringLiteral("changed"));
        d->UserOrganazationTextField()->setText(QStringLiteral("changed"));
        d->OKButton()->click();
    });
    QCOMPARE(w.PelkoraUserName, name);
    QCOMPARE(w.PelkoraUserOrganization, organization);
}

void SettingsWindowsTest::titleBarCloseCopiesNothing()
{
    mainWindow &w = *m_window;
    auto *dialog = new aboutWindow(&w);
    QPointer<aboutWindow> guard = dialog;
    execWhile(dialog, [](aboutWindow *d) {
        typeText(d->UserNameTextField(), QStringLiteral("山田"));
        // close() is the same path as the title bar's close button; the typed name must be
        // dropped.
        d->close();
    });
    QVERIFY(guard.isNull());
    QCOMPARE(w.PelkoraUserName, QString());
    QCOMPARE(w.PelkoraUserOrganization, QString());
}

void SettingsWindowsTest::escapeDoesNothing()
{
    mainWindow &w = *m_window;
    bool openAfterEscape = false;
    execWhile(new aboutWindow(&w), [&openAfterEscape](aboutWindow *d) {
        typeText(d->UserNameTextField(), QStringLiteral("山田"));
        // Escape goes both to the field and to the dialog itself, the two places a QDialog could
        // react to it by closing.
        QTest::keyClick(d->UserNameTextField(), Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Visibility is recorded before OK closes the dialog, which is what lets execWhile return.
        openAfterEscape = d->isVisible();
        d->OKButton()->click();
    });
    QVERIFY(openAfterEscape);
    // The name typed before Escape still reaches the window, so Escape neither closed the dialog
    // nor cleared the field.
    QCOMPARE(w.PelkoraUserName, QStringLiteral("山田"));
}

void SettingsWindowsTest::oneAboutWindowAtATime()
{
    // The program's own main window, started with an identity on file so
    // that no first-run dialog stops the start-up.
    const QString dataFolder = QDir(m_folders->documents()).filePath(QStringLiteral("Pelkorafolder"));
    // The data folder must exist before the settings file can be written into it.
    QVERIFY(QDir().mkpath(dataFolder));
    UserSettings settings;
    settings.name = QStringLiteral("山田");
    settings.threshold = QStringLiteral("3");
    writeFileLines(QDir(dataFolder).filePath(QStringLiteral("userSettingFile.txt")),
                   formatUserSettingFile(settings));
    // The window built through the program's own start-up, not the test's m_window.
    mainWindow *main = getMainWindow();
    QVERIFY(main->startedUp());

    aboutWindow *first = getAboutWindow();
    // While the first dialog exists, asking again returns that same dialog instead of opening a
    // second one.
    QCOMPARE(getAboutWindow(), first);
    // A name is on file, so this dialog opens in its display state.
    QVERIFY(!first->UserNameTextField()->isEnabled());
    QPointer<aboutWindow> guard = first;
    execWhile(first, [](aboutWindow *d) { d->OKButton()->click(); });
    QVERIFY(guard.isNull());

    // Cleared in the meantime, the identity is asked for again.
    main->PelkoraUserName.clear();
    // The first dialog is gone, so a new one is built, and with the name cleared it opens in its
    // entry state.
    aboutWindow *second = getAboutWindow();
    QVERIFY(second->UserNameTextField()->isEnabled());
    execWhile(second, [](aboutWindow *d) {
        d->UserNameTextField()->setText(QStringLiteral("花子"));
        d->OKButton()->click();
    });
    QCOMPARE(main->PelkoraUserName, QStringLiteral("花子"));
    // Destroyed here, before cleanup runs, so the next test starts without the program's main
    // window.
    destroyMainWindow();
}
