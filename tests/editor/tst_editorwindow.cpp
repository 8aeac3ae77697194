// The card definition editor window over a started main window: its
// controls, the listing state, new, duplicate, edit and delete, and what
// reaches the card definitions file.
#include "editortests.h"
#include "editorhelpers.h"

#include "app/app.h"
#include "carddef/cardproc.h"
#include "support/recordfields.h"
#include "editor/carddefsettingwindow.h"
#include "editor/framedpanel.h"
#include "mainwindow/mainwindow.h"
#include "platform/clickablelabel.h"
#include "platform/clock.h"
#include "platform/serialportlist.h"
#include "support/exportlines.h"
#include "support/filebytes.h"
#include "support/laterstart.h"
#include "support/unusablefolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The notice preparedLabel shows for a locked definition: a built-in row, or a user definition
// whose field 5 is "prepared". An unlocked row leaves the label empty.
const QString lockNotice = QStringLiteral("既定組込　編集不可");

// Returns a copy with every one of the kFieldCount fields trimmed. This is the expected form of a
// definition that a delete moves down a slot. Definitions that stay in place keep their blanks.
cardDefinitionClass trimmedFields(const cardDefinitionClass &d)
{
    cardDefinitionClass t;
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        t.str(k) = d.str(k).trimmed();
    return t;
}

// False means no size and no mark order is chosen. The panel shows this state when it is cleared,
// as it is with no selection or after a delete.
bool anyRadioChecked(const cardDefSettingWindow *w)
{
    return w->Columns12RB()->isChecked() || w->Columns15RB()->isChecked() || w->markOrder0to9RB()->isChecked()
            || w->markOrder1to0RB()->isChecked();
}

// Editing state: the panel is enabled, the list is disabled, and all seven list buttons are off,
// so the string has seven zeros in buttonStates' order.
bool inEditingState(const cardDefSettingWindow *w)
{
    return w->cardEditRect()->isEnabled() && !w->CardIDArrayListbox()->isEnabled()
            && buttonStates(w) == QStringLiteral("0000000");
}

// Keys each control by objectName. Two controls with the same name would collapse into one entry,
// so controls() checks that the map holds all 26 to prove the names are distinct.
QHash<QString, QWidget *> controlsOf(cardDefSettingWindow *w)
{
    const QList<QWidget *> all{
        w->cardEditRect(), w->saveEditButton(), w->cancelEditButton(), w->cardDefClmOrderGroupBox(),
        w->markOrder1to0RB(), w->markOrder0to9RB(), w->cardDefID(), w->Label3(), w->cardDefString(),
        w->Label4(), w->cardDefClmOrderGroupBox1(), w->Columns12RB(), w->Columns15RB(), w->Label5(),
        w->cardDefDisc(), w->preparedLabel(), w->CardIDArrayListbox(), w->newSettingButton(),
        w->deleteSettingButton(), w->duplicateSettingButton(), w->editSettingButton(), w->Label2(),
        w->closeCardDefButton(), w->exportCardDefinitionButton(), w->inportCardDefinitionButton(), w->Label6(),
    };
    QHash<QString, QWidget *> byName;
    for (QWidget *control : all)
        byName.insert(control->objectName(), control);
    return byName;
}

// Picks the visible text by widget kind. QAbstractButton also covers the radio buttons. Kinds with
// no text, such as the panel and the list, give an empty string, which matches the "" entries in
// controls_data.
QString textOf(const QWidget *control)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(control))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(control))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(control))
        return p->toPlainText();
    return QString();
}

// Counts only visible top-level editors. A closed editor drops out at once, even before it is
// deleted, so a count of zero after close() holds.
QList<cardDefSettingWindow *> openEditors()
{
    QList<cardDefSettingWindow *> list;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<cardDefSettingWindow *>(widget); editor && editor->isVisible())
            list << editor;
    }
    return list;
}

} // namespace

// ---- fixture ----

void EditorWindowTest::initTestCase()
{
    // No serial ports are offered, and the clock is fixed. The time stamps that new and duplicate
    // write into notes then always equal the literal prefix in the expected fields.
    platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>(); });
    platform::setClock([] { return QDateTime(QDate(2026, 9, 30), QTime(14, 15, 2)); });
}

void EditorWindowTest::cleanupTestCase()
{
    // Hands both hooks empty functions, in the reverse order of initTestCase.
    platform::setClock({});
    platform::SerialPortList::setProvider({});
}

void EditorWindowTest::init()
{
    // Each test gets new temporary folders, scripted dialogs and a beep counter. The known
    // identity must be written before any test starts the main window, because the notes and
    // fields 6 and 7 expect its names.
    m_folders = std::make_unique<TempFolders>();
    QVERIFY(m_folders->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
    QVERIFY(writeKnownIdentity(*m_folders));
}

void EditorWindowTest::cleanup()
{
    // The main window goes first, before the dialogs, beeps and folders it may still use are
    // reset: the reverse of their creation order.
    destroyMainWindow();
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

QString EditorWindowTest::definitionsPath() const
{
    return definitionsFileIn(*m_folders);
}

// The definitions file is written only for a non-empty list, so start() with no list runs on the
// built-ins alone, or on whatever file an earlier run left. `chosen` is the row the file records
// as chosen.
cardDefSettingWindow *EditorWindowTest::start(const QList<cardDefinitionClass> &stored, qint64 chosen)
{
    if (!stored.isEmpty()) {
        QDir().mkpath(QFileInfo(definitionsPath()).path());
        writeFileBytes(definitionsPath(), definitionsFileBytes(stored, chosen));
    }
    getMainWindow();
    // The start-up's debug-mode switch sounds the alert once.
    m_beeps->reset();
    // Comes after getMainWindow and the beep reset, so the editor belongs to the started main
    // window and every later beep count starts at zero.
    return getCardDefSettingWindow();
}

// Overwrites the definitions file with marker bytes. A later match with marker() proves nothing
// was written since.
void EditorWindowTest::markDefinitionsFile()
{
    writeFileBytes(definitionsPath(), marker());
}

// ---- the window ----

void EditorWindowTest::windowSettings()
{
    // Equal minimum and maximum sizes fix the window at 645 by 495. It is a non-modal child window
    // of the main window with a close control and neither minimize nor maximize.
    cardDefSettingWindow *w = start();
    QVERIFY(getMainWindow()->startedUp());
    QCOMPARE(w->windowTitle(), QStringLiteral("カード設計定義"));
    QCOMPARE(w->size(), QSize(645, 495));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), getMainWindow());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The rectangles are in window coordinates, so nested controls are placed by their absolute
// position. ownEnabled concerns only the control's own enabled flag, not being disabled through
// its container.
void EditorWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("inWindow");
    QTest::addColumn<QString>("container");   // "" for the window itself
    QTest::addColumn<bool>("ownEnabled");

    auto row = [](const char *name, const char *kind, const QString &text, QRect at, const char *container,
                  bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << text << at
                            << QString::fromLatin1(container) << enabled;
    };
    // The panel itself starts disabled, while its children keep their own flag true. They are
    // disabled only through the panel.
    row("cardEditRect", "editor::FramedPanel", "", {287, 44, 338, 383}, "", false);
    row("saveEditButton", "QPushButton", "完了", {466, 387, 80, 20}, "cardEditRect", true);
    row("cancelEditButton", "QPushButton", "中止", {365, 387, 80, 20}, "cardEditRect", true);
    row("cardDefClmOrderGroupBox", "QGroupBox", "マーク並び順", {351, 176, 134, 65}, "cardEditRect", true);
    row("markOrder1to0RB", "QRadioButton", "1234567890", {364, 215, 109, 20}, "cardDefClmOrderGroupBox", true);
    row("markOrder0to9RB", "QRadioButton", "0123456789", {364, 198, 109, 20}, "cardDefClmOrderGroupBox", true);
    row("cardDefID", "QLineEdit", "", {307, 81, 298, 22}, "cardEditRect", true);
    row("Label3", "QLabel", "カード設計ＩＤ", {307, 61, 100, 20}, "cardEditRect", true);
    row("cardDefString", "QLineEdit", "", {309, 135, 298, 22}, "cardEditRect", true);
    row("Label4", "QLabel", "設計定義文字列", {309, 115, 159, 20}, "cardEditRect", true);
    row("cardDefClmOrderGroupBox1", "QGroupBox", "カードサイズ", {497, 176, 100, 65}, "cardEditRect", true);
    row("Columns12RB", "QRadioButton", "12 桁", {516, 198, 71, 20}, "cardDefClmOrderGroupBox1", true);
    row("Columns15RB", "QRadioButton", "15 桁", {516, 215, 71, 20}, "cardDefClmOrderGroupBox1", true);
    row("Label5", "QLabel", "メモ", {312, 253, 126, 20}, "cardEditRect", true);
    row("cardDefDisc", "QPlainTextEdit", "", {307, 273, 293, 94}, "cardEditRect", false);
    row("preparedLabel", "QLabel", "", {424, 61, 174, 20}, "cardEditRect", true);
    row("CardIDArrayListbox", "QListWidget", "", {20, 44, 240, 383}, "", true);
    row("newSettingButton", "QPushButton", "新規", {20, 431, 80, 20}, "", true);
    row("deleteSettingButton", "QPushButton", "削除", {180, 431, 80, 20}, "", false);
    row("duplicateSettingButton", "QPushButton", "複製", {100, 431, 80, 20}, "", false);
    row("editSettingButton", "QPushButton", "編集", {287, 455, 80, 20}, "", false);
    row("Label2", "QLabel", "カード設計ＩＤ一覧", {20, 20, 211, 20}, "", true);
    row("closeCardDefButton", "QPushButton", "閉じる", {545, 455, 80, 20}, "", true);
    row("exportCardDefinitionButton", "QPushButton", "エクスポート", {20, 455, 119, 20}, "", false);
    row("inportCardDefinitionButton", "QPushButton", "インポート", {141, 455, 119, 20}, "", true);
    row("Label6", "QLabel", "カード設計の編集", {287, 20, 211, 20}, "", true);
}

void EditorWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, inWindow);
    QFETCH(QString, container);
    QFETCH(bool, ownEnabled);

    cardDefSettingWindow *w = start();
    const QHash<QString, QWidget *> controls = controlsOf(w);
    // 26 entries means every name in controlsOf is distinct.
    QCOMPARE(controls.size(), 26);
    QWidget *control = controls.value(name);
    QVERIFY(control);
    // findChild must find this very widget by name, so no other child shares the name.
    QCOMPARE(w->findChild<QWidget *>(name), control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(textOf(control), text);
    // mapTo the window turns the origin of a nested control into window coordinates. For example,
    // markOrder1to0RB inside the group box inside the panel lands at 364,215.
    QCOMPARE(QRect(control->mapTo(w, QPoint(0, 0)), control->size()), inWindow);
    QCOMPARE(control->parentWidget(), container.isEmpty() ? static_cast<QWidget *>(w) : controls.value(container));
    // Qt sets WA_ForceDisabled only when a widget itself is disabled, not when a parent is. So
    // cardDefDisc, deleteSettingButton, duplicateSettingButton, editSettingButton,
    // exportCardDefinitionButton and cardEditRect are the ones switched off on their own.
    QCOMPARE(!control->testAttribute(Qt::WA_ForceDisabled), ownEnabled);
    QVERIFY(control->isVisible());
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Black text in every state, also inside the panel, which holds its
        // labels disabled here.
        QCOMPARE(label->isEnabled(), container.isEmpty());
        for (const auto group : {QPalette::Active, QPalette::Disabled})
            QCOMPARE(label->palette().color(group, label->foregroundRole()), QColor(Qt::black));
    }
    // Line edits carry the largest possible maxLength, unlike Qt's default of 32767. A long name
    // or string therefore keeps all its characters, as longTextsShowTheirBeginning relies on.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        QCOMPARE(box->maxLength(), std::numeric_limits<int>::max());
}

// Walks the circular focus chain from the list back round to it. It keeps only the 26 named
// controls, and only those that accept Tab focus, so labels, group boxes and the panel drop out.
void EditorWindowTest::focusOrder()
{
    cardDefSettingWindow *w = start();
    const QHash<QString, QWidget *> controls = controlsOf(w);
    QStringList order;
    QWidget *at = w->CardIDArrayListbox();
    do {
        // The identity check skips any other widget that happens to carry one of the names.
        if (controls.contains(at->objectName()) && controls.value(at->objectName()) == at
            && (at->focusPolicy() & Qt::TabFocus))
            order << at->objectName();
        at = at->nextInFocusChain();
    } while (at != w->CardIDArrayListbox());
    QCOMPARE(order, (QStringList{"CardIDArrayListbox", "newSettingButton", "deleteSettingButton",
                                 "duplicateSettingButton", "editSettingButton", "saveEditButton",
                                 "cancelEditButton", "markOrder0to9RB", "markOrder1to0RB", "cardDefID",
                                 "cardDefString", "Columns12RB", "Columns15RB", "cardDefDisc",
                                 "closeCardDefButton", "exportCardDefinitionButton",
                                 "inportCardDefinitionButton"}));
    // Tab in the memo moves focus onward instead of inserting a tab character, which keeps the
    // memo in the Tab order above.
    QVERIFY(w->cardDefDisc()->tabChangesFocus());
}

// With two stored user definitions, the list holds the three built-ins and then their two rows.
// Nothing is selected, so only close, new and import are on, in the order close, new, duplicate,
// import, delete, edit, export.
void EditorWindowTest::initialState()
{
    cardDefSettingWindow *w = start(userDefinitions(2));
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"利用者定義3", "利用者定義4"}));
    QCOMPARE(w->selectedRow(), -1);
    QCOMPARE(buttonStates(w), QStringLiteral("1101000"));
    QVERIFY(w->CardIDArrayListbox()->isEnabled());
    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(!w->saveEditButton()->isEnabled());
    QVERIFY(!w->cancelEditButton()->isEnabled());
    // isEnabledTo the panel checks the memo's own flag. The memo starts switched off by itself,
    // apart from the disabled panel.
    QVERIFY(!w->cardDefDisc()->isEnabledTo(w->cardEditRect()));
    QCOMPARE(w->cardDefID()->text(), QString());
    QCOMPARE(w->cardDefString()->text(), QString());
    QCOMPARE(w->cardDefDisc()->toPlainText(), QString());
    QCOMPARE(w->preparedLabel()->text(), QString());
    QVERIFY(!anyRadioChecked(w));
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// Clicking the card type label and triggering the menu item both open an editor. After a close,
// the menu opens a different window that lists the same rows.
void EditorWindowTest::opensFromCaptionAndMenu()
{
    getMainWindow();
    mainWindow *main = getMainWindow();
    QVERIFY(openEditors().isEmpty());

    QTest::mouseClick(main->labelCardType(), Qt::LeftButton);
    QCOMPARE(openEditors().size(), 1);
    cardDefSettingWindow *byCaption = openEditors().first();
    QCOMPARE(rowsOf(byCaption), builtInNames);
    // Not modal: the call has returned and the main window stays usable.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(main->isEnabled());
    byCaption->close();
    QVERIFY(openEditors().isEmpty());

    main->CardDefineItem()->trigger();
    QCOMPARE(openEditors().size(), 1);
    QVERIFY(openEditors().first() != byCaption);
    QCOMPARE(rowsOf(openEditors().first()), builtInNames);
}

// While an editor is open, both ways to open one return that same window with its selection and
// typed text intact. No second editor appears.
void EditorWindowTest::oneEditorAtATime()
{
    cardDefSettingWindow *w = start();
    mainWindow *main = getMainWindow();
    w->CardIDArrayListbox()->setCurrentRow(1);
    w->cardDefID()->setText(QStringLiteral("typed"));

    main->CardDefineItem()->trigger();
    QTest::mouseClick(main->labelCardType(), Qt::LeftButton);
    QCOMPARE(getCardDefSettingWindow(), w);
    QCOMPARE(openEditors(), (QList<cardDefSettingWindow *>{w}));
    QCOMPARE(rowsOf(w), builtInNames);
    QCOMPARE(w->selectedRow(), 1);
    QCOMPARE(w->cardDefID()->text(), QStringLiteral("typed"));

    // Closed by its title bar: the next request makes a new, fresh window.
    QPointer<cardDefSettingWindow> old = w;
    // close() must schedule the window's deletion. After pending deferred deletes are sent, the
    // QPointer must be null, and getCardDefSettingWindow must already have built a fresh window.
    w->close();
    cardDefSettingWindow *fresh = getCardDefSettingWindow();
    QVERIFY(fresh != w);
    QCOMPARE(rowsOf(fresh), builtInNames);
    QCOMPARE(fresh->selectedRow(), -1);
    QCOMPARE(buttonStates(fresh), QStringLiteral("1101000"));
    QVERIFY(!fresh->cardEditRect()->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

// ---- the listing state ----

void EditorWindowTest::listingState_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("flaggedSlot");  // a user definition flagged "prepared", -1 for none
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("buttons");  // close, new, duplicate, import, delete, edit, export
    QTest::addColumn<bool>("locked");

    QTest::newRow("no selection") << 0 << -1 << -1 << "1101000" << false;
    QTest::newRow("built-in") << 0 << -1 << 1 << "1111000" << true;
    // Thirty-six users make 39 rows, and selecting row 38, a user row, enables all seven buttons.
    QTest::newRow("user, 39 rows") << 36 << -1 << 38 << "1111111" << false;
    QTest::newRow("user, 40 rows") << 37 << -1 << 39 << "1000111" << false;
    QTest::newRow("built-in, 40 rows") << 37 << -1 << 0 << "1000000" << true;
    QTest::newRow("no selection, 40 rows") << 37 << -1 << -1 << "1101000" << false;
    // Two users fill slots 3 and 4. Flagging slot 4 "prepared" locks it like a built-in: delete,
    // edit and export go off, while duplicate stays on.
    QTest::newRow("flagged after users") << 2 << 4 << 4 << "1111000" << true;
}

void EditorWindowTest::listingState()
{
    QFETCH(int, users);
    QFETCH(int, flaggedSlot);
    QFETCH(int, row);
    QFETCH(QString, buttons);
    QFETCH(bool, locked);

    QList<cardDefinitionClass> stored = userDefinitions(users);
    // Slots 0 to 2 are the built-ins, so slot N is stored[N - 3]. Field 5 is the flag field that
    // showsSelectedDefinition also sets.
    if (flaggedSlot >= 0)
        stored[flaggedSlot - 3].str(5) = QStringLiteral("prepared");
    cardDefSettingWindow *w = start(stored);
    QCOMPARE(w->CardIDArrayListbox()->count(), 3 + users);

    // Through the list's own signal, as a click does; "no selection" clears
    // a selection first.
    w->CardIDArrayListbox()->setCurrentRow(row < 0 ? 3 + users - 1 : row);
    if (row < 0)
        w->CardIDArrayListbox()->clearSelection();

    QCOMPARE(w->selectedRow(), row);
    QCOMPARE(buttonStates(w), buttons);
    QCOMPARE(w->preparedLabel()->text(), locked ? lockNotice : QString());
    QVERIFY(w->CardIDArrayListbox()->isEnabled());
    QVERIFY(!w->cardEditRect()->isEnabled());
    if (row < 0) {
        QCOMPARE(w->cardDefID()->text(), QString());
        QCOMPARE(w->cardDefString()->text(), QString());
        QCOMPARE(w->cardDefDisc()->toPlainText(), QString());
        QVERIFY(!anyRadioChecked(w));
    } else {
        // Each row shows its slot: field 0 goes into the ID box and field 1 into the string box.
        QCOMPARE(w->cardDefID()->text(), proc().cda(row).str(0));
        QCOMPARE(w->cardDefString()->text(), proc().cda(row).str(1));
    }
}

// Only the exact values count. For size, "12" checks the 12 radio and anything else the 15 radio.
// For order, "0123456789" checks 0to9 and anything else 1to0. Only the exact "prepared" locks. The
// memo markers <LF>, <CR><LF> and <CR> become line breaks, while the lower-case "<cr>" stays as
// text.
void EditorWindowTest::showsSelectedDefinition_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("twelve");
    QTest::addColumn<bool>("zeroFirst");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("memoShown");

    QTest::newRow("12, 0 to 9") << "12" << "0123456789" << "nonPrepared" << "一<LF>二" << true << true << false
                                << "一\n二";
    // Traced: "a<CR><LF>b<CR>c" shows as "a\nb\nc". The pair and the lone marker each give a
    // single line break.
    QTest::newRow("15, 1 to 0") << "15" << "1234567890" << "nonPrepared" << "a<CR><LF>b<CR>c" << false << false
                                << false << "a\nb\nc";
    QTest::newRow("empty fields") << "" << "" << "" << "" << false << false << false << "";
    // A trailing blank on "12 " and on the order string, or a capital P in "Prepared", each count
    // as the other choice.
    QTest::newRow("near misses") << "12 " << "0123456789 " << "Prepared" << "<cr>" << false << false << false
                                 << "<cr>";
    QTest::newRow("flagged user definition") << "12" << "0123456789" << "prepared" << "x" << true << true
                                             << true << "x";
}

void EditorWindowTest::showsSelectedDefinition()
{
    QFETCH(QString, size);
    QFETCH(QString, order);
    QFETCH(QString, flag);
    QFETCH(QString, memo);
    QFETCH(bool, twelve);
    QFETCH(bool, zeroFirst);
    QFETCH(bool, locked);
    QFETCH(QString, memoShown);

    // A built-in shown first, so every radio button holds the opposite
    // choice of at least one case before the definition under test.
    cardDefinitionClass d = userDefinition(QStringLiteral("表示"));
    d.str(2) = memo;
    d.str(3) = size;
    d.str(4) = order;
    d.str(5) = flag;
    cardDefSettingWindow *w = start({d});
    w->CardIDArrayListbox()->setCurrentRow(twelve ? 1 : 0);
    w->CardIDArrayListbox()->setCurrentRow(3);

    QCOMPARE(w->cardDefID()->text(), QStringLiteral("表示"));
    // userDefinition(name) builds its string field from the name, as "0123 X150 Z " plus the name.
    QCOMPARE(w->cardDefString()->text(), QStringLiteral("0123 X150 Z 表示"));
    QCOMPARE(w->cardDefDisc()->toPlainText(), memoShown);
    QCOMPARE(w->Columns12RB()->isChecked(), twelve);
    QCOMPARE(w->Columns15RB()->isChecked(), !twelve);
    QCOMPARE(w->markOrder0to9RB()->isChecked(), zeroFirst);
    QCOMPARE(w->markOrder1to0RB()->isChecked(), !zeroFirst);
    QCOMPARE(w->preparedLabel()->text(), locked ? lockNotice : QString());
    QCOMPARE(w->editSettingButton()->isEnabled(), !locked);
}

// The list gets focus by Tab with no current row. The first Down must select row 0, the first
// built-in, and not skip to row 1.
void EditorWindowTest::firstDownSelectsFirstRow()
{
    cardDefSettingWindow *w = start(userDefinitions(1));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The list gets the focus from the keyboard, as by Tab.
    w->closeCardDefButton()->setFocus(Qt::TabFocusReason);
    QListWidget *list = w->CardIDArrayListbox();
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    // No row is drawn as the current one.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(w->selectedRow(), -1);

    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(w->selectedRow(), 0);
    QCOMPARE(w->cardDefID()->text(), builtInNames.at(0));
    QCOMPARE(w->preparedLabel()->text(), lockNotice);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(w->selectedRow(), 1);
}

void EditorWindowTest::longTextsShowTheirBeginning()
{
    // Name and string are longer than their boxes: the name has 66 characters and the string has
    // 131.
    cardDefinitionClass d = userDefinition(QStringLiteral("始まり") + QString(60, QChar(u'長')) + QStringLiteral("終わり"));
    d.str(1) = QStringLiteral("0123 ") + QString(120, QLatin1Char('X')) + QStringLiteral(" 150 Z");
    cardDefSettingWindow *w = start({d});
    // A short definition first, so the boxes had a text before.
    w->CardIDArrayListbox()->setCurrentRow(0);
    w->CardIDArrayListbox()->setCurrentRow(3);

    // The text shows from its start when the cursor is at position 0 and the cursor rectangle lies
    // within 10 pixels of the box's left edge.
    const auto showsBeginning = [](QLineEdit *box) {
        // Painting scrolls the text so that its cursor lies in view.
        box->grab();
        return box->cursorPosition() == 0
                && box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10;
    };
    QCOMPARE(w->cardDefID()->text(), d.str(0));
    // In the listing state, the ID box is disabled, but its text is still shown.
    QVERIFY(!w->cardDefID()->isEnabled());
    QVERIFY(showsBeginning(w->cardDefID()));
    QVERIFY(showsBeginning(w->cardDefString()));

    // Left at their ends by the editing, they are shown from the beginning
    // again once the panel is inactive.
    w->editSettingButton()->click();
    // end(false) moves the cursor to the end without selecting, which scrolls the text away from
    // its start.
    w->cardDefID()->end(false);
    w->cardDefString()->end(false);
    QVERIFY(!showsBeginning(w->cardDefID()));
    w->cancelEditButton()->click();
    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(showsBeginning(w->cardDefID()));
    QVERIFY(showsBeginning(w->cardDefString()));
}

// Clearing the name in stored[1] ends the list after slot 3. The third user definition in slot 5
// is not listed even though its name is set.
void EditorWindowTest::listStopsAtEmptyNameAndSlot39()
{
    // An empty name ends the list, whatever follows it.
    QList<cardDefinitionClass> stored = userDefinitions(3);
    stored[1].str(0).clear();
    cardDefSettingWindow *w = start(stored);
    QCOMPARE(rowsOf(w), builtInNames + QStringList{"利用者定義3"});
    w->close();
    // A fresh main window reads the file from the first part. The slots are then overwritten
    // directly in proc before the editor is built, so the editor lists them.
    destroyMainWindow();

    // Slot 40 never becomes a row, even when something put a name there.
    getMainWindow();
    // Fills every slot from 3 to kSlotCount - 1. The list must still stop at 40 rows, with slot 39
    // as the last.
    for (int i = 3; i < CardProcClass::kSlotCount; ++i)
        proc().cda(i) = userDefinition(QStringLiteral("定義%1").arg(i));
    w = getCardDefSettingWindow();
    QCOMPARE(w->CardIDArrayListbox()->count(), 40);
    QCOMPARE(rowsOf(w).last(), QStringLiteral("定義39"));
}

// ---- new and duplicate ----

void EditorWindowTest::newDefinitionIsStored()
{
    // New fills the first slot after the list with fixed fields: the default name, an empty
    // string, a note made of the clock stamp and the identity, size 12, order 0to9, nonPrepared,
    // and the identity's two names in fields 6 and 7.
    cardDefSettingWindow *w = start();
    // Slot 3 still holds a former definition, outside the list by its empty
    // name: every field of it must give way.
    proc().cda(3) = userDefinition(QStringLiteral("残り"));
    proc().cda(3).str(0).clear();
    w->newSettingButton()->click();

    const cardDefinitionClass expected = definition(
            {"新規カード設計", "", "20260930_141502 operator(lab)により新規に作成 ", "12", "0123456789",
             "nonPrepared", "operator", "lab", "", ""});
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(expected));
    QCOMPARE(rowsOf(w), builtInNames + QStringList{"新規カード設計"});
    QCOMPARE(w->selectedRow(), 3);
    QCOMPARE(w->cardDefID()->text(), QStringLiteral("新規カード設計"));
    QCOMPARE(w->cardDefDisc()->toPlainText(), expected.str(2));
    QVERIFY(w->Columns12RB()->isChecked());
    QVERIFY(w->markOrder0to9RB()->isChecked());
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QVERIFY(!w->cardEditRect()->isEnabled());
    // The write holds only the user definitions, starting at slot 3.
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({expected}));

    // Names need not differ.
    getMainWindow()->PelkoraUserName.clear();
    w->newSettingButton()->click();
    cardDefinitionClass second = expected;
    second.str(2) = QStringLiteral("20260930_141502に 新規に作成 ");
    second.str(6).clear();
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"新規カード設計", "新規カード設計"}));
    // A second new goes into slot 4 under the same name, so duplicate names are allowed, and it
    // becomes the selection.
    QCOMPARE(w->selectedRow(), 4);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({expected, second}));
    QCOMPARE(m_dialogs->requests().size(), 0);
}

void EditorWindowTest::addingStopsAt40_data()
{
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("new") << false;
    QTest::newRow("duplicate") << true;
}

// The pointer to a member getter lets one body test both new and duplicate on the same button.
void EditorWindowTest::addingStopsAt40()
{
    QFETCH(bool, duplicate);
    QPushButton *(cardDefSettingWindow::*button)() const =
            duplicate ? &cardDefSettingWindow::duplicateSettingButton : &cardDefSettingWindow::newSettingButton;

    // Thirty-six users make 39 rows. Row 5 is the first user definition, so a duplicate of it
    // takes that name plus the copy suffix.
    cardDefSettingWindow *w = start(userDefinitions(36));
    w->CardIDArrayListbox()->setCurrentRow(5);
    (w->*button)()->click();
    QCOMPARE(w->CardIDArrayListbox()->count(), 40);
    QCOMPARE(w->selectedRow(), 39);
    // The added definition fills slot 39, making 40 rows, which turns new, duplicate and import
    // off.
    QCOMPARE(proc().cda(39).str(0), duplicate ? QStringLiteral("利用者定義5の複製") : QStringLiteral("新規カード設計"));
    QCOMPARE(buttonStates(w), QStringLiteral("1000111"));
    QCOMPARE(storedUserDefinitions().size(), 37);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(storedUserDefinitions()));

    // Leaving the editing state enables every list button whatever the count;
    // at 40 definitions the handler itself adds nothing.
    w->editSettingButton()->click();
    w->cancelEditButton()->click();
    QVERIFY((w->*button)()->isEnabled());
    markDefinitionsFile();
    (w->*button)()->click();
    QCOMPARE(w->CardIDArrayListbox()->count(), 40);
    QCOMPARE(w->selectedRow(), 39);
    // At 40 rows a click adds nothing. Slot 40 stays empty, the file keeps the marker, and there
    // is no beep and no message.
    QCOMPARE(fieldsOf(proc().cda(40)), emptyFields());
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QCOMPARE(m_beeps->count(), 0);
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// Duplicating built-in row 0 gives an editable copy: the name takes the copy suffix and the string
// is the built-in's. The note names the source in brackets. The flag is nonPrepared, and fields 6
// and 7 hold the current identity.
void EditorWindowTest::duplicateBuiltInThenCopy()
{
    cardDefSettingWindow *w = start();
    w->CardIDArrayListbox()->setCurrentRow(0);
    w->duplicateSettingButton()->click();

    const cardDefinitionClass copy = definition(
            {"学校用062の複製", "01230 X150 Z", "20260930_141502にoperator(lab)により「学校用062」から複製", "12",
             "0123456789", "nonPrepared", "operator", "lab", "", ""});
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(copy));
    QCOMPARE(rowsOf(w).last(), QStringLiteral("学校用062の複製"));
    QCOMPARE(w->selectedRow(), 3);
    // The copy of a built-in is open to editing.
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QCOMPARE(w->preparedLabel()->text(), QString());
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({copy}));

    // A copy of the copy, by a user without a name: the short note.
    getMainWindow()->PelkoraUserName.clear();
    w->duplicateSettingButton()->click();
    const cardDefinitionClass copyOfCopy = definition(
            {"学校用062の複製の複製", "01230 X150 Z", "20260930_141502に「学校用062の複製」から複製", "12",
             "0123456789", "nonPrepared", "", "lab", "", ""});
    QCOMPARE(fieldsOf(proc().cda(4)), fieldsOf(copyOfCopy));
    QCOMPARE(w->selectedRow(), 4);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({copy, copyOfCopy}));
}

// The source's name, string and fields 8 and 9 carry leading and trailing blanks. The copy keeps
// them as they stand: the suffix is added after the trailing blank, and the note quotes the name
// untrimmed.
void EditorWindowTest::duplicateCarriesFieldsUnchanged()
{
    const cardDefinitionClass source = definition({" 元 ", " 0112 X150 ", "memo", "12", "0123456789",
                                                   "nonPrepared", "maker", "org", " r8 ", "r9 "});
    // Slot 4, the target, holds a leftover that lies outside the list and
    // differs from the copy in every field: it is fully replaced.
    cardDefinitionClass leftover = userDefinition(QStringLiteral("leftover"));
    leftover.str(5) = QStringLiteral("prepared");
    cardDefSettingWindow *w = start({source});
    // The leftover is placed after the start, so it sits in slot 4 in memory only, beyond the
    // one-row list.
    proc().cda(4) = leftover;
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->duplicateSettingButton()->click();
    QCOMPARE(fieldsOf(proc().cda(4)),
             (QStringList{" 元 の複製", " 0112 X150 ", "20260930_141502にoperator(lab)により「 元 」から複製", "12",
                          "0123456789", "nonPrepared", "operator", "lab", " r8 ", "r9 "}));
    // The source in slot 3 is left untouched.
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(source));
}

// ---- editing ----

void EditorWindowTest::editThenCancel()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    cardDefSettingWindow *w = start({a});
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->editSettingButton()->click();
    QVERIFY(inEditingState(w));
    QVERIFY(w->cardDefDisc()->isEnabled());
    QVERIFY(w->saveEditButton()->isEnabled());

    w->cardDefID()->setText(QStringLiteral("changed"));
    w->cardDefString()->setText(QStringLiteral("1 Z"));
    w->cardDefDisc()->setPlainText(QStringLiteral("new memo"));
    QTest::mouseClick(w->Columns12RB(), Qt::LeftButton);
    QTest::mouseClick(w->markOrder0to9RB(), Qt::LeftButton);
    QVERIFY(w->Columns12RB()->isChecked());
    markDefinitionsFile();
    w->cancelEditButton()->click();

    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(a));
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(w->CardIDArrayListbox()->isEnabled());
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QCOMPARE(w->selectedRow(), 3);
    QCOMPARE(rowsOf(w).last(), QStringLiteral("甲"));
    // The inactive panel keeps what was typed until the selection changes.
    QCOMPARE(w->cardDefID()->text(), QStringLiteral("changed"));
    QVERIFY(w->Columns12RB()->isChecked());

    // Editing again starts from the panel as it stands, and a save stores it.
    w->editSettingButton()->click();
    QCOMPARE(w->cardDefID()->text(), QStringLiteral("changed"));
    w->saveEditButton()->click();
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("changed"));

    w->CardIDArrayListbox()->setCurrentRow(0);
    w->CardIDArrayListbox()->setCurrentRow(3);
    // Reselecting the row reloads the panel from the slot. It shows the string typed before the
    // cancel, which proves the save wrote every panel field, not only the name.
    QCOMPARE(w->cardDefString()->text(), QStringLiteral("1 Z"));
}

void EditorWindowTest::editThenSave()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    const cardDefinitionClass b = userDefinition(QStringLiteral("乙"));
    cardDefSettingWindow *w = start({a, b});
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->editSettingButton()->click();
    // Entering the editing state puts focus in the ID box.
    QCOMPARE(w->focusWidget(), w->cardDefID());

    // Pasted line breaks in the one-line boxes go; blanks stay.
    w->cardDefID()->setText(QStringLiteral("  新しい名前\r\n "));
    w->cardDefString()->setText(QStringLiteral("01230\n X150 Z\r"));
    w->cardDefDisc()->setPlainText(QStringLiteral("一行目\n二行目"));
    QTest::mouseClick(w->Columns12RB(), Qt::LeftButton);
    QTest::mouseClick(w->markOrder0to9RB(), Qt::LeftButton);
    w->saveEditButton()->click();

    // The memo's line break is stored as <LF>. Fields 6 to 9 keep the values they had before.
    const cardDefinitionClass saved = definition({"  新しい名前 ", "01230 X150 Z", "一行目<LF>二行目", "12",
                                                  "0123456789", "nonPrepared", "maker 甲", "org 甲", "r8 甲",
                                                  "r9 甲"});
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(saved));
    QCOMPARE(fieldsOf(proc().cda(4)), fieldsOf(b));
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"  新しい名前 ", "乙"}));
    QCOMPARE(w->selectedRow(), 3);
    QCOMPARE(w->cardDefID()->text(), QStringLiteral("  新しい名前 "));
    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(w->CardIDArrayListbox()->isEnabled());
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({saved, b}));
    QCOMPARE(m_beeps->count(), 0);
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// The memo holds <CR><LF>, a lone <CR> and a no-break space. Saving with only the name changed
// must store the memo unchanged, not rewritten as <LF>.
void EditorWindowTest::unchangedMemoKeepsItsMarkers()
{
    cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    a.str(2) = QStringLiteral("一<CR><LF>二<CR>三\u00a0四");
    cardDefSettingWindow *w = start({a});
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->editSettingButton()->click();
    w->cardDefID()->setText(QStringLiteral("乙"));
    w->saveEditButton()->click();
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("乙"));
    QCOMPARE(proc().cda(3).str(2), a.str(2));
}

// Each case is empty or made only of whitespace: ASCII blanks, ideographic spaces, tabs or line
// breaks.
void EditorWindowTest::blankNameRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("ideographic blanks") << "\u3000\u3000";
    QTest::newRow("line break") << "\r\n";
    QTest::newRow("mixed") << " \n\u3000\t";
}

void EditorWindowTest::blankNameRefused()
{
    QFETCH(QString, name);
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    const cardDefinitionClass b = userDefinition(QStringLiteral("乙"));
    cardDefSettingWindow *w = start({a, b});
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->editSettingButton()->click();
    w->cardDefID()->setText(name);
    w->cardDefString()->setText(QStringLiteral("9 Z"));
    // Focus is moved away on purpose, so the check below shows that the refusal puts focus back in
    // the ID box.
    w->cancelEditButton()->setFocus();
    markDefinitionsFile();
    w->saveEditButton()->click();

    // A refusal gives one beep and no dialog. The editing state stays, and neither the slot nor
    // the file changes.
    QCOMPARE(m_beeps->count(), 1);
    QVERIFY(inEditingState(w));
    QCOMPARE(w->focusWidget(), w->cardDefID());
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(a));
    QCOMPARE(rowsOf(w).at(3), QStringLiteral("甲"));
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QCOMPARE(m_dialogs->requests().size(), 0);

    // A name typed now is saved as usual.
    w->cardDefID()->setText(QStringLiteral("丙"));
    w->saveEditButton()->click();
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("丙"));
    // The fixed name is saved into the same slot, so the count of stored user definitions stays 2.
    QCOMPARE(storedUserDefinitions().size(), 2);
}

void EditorWindowTest::keysInEachState()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    cardDefSettingWindow *w = start({a});
    w->CardIDArrayListbox()->setCurrentRow(3);
    markDefinitionsFile();

    // Listing state: the panel's buttons are out of reach of the keys.
    QTest::keyClick(w->CardIDArrayListbox(), Qt::Key_Return);
    QTest::keyClick(w->CardIDArrayListbox(), Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Enter);
    QVERIFY(w->isVisible());
    QVERIFY(!w->cardEditRect()->isEnabled());
    QCOMPARE(readFileBytes(definitionsPath()), marker());

    // Editing: Return in the memo is a new line; Escape cancels.
    w->editSettingButton()->click();
    w->cardDefID()->setText(QStringLiteral("キー"));
    w->cardDefDisc()->moveCursor(QTextCursor::End);
    // In the memo, Return inserts a line break after the existing "memo 甲" and stays in the
    // editing state.
    QTest::keyClick(w->cardDefDisc(), Qt::Key_Return);
    QCOMPARE(w->cardDefDisc()->toPlainText(), QStringLiteral("memo 甲\n"));
    QVERIFY(inEditingState(w));
    // Escape cancels: the slot keeps its fields, but the panel keeps "キー", which the next save
    // stores.
    QTest::keyClick(w->cardDefID(), Qt::Key_Escape);
    QVERIFY(!w->cardEditRect()->isEnabled());
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(a));
    QCOMPARE(readFileBytes(definitionsPath()), marker());

    // Return in a text box saves.
    w->editSettingButton()->click();
    // Return in the string box saves the whole panel. The earlier line break is stored as <LF> at
    // the memo's end.
    QTest::keyClick(w->cardDefString(), Qt::Key_Return);
    QVERIFY(!w->cardEditRect()->isEnabled());
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("キー"));
    QCOMPARE(proc().cda(3).str(2), QStringLiteral("memo 甲<LF>"));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({proc().cda(3)}));
}

void EditorWindowTest::returnAndEnterPressSave_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Each of the three focus targets is tried with Return and with keypad Enter, making six rows.
    for (const char *focused : {"cardDefID", "cardDefString", "cancelEditButton"}) {
        QTest::addRow("Return, %s", focused) << QString::fromLatin1(focused) << int(Qt::Key_Return)
                                             << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::addRow("keypad Enter, %s", focused) << QString::fromLatin1(focused) << int(Qt::Key_Enter)
                                                   << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
}

void EditorWindowTest::returnAndEnterPressSave()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    cardDefSettingWindow *w = start({userDefinition(QStringLiteral("甲"))});
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->CardIDArrayListbox()->setCurrentRow(3);
    markDefinitionsFile();
    w->editSettingButton()->click();
    // One choice changed, one left: the save must read both groups.
    w->cardDefID()->setText(QStringLiteral("キー"));
    w->Columns12RB()->setChecked(true);

    QWidget *target = w->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    // Even with focus on the cancel button, the key saves rather than cancels.
    QTest::keyClick(target, Qt::Key(key), modifiers);

    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(w->isVisible());
    // Size becomes "12" from the radio that was changed. The order keeps the stored "1234567890"
    // from the group that was left alone.
    const QStringList expected{"キー", "0123 X150 Z 甲", "memo 甲", "12", "1234567890", "nonPrepared",
                               "maker 甲", "org 甲", "r8 甲", "r9 甲"};
    QCOMPARE(fieldsOf(proc().cda(3)), expected);
    QCOMPARE(rowsOf(w).at(3), QStringLiteral("キー"));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({proc().cda(3)}));
}

// ---- delete ----

void EditorWindowTest::deleteInTheMiddle()
{
    QList<cardDefinitionClass> stored;
    for (int i = 1; i <= 5; ++i) {
        cardDefinitionClass d = userDefinition(QStringLiteral(" 定義%1 ").arg(i));
        d.str(2) = QStringLiteral("20260930_141502に 新規に作成 ");
        stored << d;
    }
    cardDefSettingWindow *w = start(stored);
    w->CardIDArrayListbox()->setCurrentRow(5);
    w->deleteSettingButton()->click();

    const QList<cardDefinitionClass> expected{stored[0], stored[1], trimmedFields(stored[3]),
                                              trimmedFields(stored[4])};
    QCOMPARE(storedUserDefinitions().size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fieldsOf(proc().cda(3 + i)), fieldsOf(expected[i]));
    QCOMPARE(fieldsOf(proc().cda(7)), emptyFields());
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{" 定義1 ", " 定義2 ", "定義4", "定義5"}));
    // After a delete, nothing is selected, the panel is cleared, and the buttons return to the
    // no-selection state.
    QCOMPARE(w->selectedRow(), -1);
    QCOMPARE(buttonStates(w), QStringLiteral("1101000"));
    QCOMPARE(w->cardDefID()->text(), QString());
    QVERIFY(!anyRadioChecked(w));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(expected));
}

// Deleting the last row moves nothing, so slot 3's " 甲 " keeps its blanks. Only slot 4 is emptied.
void EditorWindowTest::deleteAtTheEnd()
{
    const QList<cardDefinitionClass> stored{userDefinition(QStringLiteral(" 甲 ")), userDefinition(QStringLiteral("乙"))};
    cardDefSettingWindow *w = start(stored);
    w->CardIDArrayListbox()->setCurrentRow(4);
    w->deleteSettingButton()->click();
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(stored[0]));
    QCOMPARE(fieldsOf(proc().cda(4)), emptyFields());
    QCOMPARE(rowsOf(w), builtInNames + QStringList{" 甲 "});
    QCOMPARE(w->selectedRow(), -1);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({stored[0]}));

    // The freed slot is the next one filled.
    w->newSettingButton()->click();
    QCOMPARE(proc().cda(4).str(0), QStringLiteral("新規カード設計"));
    QCOMPARE(w->selectedRow(), 4);
}

// Deleting slot 3 moves slots 4 and 5 down. All fields are trimmed except the name of blanks,
// which is kept as it is. An empty name would end the list there and hide "丙".
void EditorWindowTest::deleteMovesBlankNameAsItStands()
{
    // A name of blanks alone (from a file) must not become empty by the move.
    const QList<cardDefinitionClass> stored{userDefinition(QStringLiteral("甲")), userDefinition(QStringLiteral("  ")),
                                            userDefinition(QStringLiteral("丙"))};
    cardDefSettingWindow *w = start(stored);
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->deleteSettingButton()->click();
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("  "));
    QCOMPARE(proc().cda(4).str(0), QStringLiteral("丙"));
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"  ", "丙"}));
    cardDefinitionClass movedBlank = trimmedFields(stored[1]);
    movedBlank.str(0) = QStringLiteral("  ");
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({movedBlank, trimmedFields(stored[2])}));
}

void EditorWindowTest::nothingWithoutSelection_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("row");
    QTest::newRow("delete, no row") << "delete" << -1;
    QTest::newRow("duplicate, no row") << "duplicate" << -1;
    QTest::newRow("edit, no row") << "edit" << -1;
    QTest::newRow("delete, built-in") << "delete" << 2;
    QTest::newRow("edit, built-in") << "edit" << 2;
}

// The handlers are called with no selection, or with built-in row 2. They must change no slot, not
// touch the built-in in slot 2, not start editing, and not write.
void EditorWindowTest::nothingWithoutSelection()
{
    QFETCH(QString, handler);
    QFETCH(int, row);
    const QList<cardDefinitionClass> stored{userDefinition(QStringLiteral("甲")), userDefinition(QStringLiteral("乙"))};
    cardDefSettingWindow *w = start(stored);
    if (row >= 0)
        w->CardIDArrayListbox()->setCurrentRow(row);
    markDefinitionsFile();

    // Called directly: the buttons are disabled in these states.
    if (handler == u"delete")
        w->deleteSettingButton_Action();
    else if (handler == u"duplicate")
        w->duplicateSettingButton_Action();
    else
        w->editSettingButton_Action();

    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"甲", "乙"}));
    QCOMPARE(fieldsOf(proc().cda(2)), fieldsOf(carddef::builtInCardDefinitions()[2]));
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(stored[0]));
    QCOMPARE(fieldsOf(proc().cda(4)), fieldsOf(stored[1]));
    QCOMPARE(fieldsOf(proc().cda(5)), emptyFields());
    QVERIFY(!w->cardEditRect()->isEnabled());
    QVERIFY(w->CardIDArrayListbox()->isEnabled());
    QCOMPARE(readFileBytes(definitionsPath()), marker());
}

// ---- the card pop-up and the plan follow the chosen definition ----

namespace {

// The line the next read would append for kCard.
QString decodedCard()
{
    proc().buffStr.setText(kCard);
    return proc().getCertainString();
}

void closeEditor(cardDefSettingWindow *w, const QString &how)
{
    if (how == u"button")
        w->closeCardDefButton()->click();
    else
        w->close();   // what the title bar's close control does
}

} // namespace

// The plan is compiled again only when the chosen definition itself is removed; the chosen row
// then falls back, or stays on what slid into its place. Traced: with chosen 4 and slot 3 deleted,
// the same definition moves to row 3 with no compilation, so the line has no "|". With chosen 5
// and slot 5 deleted, row 4 is compiled.
void EditorWindowTest::deleteFollowsChosen_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");        // selected in the pop-up afterwards, and stored
    QTest::addColumn<QString>("line");   // "|" shows that the delete compiled

    QTest::newRow("chosen deleted") << 3 << 3 << "button" << 3 << "42|5";
    QTest::newRow("one before deleted") << 4 << 3 << "title bar" << 3 << "42.5";
    QTest::newRow("chosen last deleted") << 5 << 5 << "title bar" << 4 << "42|5";
    QTest::newRow("one after deleted") << 3 << 4 << "button" << 3 << "3.14";
}

void EditorWindowTest::deleteFollowsChosen()
{
    QFETCH(int, chosen);
    QFETCH(int, deleted);
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QString, line);

    QList<cardDefinitionClass> defs{kFirst, kSecond, kThird};
    cardDefSettingWindow *w = start(defs, chosen);
    QCOMPARE(proc().cardType, defs.at(chosen - 3).str(0));
    // Set after the start-up's compilation: only a compilation after it
    // puts "|" between the groups.
    getMainWindow()->PelkoraVerticalBarAtTabFlg = true;

    w->CardIDArrayListbox()->setCurrentRow(deleted);
    w->deleteSettingButton()->click();
    // Mirrors the delete in the expected list, so namesOf(defs) gives the rows that remain.
    defs.removeAt(deleted - 3);

    // With the editor still open, the pop-up and the plan follow the chosen
    // definition to where it now stands, and the file stores that row.
    QCOMPARE(cardPopupRows(), builtInNames + namesOf(defs));
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), row);
    // cdaCardTypeNumb holds the chosen slot number.
    QCOMPARE(proc().cdaCardTypeNumb, qint64(row));
    QCOMPARE(proc().cardType, defs.at(row - 3).str(0));
    QCOMPARE(decodedCard(), line);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(defs, row));
    markDefinitionsFile();

    // Nothing changed since: closing compiles and writes nothing.
    closeEditor(w, how);

    QCOMPARE(cardPopupRows(), builtInNames + namesOf(defs));
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), row);
    QCOMPARE(decodedCard(), line);
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// Saving the chosen definition compiles its plan again whichever field changed: string, mark
// order, or name alone.
void EditorWindowTest::savingCompilesEditedChosen_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");

    QTest::newRow("string") << "string" << "title bar" << "乙" << "4|2|5";
    QTest::newRow("mark order") << "order" << "button" << "乙" << "31|4";
    QTest::newRow("name") << "name" << "title bar" << "乙改" << "42|5";
}

void EditorWindowTest::savingCompilesEditedChosen()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, line);

    cardDefSettingWindow *w = start({kFirst, kSecond, kThird}, 4);
    QCOMPARE(decodedCard(), QStringLiteral("42.5"));
    getMainWindow()->PelkoraVerticalBarAtTabFlg = true;

    w->CardIDArrayListbox()->setCurrentRow(4);
    w->editSettingButton()->click();
    if (field == u"string")
        w->cardDefString()->setText(QStringLiteral("1 1 1 Z"));
    else if (field == u"order")
        QTest::mouseClick(w->markOrder0to9RB(), Qt::LeftButton);
    else
        w->cardDefID()->setText(name);
    w->saveEditButton()->click();

    QCOMPARE(cardPopupRows(), (builtInNames + QStringList{"甲", name, "丙"}));
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), 4);
    QCOMPARE(proc().cardType, name);
    QCOMPARE(decodedCard(), line);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({kFirst, proc().cda(4), kThird}, 4));
    markDefinitionsFile();

    closeEditor(w, how);

    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), 4);
    QCOMPARE(decodedCard(), line);
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// None of these changes touches what reads use of the chosen slot 4. So closing compiles nothing
// and the line stays "42.5" despite the bar flag. This holds even when the chosen memo and size
// were edited.
void EditorWindowTest::closingCompilesNothingReadsDoNotUse_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("how");

    QTest::newRow("nothing, 閉じる") << "nothing" << "button";
    QTest::newRow("nothing, title bar") << "nothing" << "title bar";
    QTest::newRow("another definition edited") << "other" << "button";
    QTest::newRow("chosen memo and size edited") << "memo" << "title bar";
    QTest::newRow("definition added") << "new" << "button";
}

void EditorWindowTest::closingCompilesNothingReadsDoNotUse()
{
    QFETCH(QString, change);
    QFETCH(QString, how);

    cardDefSettingWindow *w = start({kFirst, kSecond, kThird}, 4);
    getMainWindow()->PelkoraVerticalBarAtTabFlg = true;

    if (change == u"other" || change == u"memo") {
        w->CardIDArrayListbox()->setCurrentRow(change == u"other" ? 5 : 4);
        w->editSettingButton()->click();
        if (change == u"other") {
            w->cardDefID()->setText(QStringLiteral("丙改"));
            w->cardDefString()->setText(QStringLiteral("1 1 1 Z"));
            QTest::mouseClick(w->markOrder1to0RB(), Qt::LeftButton);
        } else {
            w->cardDefDisc()->setPlainText(QStringLiteral("新しいメモ"));
            QTest::mouseClick(w->Columns12RB(), Qt::LeftButton);
        }
        w->saveEditButton()->click();
    } else if (change == u"new") {
        w->newSettingButton()->click();
    }
    const QStringList rows = rowsOf(w);
    markDefinitionsFile();

    closeEditor(w, how);

    // The plan keeps the separator of the start-up's compilation until the
    // pop-up's selection next changes.
    QCOMPARE(cardPopupRows(), rows);
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), 4);
    QCOMPARE(proc().cdaCardTypeNumb, qint64(4));
    QCOMPARE(proc().cardType, QStringLiteral("乙"));
    QCOMPARE(decodedCard(), QStringLiteral("42.5"));
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    QCOMPARE(m_dialogs->requests().size(), 0);

    // Moving the pop-up to 3 and back to 4 compiles, which adds the bar from the flag set after
    // start-up.
    getMainWindow()->cardListPopup()->setCurrentIndex(3);
    getMainWindow()->cardListPopup()->setCurrentIndex(4);
    QCOMPARE(decodedCard(), QStringLiteral("42|5"));
}

void EditorWindowTest::changesReachCardPopupAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line");         // read right after it: "|" shows that it compiled
    QTest::addColumn<QString>("picked");       // then picked by name in the main window's pop-up
    QTest::addColumn<QString>("pickedLine");

    // Each change is a command, optionally followed by a space and a row name. Deleting the chosen
    // 甲 compiles the next one. Saving the chosen with string "1 1 1 Z" gives "3|1|4". The other
    // changes leave the "3.14" plan.
    QTest::newRow("削除 of the chosen") << "削除 甲" << "42|5" << "丙" << "314";
    QTest::newRow("削除 after the chosen") << "削除 乙" << "3.14" << "丙" << "314";
    QTest::newRow("新規") << "新規" << "3.14" << "新規カード設計" << "";
    QTest::newRow("複製") << "複製 乙" << "3.14" << "乙の複製" << "42|5";
    QTest::newRow("完了 of the chosen") << "完了 甲" << "3|1|4" << "丙" << "314";
    QTest::newRow("完了 of another") << "完了 丙" << "3.14" << "丙改" << "3|1|4";
    QTest::newRow("インポート") << "インポート" << "3.14" << "取込" << "425";
}

void EditorWindowTest::changesReachCardPopupAtOnce()
{
    // The editor is not modal: while it is open the operator may pick any
    // row of the main window's pop-up, and the next read must decode under
    // the definition that row names.
    QFETCH(QString, change);
    QFETCH(QString, line);
    QFETCH(QString, picked);
    QFETCH(QString, pickedLine);

    cardDefSettingWindow *w = start({kFirst, kSecond, kThird}, 3);
    QCOMPARE(decodedCard(), QStringLiteral("3.14"));
    getMainWindow()->PelkoraVerticalBarAtTabFlg = true;
    // The part after the first space is the row name. For "新規" and "インポート" it is empty, so row is
    // unused.
    const int row = int(rowsOf(w).indexOf(change.section(u' ', 1)));

    if (change.startsWith(u"削除")) {
        w->CardIDArrayListbox()->setCurrentRow(row);
        w->deleteSettingButton()->click();
    } else if (change == u"新規") {
        w->newSettingButton()->click();
    } else if (change.startsWith(u"複製")) {
        w->CardIDArrayListbox()->setCurrentRow(row);
        w->duplicateSettingButton()->click();
    } else if (change.startsWith(u"完了")) {
        w->CardIDArrayListbox()->setCurrentRow(row);
        w->editSettingButton()->click();
        // Only saving 丙 in slot 5 renames it, so "丙改" can be picked afterwards.
        if (row == 5)
            w->cardDefID()->setText(QStringLiteral("丙改"));
        w->cardDefString()->setText(QStringLiteral("1 1 1 Z"));
        w->saveEditButton()->click();
    } else {
        const QString exported = QDir(m_folders->documents()).filePath(QStringLiteral("in.cdef"));
        // An export holding one definition is placed in the documents folder, and its path is
        // queued as the dialog's answer. The import then shows exactly one message.
        writeFileBytes(exported, utf8Lines(exportLines({"取込", "3 Z", "memo 取込", "12", "1234567890",
                                                        "nonPrepared", "maker", "org", "", ""})));
        m_dialogs->queuePath(exported);
        w->inportCardDefinitionButton()->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
    }
    QVERIFY(w->isVisible());

    // At once, with the editor still open: the rows are the definitions,
    // the chosen one stays chosen, and only a change to what reads use of
    // it compiles. The file holds the change and the chosen row.
    const QStringList names = namesOf(storedUserDefinitions());
    QCOMPARE(cardPopupRows(), builtInNames + names);
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), 3);
    QCOMPARE(proc().cardType, names.first());
    QCOMPARE(decodedCard(), line);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(storedUserDefinitions(), 3));

    // The row is found by name in the main window's pop-up. It must be a user row past the first
    // one, and picking it makes the file record it as chosen.
    const int pickedRow = getMainWindow()->cardListPopup()->findText(picked);
    QVERIFY2(pickedRow > 3, qPrintable(picked));
    getMainWindow()->cardListPopup()->setCurrentIndex(pickedRow);
    QCOMPARE(proc().cardType, picked);
    QCOMPARE(decodedCard(), pickedLine);
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(storedUserDefinitions(), pickedRow));
    markDefinitionsFile();

    // Nothing changed since the last change: closing is no change at all.
    closeEditor(w, QStringLiteral("button"));
    QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), pickedRow);
    QCOMPARE(decodedCard(), pickedLine);
    QCOMPARE(readFileBytes(definitionsPath()), marker());
}

// ---- the definitions file ----

void EditorWindowTest::failedWriteIsReportedAndRetried()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    cardDefSettingWindow *w = start({a});
    const QString path = proc().cardDefFile;
    const QByteArray before = readFileBytes(path);
    // A file where the definitions file's folder should be: the write fails.
    const QString blocker = QDir(m_folders->root()).filePath(QStringLiteral("plainfile"));
    writeFileLines(blocker, {QStringLiteral("x")});
    proc().cardDefFile = QDir(blocker).filePath(QStringLiteral("cardDefinitions.text"));

    w->newSettingButton()->click();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("plainfile")));
    QCOMPARE(rowsOf(w).last(), QStringLiteral("新規カード設計"));
    QCOMPARE(w->selectedRow(), 4);
    QCOMPARE(proc().cda(4).str(0), QStringLiteral("新規カード設計"));
    QCOMPARE(readFileBytes(path), before);

    // The next save that succeeds writes the earlier change too.
    proc().cardDefFile = path;
    // Duplicating the selected new definition writes all three user definitions, including the one
    // whose write failed.
    w->duplicateSettingButton()->click();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(storedUserDefinitions().size(), 3);
    QCOMPARE(readFileBytes(path), definitionsFileBytes(storedUserDefinitions()));
    QVERIFY(readFileBytes(path).contains("新規カード設計の複製"));
}

// A folder at the definitions path makes start-up report once and run on the built-ins. Each later
// change is still made in memory, but reports "not saved": new, duplicate, save and delete give
// four messages. Starting the edit adds none.
void EditorWindowTest::refusedSavesAreReported()
{
    // A definitions file that cannot be read: start-up says so and runs on
    // the built-ins; no save may replace the file.
    QVERIFY(QDir().mkpath(definitionsPath()));
    cardDefSettingWindow *w = start();
    QCOMPARE(m_dialogs->messages().size(), 1);
    m_dialogs->clear();

    w->newSettingButton()->click();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("not saved")));
    QCOMPARE(rowsOf(w).last(), QStringLiteral("新規カード設計"));
    w->duplicateSettingButton()->click();
    w->editSettingButton()->click();
    w->saveEditButton()->click();
    // Deleting row 3 removes the new definition, so its duplicate slides into slot 3 and is the
    // only user row left.
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->deleteSettingButton()->click();
    QCOMPARE(m_dialogs->messages().size(), 4);
    QCOMPARE(rowsOf(w), builtInNames + QStringList{"新規カード設計の複製"});
    QVERIFY(QFileInfo(definitionsPath()).isDir());
}

// Six rows: the editor or the main window is closed, and at the close the folder is back, still
// unusable, or saves have been refused since start-up.
void EditorWindowTest::failedWriteIsRetriedAtTheClose_data()
{
    QTest::addColumn<QString>("closed");   // the editor, or the main window with the editor open
    QTest::addColumn<QString>("folder");   // at the close: back, still unusable, or saves refused from the start

    const std::pair<const char *, const char *> states[] = {
        {"back", "folder back"}, {"unusable", "folder still unusable"}, {"refused", "saves refused"}};
    for (const char *closed : {"editor", "main window"}) {
        for (const auto &[folder, name] : states)
            QTest::addRow("%s closed, %s", closed, name) << QString::fromLatin1(closed) << QString::fromLatin1(folder);
    }
}

void EditorWindowTest::failedWriteIsRetriedAtTheClose()
{
    // A change whose write failed lives only in memory: the close is its
    // next chance, also when the program ends with the editor open.
    QFETCH(QString, closed);
    QFETCH(QString, folder);

    const bool refused = folder == u"refused";
    const QList<cardDefinitionClass> before{kFirst, kSecond, kThird};
    const QList<cardDefinitionClass> afterDelete{kSecond, kThird};
    // With saves refused, there is no stored list. A new definition in slot 3 becomes the one
    // deleted below.
    if (refused)
        QVERIFY(QDir().mkpath(definitionsPath()));   // unreadable at start: saves refused
    QPointer<cardDefSettingWindow> w = start(refused ? QList<cardDefinitionClass>{} : before, 3);
    std::unique_ptr<UnusableFolder> blocked;
    if (refused) {
        w->newSettingButton()->click();
    } else {
        // UnusableFolder blocks the definitions file's folder. restore() undoes the block, so the
        // file can be read for the checks.
        blocked = std::make_unique<UnusableFolder>(QFileInfo(definitionsPath()).path());
        QVERIFY(blocked->isBlocked());
    }
    m_dialogs->clear();

    // The chosen definition is deleted; the failure is shown.
    w->CardIDArrayListbox()->setCurrentRow(3);
    w->deleteSettingButton()->click();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(rowsOf(w), builtInNames + namesOf(refused ? QList<cardDefinitionClass>{} : afterDelete));
    if (folder == u"back")
        QVERIFY(blocked->restore());

    if (closed == u"editor") {
        w->closeCardDefButton()->click();
    } else {
        getMainWindow()->close();
        // Qt's quit as the last window closes is no business of later tests.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    }

    QVERIFY(!(closed == u"editor" ? static_cast<QWidget *>(w) : getMainWindow())->isVisible());
    const QStringList messages = m_dialogs->messages();
    if (refused) {
        QCOMPARE(messages.size(), 1);
        QVERIFY(QFileInfo(definitionsPath()).isDir());
    } else if (folder == u"back") {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(afterDelete, 3));
    } else {
        // One box for the second failure; the file is as it was before.
        QCOMPARE(messages.size(), 2);
        // With the folder still blocked, the close fails again and shows a second message naming
        // the path. The file keeps the three definitions from before the delete.
        QVERIFY2(messages.at(1).contains(definitionsPath()), qPrintable(messages.at(1)));
        QVERIFY(blocked->restore());
        QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(before, 3));
    }
}

// Three definitions are made through the editor: a new one edited to size 15 and order 1to0, its
// duplicate, and a duplicate of built-in row 0. A second main window is then started from the
// saved file.
void EditorWindowTest::roundTripThroughFreshStart()
{
    cardDefSettingWindow *w = start();
    w->newSettingButton()->click();
    w->editSettingButton()->click();
    w->cardDefID()->setText(QStringLiteral("理科テスト　第１回"));
    w->cardDefString()->setText(QStringLiteral("01230 X150 111 Z"));
    w->cardDefDisc()->setPlainText(QStringLiteral("一行目：「年組番」\n二行目"));
    QTest::mouseClick(w->Columns15RB(), Qt::LeftButton);
    QTest::mouseClick(w->markOrder1to0RB(), Qt::LeftButton);
    w->saveEditButton()->click();
    w->duplicateSettingButton()->click();
    w->CardIDArrayListbox()->setCurrentRow(0);
    w->duplicateSettingButton()->click();
    const QList<cardDefinitionClass> before = storedUserDefinitions();
    QCOMPARE(before.size(), 3);
    // The memo's line break is stored as <LF>.
    QCOMPARE(before[0].str(2), QStringLiteral("一行目：「年組番」<LF>二行目"));
    const QStringList rowsBefore = rowsOf(w);

    destroyMainWindow();
    // start() with no list leaves the file alone, so the fresh main window reads what the first
    // run wrote.
    w = start();
    QCOMPARE(storedUserDefinitions(), before);
    QCOMPARE(rowsOf(w), rowsBefore);
    w->CardIDArrayListbox()->setCurrentRow(3);
    // On reading back, the <LF> in the memo shows as a line break again, and the size and order
    // radios return as they were saved.
    QCOMPARE(w->cardDefDisc()->toPlainText(), QStringLiteral("一行目：「年組番」\n二行目"));
    QVERIFY(w->Columns15RB()->isChecked());
    QVERIFY(w->markOrder1to0RB()->isChecked());
    QCOMPARE(m_dialogs->requests().size(), 0);
}
