#pragma once

#include "support/beepcounter.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QObject>

#include <memory>

class cardDefSettingWindow;
class cardDefinitionClass;

// What the editor writes into a definition: the notes, the new and the
// duplicated definition, the name and memo rules. No window.
class DefinitionRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void creationNote_data();
    void creationNote();
    void copyNote_data();
    void copyNote();
    void newDefinitionFields();
    void duplicatedDefinitionFields();
    void singleLineAndBlankNames_data();
    void singleLineAndBlankNames();
    void memoToStore_data();
    void memoToStore();
};

// The editor window over a started main window whose folders are temporary.
class EditorWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowSettings();
    void controls_data();
    void controls();
    void focusOrder();
    void initialState();
    void opensFromCaptionAndMenu();
    void oneEditorAtATime();

    void listingState_data();
    void listingState();
    void showsSelectedDefinition_data();
    void showsSelectedDefinition();
    void firstDownSelectsFirstRow();
    void longTextsShowTheirBeginning();
    void listStopsAtEmptyNameAndSlot39();

    void newDefinitionIsStored();
    void addingStopsAt40_data();
    void addingStopsAt40();
    void duplicateBuiltInThenCopy();
    void duplicateCarriesFieldsUnchanged();

    void editThenCancel();
    void editThenSave();
    void unchangedMemoKeepsItsMarkers();
    void blankNameRefused_data();
    void blankNameRefused();
    void keysInEachState();
    void returnAndEnterPressSave_data();
    void returnAndEnterPressSave();

    void deleteInTheMiddle();
    void deleteAtTheEnd();
    void deleteMovesBlankNameAsItStands();
    void nothingWithoutSelection_data();
    void nothingWithoutSelection();

    void deleteFollowsChosen_data();
    void deleteFollowsChosen();
    void savingCompilesEditedChosen_data();
    void savingCompilesEditedChosen();
    void changesReachCardPopupAtOnce_data();
    void changesReachCardPopupAtOnce();
    void closingCompilesNothingReadsDoNotUse_data();
    void closingCompilesNothingReadsDoNotUse();

    void failedWriteIsReportedAndRetried();
    void refusedSavesAreReported();
    void failedWriteIsRetriedAtTheClose_data();
    void failedWriteIsRetriedAtTheClose();
    void roundTripThroughFreshStart();

    // export, import and closing (tst_editorexchange.cpp)
    void exportSelectedDefinition();
    void exportNeedsUserDefinition_data();
    void exportNeedsUserDefinition();
    void failedExportIsReported();
    void importAppendsAfterItsMessage();
    void failedImportLeavesFreeSlotEmpty_data();
    void failedImportLeavesFreeSlotEmpty();
    void importStopsAt40();
    void exportThenImportAddsCopy();
    void closingRefillsCardPopup_data();
    void closingRefillsCardPopup();
    void endToEndThroughFreshStart();

    // no change that the definitions file could not hold (tst_editorexchange.cpp)
    void changesTheFileCannotHold_data();
    void changesTheFileCannotHold();

private:
    // Lays down the definitions file with these user definitions (slots 3..)
    // and `chosen` as the selected index, starts the main window and opens
    // the editor.
    cardDefSettingWindow *start(const QList<cardDefinitionClass> &stored = {}, qint64 chosen = 0);
    QString definitionsPath() const;
    // Puts a marker in place of the definitions file, so that any write shows.
    void markDefinitionsFile();
    QByteArray marker() const { return QByteArrayLiteral("untouched\n"); }

    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
};
