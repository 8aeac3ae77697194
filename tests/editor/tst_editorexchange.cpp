// The editor's export, import and close: which slot they use, what the list,
// the free slot and the definitions file show afterwards, and the main
// window's card pop-up once the editor is gone.
#include "editortests.h"
#include "editorhelpers.h"

#include "app/app.h"
#include "editor/framedpanel.h"
#include "support/exportlines.h"
#include "support/filebytes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

// The dialogs point into the temporary documents folder, so each test starts with no exported
// files.
QString documentPath(const TempFolders &folders, const QString &name)
{
    return QDir(folders.documents()).filePath(name);
}

// The lines of a file as written ("\n" after each).
QStringList fileLines(const QString &path)
{
    // Each line ends in "\n", so the split leaves one empty string after the last line, which
    // removeLast drops.
    QStringList lines = QString::fromUtf8(readFileBytes(path)).split(u'\n');
    lines.removeLast();
    return lines;
}

// Every refused import shows this message; a size refusal adds its reason after a newline.
const QString kImportFailure = QStringLiteral("ファイル操作でエラー\n\n指定されたファイルからカード設計を読み取ることはできません。");

} // namespace

// ---- export ----

void EditorWindowTest::exportSelectedDefinition()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    const cardDefinitionClass b = userDefinition(QStringLiteral("乙/丙"));
    // Rows 0 to 2 are the built-ins, so row 4 is the second user definition, b.
    cardDefSettingWindow *w = start({a, b});
    w->CardIDArrayListbox()->setCurrentRow(4);
    // The marker shows whether exporting rewrites the definitions file.
    markDefinitionsFile();
    // The queued path has no extension; the file read back below has ".cdef" added.
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("乙_丙")));
    w->exportCardDefinitionButton()->click();

    QCOMPARE(m_dialogs->requests().size(), 1);
    const ScriptedDialogs::Request request = m_dialogs->requests().at(0);
    QCOMPARE(request.kind, QStringLiteral("save"));
    QCOMPARE(request.parent.data(), w);
    // The slash in the card name becomes "_" in the suggested file name.
    QCOMPARE(request.file.suggestedName, QStringLiteral("乙_丙"));
    // The export carries the running user and organization lines along with the ten fields.
    QCOMPARE(fileLines(documentPath(*m_folders, QStringLiteral("乙_丙.cdef"))),
             exportLines(fieldsOf(b), QStringLiteral("利用者名：operator"), QStringLiteral("利用組織名lab")));

    // Nothing of the editor's own changes.
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"甲", "乙/丙"}));
    // Selection, all seven buttons and the untouched marker show that exporting changed nothing in
    // the editor.
    QCOMPARE(w->selectedRow(), 4);
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QCOMPARE(readFileBytes(definitionsPath()), marker());
}

void EditorWindowTest::exportNeedsUserDefinition_data()
{
    QTest::addColumn<int>("row");
    // -1 clears the selection; row 1 is a built-in.
    QTest::newRow("no row selected") << -1;
    QTest::newRow("built-in") << 1;
}

void EditorWindowTest::exportNeedsUserDefinition()
{
    QFETCH(int, row);
    cardDefSettingWindow *w = start({userDefinition(QStringLiteral("甲"))});
    w->selectRow(row);
    QVERIFY(!w->exportCardDefinitionButton()->isEnabled());
    // The handler holds to it also when called past the disabled button.
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("x")));
    // Called directly, the handler must open no dialog and write no file.
    w->exportCardDefinitionButton_Action();
    QCOMPARE(m_dialogs->requests().size(), 0);
    QCOMPARE(QDir(m_folders->documents()).entryList(QDir::Files), QStringList());
}

void EditorWindowTest::failedExportIsReported()
{
    cardDefSettingWindow *w = start({userDefinition(QStringLiteral("甲"))});
    w->CardIDArrayListbox()->setCurrentRow(3);
    // A plain file used as a folder makes the write fail.
    const QString blocker = documentPath(*m_folders, QStringLiteral("plainfile"));
    writeFileLines(blocker, {QStringLiteral("x")});
    m_dialogs->queuePath(QDir(blocker).filePath(QStringLiteral("out")));
    w->exportCardDefinitionButton()->click();

    QCOMPARE(m_dialogs->messages().size(), 1);
    // The reported path has ".cdef" added.
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("plainfile/out.cdef")));
    // The blocking file keeps its content.
    QCOMPARE(readFileBytes(blocker), QByteArray("x\n"));
    QCOMPARE(w->selectedRow(), 3);
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
}

// ---- import ----

void EditorWindowTest::importAppendsAfterItsMessage()
{
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    // A name with outer blanks and a memo holding an <LF> marker show that import stores both as
    // they stand.
    QStringList imported = fieldsOf(userDefinition(QStringLiteral(" 取込 ")));
    imported[2] = QStringLiteral("一行目<LF>二行目");
    cardDefSettingWindow *w = start({a});
    // Row 1 is selected first, so the move to the new row shows.
    w->CardIDArrayListbox()->setCurrentRow(1);
    const QString path = documentPath(*m_folders, QStringLiteral("in.cdef"));
    writeFileBytes(path, utf8Lines(exportLines(imported)));
    m_dialogs->queuePath(path);

    // What the window shows while the confirmation is up.
    int rowsAtMessage = -1;
    int selectedAtMessage = -2;
    // Runs when the confirmation is requested; the list still has 4 rows and the old selection, so
    // the definition is appended only after the message.
    m_dialogs->setOnRequest([&](const ScriptedDialogs::Request &request) {
        if (request.kind == QLatin1String("message")) {
            rowsAtMessage = w->CardIDArrayListbox()->count();
            selectedAtMessage = w->selectedRow();
        }
    });
    w->inportCardDefinitionButton()->click();

    // The message shows the creator line from the imported file and the card name with its blanks.
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("以下のカードをインポートします。\n\n利用者名：佐藤(利用組織名北高校)\nカードID: 取込 ")});
    QCOMPARE(rowsAtMessage, 4);
    QCOMPARE(selectedAtMessage, 1);
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"甲", " 取込 "}));
    QCOMPARE(w->selectedRow(), 4);
    QCOMPARE(w->cardDefID()->text(), QStringLiteral(" 取込 "));
    // The memo's <LF> marker is shown as a real line break.
    QCOMPARE(w->cardDefDisc()->toPlainText(), QStringLiteral("一行目\n二行目"));
    QCOMPARE(buttonStates(w), QStringLiteral("1111111"));
    QCOMPARE(fieldsOf(proc().cda(4)), imported);
    // The definitions file is rewritten with both user definitions.
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes({a, definition(imported)}));
}

void EditorWindowTest::failedImportLeavesFreeSlotEmpty_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: the dialog is cancelled
    QTest::addColumn<QStringList>("messages");

    const QStringList fields = fieldsOf(userDefinition(QStringLiteral("取込")));
    QTest::newRow("cancelled") << QByteArray() << QStringList();
    // The first 15 lines leave the file ending after its fifth field.
    QTest::newRow("ends after the fifth field") << utf8Lines(exportLines(fields).mid(0, 15))
                                                << QStringList{kImportFailure};
    QStringList blank = fields;
    // A name of U+3000 and a space is blank, so the import is refused.
    blank[0] = QStringLiteral("\u3000 ");
    QTest::newRow("name of blanks") << utf8Lines(exportLines(blank)) << QStringList{kImportFailure};
    // A definitions file is not an export and is refused.
    QTest::newRow("definitions file") << definitionsFileBytes({userDefinition(QStringLiteral("x"))})
                                      << QStringList{kImportFailure};
}

void EditorWindowTest::failedImportLeavesFreeSlotEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);

    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    cardDefSettingWindow *w = start({a});
    // Left behind outside the list: a failed import must not let it back in.
    proc().cda(4) = userDefinition(QStringLiteral("残り"));
    w->CardIDArrayListbox()->setCurrentRow(3);
    markDefinitionsFile();
    // With no path queued, the open dialog is cancelled.
    if (!content.isEmpty()) {
        const QString path = documentPath(*m_folders, QStringLiteral("in.cdef"));
        writeFileBytes(path, content);
        m_dialogs->queuePath(path);
    }
    w->inportCardDefinitionButton()->click();

    // Every row opens exactly one file dialog.
    QCOMPARE(m_dialogs->requests("open").size(), 1);
    QCOMPARE(m_dialogs->messages(), messages);
    // The free slot ends up empty, so the leftover is cleared too.
    QCOMPARE(fieldsOf(proc().cda(4)), emptyFields());
    QCOMPARE(fieldsOf(proc().cda(3)), fieldsOf(a));
    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"甲"}));
    QCOMPARE(w->selectedRow(), 3);
    // A failed or cancelled import does not write the definitions file.
    QCOMPARE(readFileBytes(definitionsPath()), marker());
}

void EditorWindowTest::importStopsAt40()
{
    // 36 user definitions fill slots 3 to 38, so the import takes slot 39, the last row.
    cardDefSettingWindow *w = start(userDefinitions(36));
    const QString path = documentPath(*m_folders, QStringLiteral("in.cdef"));
    writeFileBytes(path, utf8Lines(exportLines(fieldsOf(userDefinition(QStringLiteral("四十番目"))))));
    m_dialogs->queuePath(path);
    w->inportCardDefinitionButton()->click();
    QCOMPARE(w->CardIDArrayListbox()->count(), 40);
    QCOMPARE(w->selectedRow(), 39);
    QCOMPARE(proc().cda(39).str(0), QStringLiteral("四十番目"));
    // At 40 rows, new, duplicate and import turn off: "1000111" in the order close, new,
    // duplicate, import, delete, edit, export.
    QCOMPARE(buttonStates(w), QStringLiteral("1000111"));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(storedUserDefinitions()));
    // 36 stored plus the import makes 37.
    QCOMPARE(storedUserDefinitions().size(), 37);

    // With no row selected the button is enabled even at 40; it does nothing.
    w->selectRow(-1);
    // With no selection the import button is on even at 40 rows.
    QVERIFY(w->inportCardDefinitionButton()->isEnabled());
    m_dialogs->clear();
    m_dialogs->queuePath(path);
    markDefinitionsFile();
    w->inportCardDefinitionButton()->click();
    // No dialog opens, slot 40 stays empty and the file is not written.
    QCOMPARE(m_dialogs->requests().size(), 0);
    QCOMPARE(w->CardIDArrayListbox()->count(), 40);
    QCOMPARE(fieldsOf(proc().cda(40)), emptyFields());
    QCOMPARE(readFileBytes(definitionsPath()), marker());
}

void EditorWindowTest::exportThenImportAddsCopy()
{
    // A memo with an <LF> marker, to show it survives export and import.
    const cardDefinitionClass a = definition({"理科", "01230 X150 Z", "メモ<LF>二行", "12", "0123456789",
                                              "nonPrepared", "作成者", "学校", "r8", "r9"});
    cardDefSettingWindow *w = start({a, userDefinition(QStringLiteral("乙"))});
    w->CardIDArrayListbox()->setCurrentRow(3);
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("理科")));
    w->exportCardDefinitionButton()->click();
    // The second path names the file the export wrote, ".cdef" included.
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("理科.cdef")));
    w->inportCardDefinitionButton()->click();

    QCOMPARE(rowsOf(w), (builtInNames + QStringList{"理科", "乙", "理科"}));
    // The copy is appended at row 5, while the original stays at row 3.
    QCOMPARE(w->selectedRow(), 5);
    QCOMPARE(fieldsOf(proc().cda(5)), fieldsOf(a));
    QCOMPARE(readFileBytes(definitionsPath()),
             definitionsFileBytes({a, userDefinition(QStringLiteral("乙")), a}));
}

// ---- closing ----

void EditorWindowTest::closingRefillsCardPopup_data()
{
    QTest::addColumn<QString>("how");
    // Three ways to close: the button, the window's close, and the window's close with an edit
    // still open.
    QTest::newRow("閉じる") << "button";
    QTest::newRow("title bar") << "title bar";
    QTest::newRow("title bar while editing") << "editing";
}

void EditorWindowTest::closingRefillsCardPopup()
{
    QFETCH(QString, how);

    // The main window selects and has compiled row 3, "甲".
    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    const cardDefinitionClass b = userDefinition(QStringLiteral("乙"));
    // The definitions file exists before the start, with index 3 chosen, so the main window starts
    // with the first user definition compiled.
    QDir().mkpath(QFileInfo(definitionsPath()).path());
    writeFileBytes(definitionsPath(), definitionsFileBytes({a, b}, 3));
    QPointer<cardDefSettingWindow> w = start();
    QCOMPARE(cardPopupRows(), (builtInNames + QStringList{"甲", "乙"}));
    QCOMPARE(proc().cardType, QStringLiteral("甲"));

    // The new definition takes row 5; deleting row 4 then moves it up to row 4.
    w->newSettingButton()->click();
    w->CardIDArrayListbox()->setCurrentRow(4);
    w->deleteSettingButton()->click();
    // The pop-up follows each change at once, the editor still open.
    QCOMPARE(cardPopupRows(), (builtInNames + QStringList{"甲", "新規カード設計"}));
    w->CardIDArrayListbox()->setCurrentRow(3);
    if (how == "editing") {
        w->editSettingButton()->click();
        // An unsaved name, which closing must discard.
        w->cardDefID()->setText(QStringLiteral("打ちかけ"));
    }
    markDefinitionsFile();

    if (how == "button")
        w->closeCardDefButton()->click();
    else
        w->close();   // what the title bar's close control does
    // The window is gone once deferred deletions run, as the QPointer shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());

    const QComboBox *popup = getMainWindow()->cardListPopup();
    QCOMPARE(cardPopupRows(), (builtInNames + QStringList{"甲", "新規カード設計"}));
    // The pop-up keeps index 3 after the edits.
    QCOMPARE(popup->currentIndex(), 3);
    QVERIFY(popup->isEnabled());
    // No change handler ran: the same definition compiled, nothing written.
    QCOMPARE(proc().cdaCardTypeNumb, qint64(3));
    // The compiled type, slot 3 and the file stay as they were.
    QCOMPARE(proc().cardType, QStringLiteral("甲"));
    QCOMPARE(proc().cda(3).str(0), QStringLiteral("甲"));
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    // Closing opens no dialog.
    QCOMPARE(m_dialogs->requests().size(), 0);
}

// ---- all of it, then a fresh start ----

void EditorWindowTest::endToEndThroughFreshStart()
{
    cardDefSettingWindow *w = start();
    w->newSettingButton()->click();
    w->editSettingButton()->click();
    // The name holds U+3000 and a full-width digit, to show both survive the file and the restart.
    w->cardDefID()->setText(QStringLiteral("理科　第１回"));
    w->cardDefString()->setText(QStringLiteral("01230 X150 Z"));
    w->saveEditButton()->click();
    w->duplicateSettingButton()->click();          // row 4, "理科　第１回の複製"
    w->newSettingButton()->click();                // row 5
    // Deleting row 4 leaves the saved definition and the later new one.
    w->CardIDArrayListbox()->setCurrentRow(4);
    w->deleteSettingButton()->click();             // rows: 理科, 新規

    w->CardIDArrayListbox()->setCurrentRow(3);
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("理科")));
    w->exportCardDefinitionButton()->click();
    m_dialogs->queuePath(documentPath(*m_folders, QStringLiteral("理科.cdef")));
    w->inportCardDefinitionButton()->click();      // row 5
    w->closeCardDefButton()->click();

    // The imported copy follows them as row 5.
    const QStringList rows = builtInNames + QStringList{"理科　第１回", "新規カード設計", "理科　第１回"};
    QCOMPARE(cardPopupRows(), rows);
    const QList<cardDefinitionClass> stored = storedUserDefinitions();
    QCOMPARE(stored.size(), 3);
    // The imported copy equals the first definition field for field.
    QCOMPARE(fieldsOf(stored.at(2)), fieldsOf(stored.at(0)));
    QCOMPARE(stored.at(0).str(1), QStringLiteral("01230 X150 Z"));
    // The export wrote the running user and organization, and the import message reads them back.
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("以下のカードをインポートします。\n\n利用者名：operator(利用組織名lab)\nカードID:理科　第１回")});

    // A fresh start reads the same rows and definitions back from the file.
    destroyMainWindow();
    w = start();
    QCOMPARE(cardPopupRows(), rows);
    QCOMPARE(rowsOf(w), rows);
    QCOMPARE(storedUserDefinitions(), stored);
}

// ---- the definitions file's size ----

void EditorWindowTest::changesTheFileCannotHold_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("past");    // bytes past the limit that the change would take the file
    QTest::addColumn<int>("chosen");  // the stored index, one digit or two

    // Four ways, two chosen indexes, and both at and one past the limit make 16 rows.
    for (const char *way : {"import", "完了", "新規", "複製"}) {
        for (int chosen : {3, 12}) {
            QTest::addRow("%s, exactly at the limit, index %d", way, chosen) << QString::fromUtf8(way) << 0 << chosen;
            QTest::addRow("%s, one byte past it, index %d", way, chosen) << QString::fromUtf8(way) << 1 << chosen;
        }
    }
}

void EditorWindowTest::changesTheFileCannotHold()
{
    QFETCH(QString, way);
    QFETCH(int, past);
    QFETCH(int, chosen);
    // 1 MiB, the largest definitions file the reader accepts.
    constexpr qint64 limit = qint64(1) << 20;
    const QString reason = QStringLiteral("カード設計ファイル（cardDefinitions.text）が読み込める大きさ（1 MiB）を超えてしまいます。");
    // Line 2 is counted at its widest, two digits, whatever row is chosen
    // now: any later choice in the pop-up must still find the file storable.
    const auto shortOfWidest = [](int index) { return 2 - qint64(QString::number(index).size()); };

    const cardDefinitionClass a = userDefinition(QStringLiteral("甲"));
    // Not a copy for that reason but the memo to pad, so the change itself never touches it.
    cardDefinitionClass ballast = userDefinition(QStringLiteral("重し"));
    // Enough definitions for a row of two digits.
    const QList<cardDefinitionClass> fillers = userDefinitions(8);
    // 3 built-ins, a, the ballast and 8 fillers: the free slot is 13.
    const int freeSlot = 3 + 2 + int(fillers.size());
    const QString exported = documentPath(*m_folders, QStringLiteral("in.cdef"));
    writeFileBytes(exported, utf8Lines(exportLines(fieldsOf(userDefinition(QStringLiteral("取込"))))));
    // Each way in adds to the file, none of them through the ballast.
    auto change = [&](cardDefSettingWindow *w) {
        // Row 3 is selected first, so edit and duplicate work on a and not on the ballast.
        w->CardIDArrayListbox()->setCurrentRow(3);
        if (way == "import") {
            m_dialogs->queuePath(exported);
            w->inportCardDefinitionButton()->click();
        } else if (way == "完了") {
            w->editSettingButton()->click();
            w->cardDefDisc()->setPlainText(QStringLiteral("memo 甲\n追記"));
            w->saveEditButton()->click();
        } else if (way == "新規") {
            w->newSettingButton()->click();
        } else {
            w->duplicateSettingButton()->click();
        }
    };

    // How large the file is after the change tells how long the ballast's
    // memo must be for the change to take it exactly to the limit, or past.
    change(start(QList<cardDefinitionClass>{a, ballast} + fillers, chosen));
    // Size after the probe change, widened to a two-digit index; with index 3 the file is one byte
    // short of its widest.
    const qint64 grown = QFileInfo(definitionsPath()).size() + shortOfWidest(chosen);
    destroyMainWindow();
    m_dialogs->clear();
    // Each 'x' is one byte in UTF-8, so limit - grown + past of them bring the change exactly to
    // the limit plus past.
    ballast.str(2) += QString(limit - grown + past, u'x');

    // A fresh start over the padded ballast, with the chosen index.
    cardDefSettingWindow *w = start(QList<cardDefinitionClass>{a, ballast} + fillers, chosen);
    // The main window compiles the chosen row.
    QCOMPARE(proc().cdaCardTypeNumb, qint64(chosen));
    const QList<cardDefinitionClass> before = storedUserDefinitions();
    const QStringList rowsBefore = rowsOf(w);
    markDefinitionsFile();
    change(w);

    if (past == 0) {
        QCOMPARE(QFileInfo(definitionsPath()).size(), limit - shortOfWidest(chosen));
        const QList<cardDefinitionClass> after = storedUserDefinitions();
        // 完了 edits in place; the other three ways add one definition.
        QCOMPARE(after.size(), before.size() + (way == "完了" ? 0 : 1));
        QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(after, chosen));
        // Only the import shows a message: its confirmation.
        QCOMPARE(m_dialogs->messages().size(), way == "import" ? 1 : 0);
        // The row of the other width, picked in the main window, is stored.
        const int other = chosen == 3 ? 12 : 3;
        getMainWindow()->cardListPopup()->setCurrentIndex(other);
        QCOMPARE(m_dialogs->messages().size(), way == "import" ? 1 : 0);
        // The file is still written at either width.
        QCOMPARE(QFileInfo(definitionsPath()).size(), limit - shortOfWidest(other));
        QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(after, other));
        // Read back whole at the next start.
        destroyMainWindow();
        start();
        QCOMPARE(storedUserDefinitions(), after);
        // The restart also keeps the index chosen last.
        QCOMPARE(getMainWindow()->cardListPopup()->currentIndex(), other);
        return;
    }

    // Refused before anything changed, with the reason.
    QCOMPARE(m_dialogs->messages(),
             QStringList{way == "import" ? kImportFailure + u'\n' + reason
                                         : QStringLiteral("この変更は保存できません。\n\n") + reason});
    // The import's refusal has no parent window; the others are parented to the editor.
    QCOMPARE(m_dialogs->requests("message").at(0).parent.data(), way == "import" ? nullptr : w);
    QCOMPARE(storedUserDefinitions(), before);
    // The free slot stays empty after the refusal.
    QCOMPARE(fieldsOf(proc().cda(freeSlot)), emptyFields());
    QCOMPARE(rowsOf(w), rowsBefore);
    QCOMPARE(readFileBytes(definitionsPath()), marker());
    // Only 完了 leaves an edit open to check.
    if (way != "完了")
        return;

    // The edit stays open, so that the memo can be shortened and saved.
    QVERIFY(w->cardEditRect()->isEnabled());
    // While the edit is open, all seven buttons are off.
    QCOMPARE(buttonStates(w), QStringLiteral("0000000"));
    QCOMPARE(w->cardDefDisc()->toPlainText(), QStringLiteral("memo 甲\n追記"));
    // A short memo then saves, closes the edit and writes the file.
    w->cardDefDisc()->setPlainText(QStringLiteral("短"));
    w->saveEditButton()->click();
    QVERIFY(!w->cardEditRect()->isEnabled());
    QCOMPARE(proc().cda(3).str(2), QStringLiteral("短"));
    QCOMPARE(readFileBytes(definitionsPath()), definitionsFileBytes(storedUserDefinitions(), chosen));
}
