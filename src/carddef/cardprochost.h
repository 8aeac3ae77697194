#pragma once

#include <QString>
#include <QStringList>

// What the card definition processor needs of the main window: its settings,
// counters, card pop-up, debug log and data folder. The main window implements
// it; tests use a plain stand-in, so nothing here needs a window.
class CardProcHost
{
public:
    virtual ~CardProcHost() = default;

    // The threshold label's text, as shown (the caller takes its leading number).
    virtual QString thresholdText() const = 0;
    // The only-one-mark check box.
    virtual bool onlyOneMark() const = 0;
    // PelkoraSpaceToUnderbarFlg: a blank column is shown as "_".
    virtual bool spaceToUnderbar() const = 0;
    // PelkoraVerticalBarAtTabFlg: the group separator is "|" instead of ".".
    virtual bool verticalBarAtTab() const = 0;

    // multiMarkCount and multiMarkCards rise by these amounts.
    virtual void addMultiMarks(qint64 marks, qint64 cards) = 0;

    // One entry of the debug log (kept only while the log is shown).
    virtual void logView(const QString &entry) = 0;

    // The card pop-up: refill it with `rows` and select `selectedIndex`
    // (-1: none selected and the pop-up disabled) without running its
    // selection-changed handler.
    virtual void setCardListRows(const QStringList &rows, int selectedIndex) = 0;
    // The pop-up's selected row, -1 when none.
    virtual int cardListSelectedIndex() const = 0;

    // PelkoraUserName and PelkoraUserOrganization.
    virtual QString userName() const = 0;
    virtual QString userOrganization() const = 0;

    // The shared data folder ("Pelkorafolder" in the shared documents
    // folder), created when missing; throws platform::IoError when it cannot be.
    virtual QString sharedDataFolder() = 0;
};
