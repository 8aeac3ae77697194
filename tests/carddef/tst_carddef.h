/*
 * Declares the single QtTest class whose private slots are the card definition test cases, grouped
 * under headings that name their source files. Each slot ending in _data fills a table of rows for
 * the slot with the same name minus the suffix. QtTest calls the _data slot first and then runs
 * its partner once per row, with QFETCH reading the current row. The class holds no fields, so
 * every case builds whatever it needs and nothing carries over between slots.
 */
#pragma once

#include <QObject>

// The card definition heart: records, built-ins, the column plan, mark
// decoding and the card definitions file, tested without any window.
class CardDefTest : public QObject
{
    Q_OBJECT

private slots:
    // definition record (tst_record.cpp)
    void fieldMask_data();
    // Runs once per row that fieldMask_data adds.
    void fieldMask();
    void copyValuesTrimsSelectedFields();
    void copyValuesFromItselfTrimsInPlace();
    void eraseValuesEmptiesSelectedFields();
    void fieldIndexOutsideRecordThrows();
    void builtInDefinitions_data();
    void builtInDefinitions();
    void defaultCardDefinitionsReplacesOnlyBuiltInSlots();

    // column plan (tst_columnplan.cpp)
    void onlyValidCharactors_data();
    void onlyValidCharactors();
    void expandRepeatForms_data();
    void expandRepeatForms();
    void compileColumnPlan_data();
    void compileColumnPlan();

    // mark decoding (tst_decoding.cpp)
    void charToIndensity_data();
    void charToIndensity();
    void charToRowPositionNum_data();
    void charToRowPositionNum();
    void posiChar_data();
    void posiChar();
    void bufferCursor_data();
    void bufferCursor();
    void detectOneClm_data();
    void detectOneClm();
    void detectOneClmLog_data();
    void detectOneClmLog();
    void decodeCard_data();
    void decodeCard();
    void decodeCardBeyondThePlan();

    // processor and its file (tst_cardproc.cpp)
    void firstStartWritesHeaderOnlyFile();
    // Writes three user definitions, saves, and reads them back with a second host, as a fresh
    // start would.
    void userDefinitionsRoundTrip();
    void storedIndex_data();
    void storedIndex();
    void pickingARowIsStored();
    void oddFiles_data();
    void oddFiles();
    // Expects only slots 3 to 39 to be filled from a longer file, and the writer to stop at slot
    // 39 too.
    void readerStopsAtSlot39();
    void writerStoresFlaggedUserDefinitions();
    void emptyNameEndsTheList();
    void getOneCardDefCopiesEightFields();
    void popupRefillKeepsStoredIndex();
    // Covers a directory standing where the file should be; unreadableFile below covers a pipe,
    // bad UTF-8 and oversize content.
    void unreadableFileIsNeverOverwritten();
    void unreadableFile_data();
    void unreadableFile();
    // Pairs with the two below: a failing folder refuses all saves, a failed first write does not,
    // and a failed later save keeps the old file.
    void missingFolderRefusesSaves();
    void failedFirstWriteIsReportedButNotBlocking();
    void failedSaveIsReported();
    void resetCardDefinitionCompilesSelectedRow();
    void resetCardDefinitionWithoutSelection();
    void separatorFixedAtCompileTime();
    void getCertainStringCountsAndLogs();

    // export and import of one definition (tst_exchange.cpp)
    void exportFileBytes_data();
    void exportFileBytes();
    void exportFileName_data();
    void exportFileName();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void exportCancelledWritesNothing();
    void failedExportKeepsEarlierFile();
    void exportThenImport_data();
    void exportThenImport();
    void importAccepts_data();
    void importAccepts();
    void importRefusals_data();
    void importRefusals();
    void importCancelled();
    void importAtTheLimit();
};
