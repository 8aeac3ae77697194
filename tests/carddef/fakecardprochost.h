/*
 * A test double for CardProcHost that answers the processor's option queries from public fields
 * and records what the processor reports for later assertions. The recorded items are the
 * multiple-mark totals, log entries, and the pop-up's rows and selection. It also hands out a data
 * folder under sharedDocuments. Tests set the fields before calling the processor and read them
 * afterwards. The pop-up selection is shared both ways: cardListSelectedIndex returns whatever
 * setCardListRows last stored or a test wrote directly.
 */
#pragma once

#include "carddef/cardprochost.h"
#include "platform/ioerror.h"

#include <QDir>
#include <QStringList>

// Stands in for the main window: plain fields for the options, records what
// the processor reports and serves a temporary shared data folder.
class FakeCardProcHost : public CardProcHost
{
public:
    QString threshold = QStringLiteral("3");
    bool oneMark = false;
    bool underbar = false;
    bool verticalBar = false;

    qint64 multiMarkCount = 0;
    qint64 multiMarkCards = 0;
    // Counts calls separately from the sums, so a test can show that a card with nothing to report
    // made no call at all.
    int addMultiMarksCalls = 0;
    QStringList log;

    QStringList popupRows;
    int popupSelected = -1;
    // Grows on every setCardListRows, so a test can prove a refill happened even when the rows and
    // selection came out unchanged.
    int popupRefills = 0;

    QString name;
    QString organisation;

    QString sharedDocuments;  // "Pelkorafolder" is made inside it
    bool folderFails = false;

    QString thresholdText() const override { return threshold; }
    bool onlyOneMark() const override { return oneMark; }
    bool spaceToUnderbar() const override { return underbar; }
    bool verticalBarAtTab() const override { return verticalBar; }

    void addMultiMarks(qint64 marks, qint64 cards) override
    {
        multiMarkCount += marks;
        multiMarkCards += cards;
        ++addMultiMarksCalls;
    }

    void logView(const QString &entry) override { log << entry; }

    void setCardListRows(const QStringList &rows, int selectedIndex) override
    {
        popupRows = rows;
        popupSelected = selectedIndex;
        ++popupRefills;
    }
    int cardListSelectedIndex() const override { return popupSelected; }

    QString userName() const override { return name; }
    QString userOrganization() const override { return organisation; }

    QString sharedDataFolder() override
    {
        // Throws before touching the disk, so a test can make the shared folder unreachable
        // without changing the file system.
        if (folderFails)
            throw platform::IoError(13, sharedDocuments, QStringLiteral("Permission denied"));
        const QString folder = QDir(sharedDocuments).filePath(QStringLiteral("Pelkorafolder"));
        // The result of mkpath is not checked, so the path is returned whether or not the folder
        // could be made.
        QDir().mkpath(folder);
        return folder;
    }

    // Gives the same path as sharedDataFolder, but never creates it and ignores folderFails, for
    // test setup and checks.
    QString dataFolder() const { return QDir(sharedDocuments).filePath(QStringLiteral("Pelkorafolder")); }
    QString definitionsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("cardDefinitions.text")); }
};
