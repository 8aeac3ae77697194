#pragma once

#include "carddef/bufftextstreem.h"
#include "carddef/carddefinition.h"
#include "carddef/carddefinitionsfile.h"
#include "carddef/cardprochost.h"
#include "carddef/columnplan.h"
#include "carddef/markdecoding.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class IoError;
}

// The card definition processor: the definition slots and their file, the
// current definition and its column plan, and the decoding of one card. The
// rules themselves live in columnplan.h and markdecoding.h; the methods here
// bind them to the slots and to the main window's state (through the host).
class CardProcClass
{
public:
    static constexpr int kSlotCount = carddef::kSlotCount;

    explicit CardProcClass(CardProcHost &host);

    // ---- method table ----

    // Makes the definition selected in the card pop-up the current one and
    // compiles its column plan. With no row selected the plan is empty.
    void resetCardDefinition();
    // Refills the card pop-up with the definitions in use and selects row
    // cdaCardTypeNumb (row 0 when that is no row); does not run the pop-up's
    // selection-changed handler and does not change cdaCardTypeNumb.
    void setupCardListPopup();
    // setupCardListPopup once the definitions may have changed under the
    // pop-up: after every change the editor stores, and when it closes. Row
    // cdaCardTypeNumb is selected, the last row when that is past the end.
    // When that row is not what the plan was compiled from, by slot, name,
    // definition string or mark order, it is compiled as a choice of the row
    // does, and the result is true: the card definitions file must then be
    // written, for its current index. Otherwise nothing is compiled and the
    // result is false. Writes nothing itself.
    bool setupCardListPopupAfterEdit();
    // A read decodes every card with the plan and the copy of the current
    // definition that it began with. From holdPlanForRead until
    // releasePlanAfterRead, setupCardListPopupAfterEdit still refills the
    // pop-up but compiles nothing; the release runs its rule once for what
    // changed meanwhile and gives its result (true: the file must be
    // written). A row picked in the pop-up itself still compiles at once.
    void holdPlanForRead();
    bool releasePlanAfterRead();
    // Reads the card definitions file into the slots after the built-ins.
    // False when there is no file; throws platform::IoError when it exists but
    // cannot be read.
    bool loadCardDefinitions();
    // Rewrites the card definitions file atomically (a failed write leaves the
    // previous file and throws platform::IoError). Throws IoError without
    // writing while saves are refused (see saveRefused()).
    void saveCardDefinitions();
    // The read-data line of the card data last given to buffStr.setText;
    // consumes it and adds the card's multiple marks to the host's counters.
    QString getCertainString();
    // Sets the processor up at start: built-ins, the stored definitions (or a
    // new file when there is none), the card pop-up. On a file or folder
    // failure it still leaves the built-ins in place and the pop-up filled,
    // then throws platform::IoError for the caller to report: run it inside
    // its own runGuarded and go on with resetCardDefinition either way.
    void initCardDefinition();
    // cdaCardTypeNumb = the pop-up's selected row; copies fields 0..7 of that
    // slot into oneCardDef (nothing when no row is selected).
    void getOneCardDef();
    // Writes the three built-in definitions into slots 0..2; returns 3.
    int defaultCardDefinitions();
    // Offers a save dialog over `dialogParent` and writes slot `index` as an
    // export file to the chosen name (cardexchange.h); cancelled, nothing is
    // written. A failed write throws platform::IoError and leaves an earlier
    // file of that name as it was.
    void exportCardDefinition(int index, QWidget *dialogParent = nullptr);
    // Offers an open dialog and fills slot `index` (at most 39) from the
    // chosen export file, then confirms it in a message box: true. Cancelled:
    // false, nothing shown. A file that is no complete export, or cannot be
    // read as one, or a definition that the card definitions file could not
    // hold (definitionsFileHolds): the failure message, false, and the slot
    // left as it was.
    bool inportCardDefinition(int index);
    QString detectOneClm(const QString &columnText, const QString &columnType);
    QString posiChar(qsizetype row) const;
    int charToIndensity(const QString &c) const;
    int charToRowPositionNum(const QString &c) const;
    QString onlyValidCharactors(const QString &s, const QString &valid) const;

    // ---- slots and plan ----

    // Slot i, 0..40; another index throws std::out_of_range.
    cardDefinitionClass &cda(int i);
    const cardDefinitionClass &cda(int i) const;
    // Plan entry i; "" beyond the plan.
    QString clmType(qsizetype i) const { return m_plan.typeAt(i); }
    QString clmPostChar(qsizetype i) const { return m_plan.postCharAt(i); }
    const carddef::ColumnPlan &columnPlan() const { return m_plan; }

    // True when the card definitions file, with slot `index` holding
    // `definition` in place of what it holds now, can still be saved and read
    // back whole. Every change that makes a slot larger asks first and is not
    // made otherwise, so that the slots never hold what no save could store.
    bool definitionsFileHolds(int index, const cardDefinitionClass &definition) const;

    // True when the card definitions file could not be read (or its folder
    // could not be had) at start: saves are then refused for the rest of the
    // run so that the unread file is never overwritten.
    bool saveRefused() const { return !m_saveRefusalReason.isEmpty(); }
    // True when the last write of the card definitions file failed, so that
    // the file is behind the slots: a change then lives only in memory until
    // the next write, which closing the editor or the program makes.
    bool definitionsFileBehind() const { return m_fileBehind; }

    // ---- properties ----
    QString cardType;          // name of the current definition
    QString cardDefFile;       // absolute path of the card definitions file; "" until set up
    qint64 cdaCardTypeNumb = 0; // slot of the current definition; -1 when none selected
    bool onlyOneMark = false;  // the option as it stood at the last compilation
    buffTextStreemClass buffStr;
    bool cardMultiMark = false;
    cardDefinitionClass oneCardDef; // fields 0..7 of the current definition

private:
    carddef::DecodeSettings currentDecodeSettings() const;
    void refuseSaves(const platform::IoError &cause, const QString &why);

    CardProcHost &m_host;
    carddef::ColumnPlan m_plan;
    carddef::DefinitionSlots m_cda;
    int m_saveRefusalNumber = 0;
    QString m_saveRefusalSubject;
    QString m_saveRefusalReason;
    bool m_fileBehind = false;
    bool m_planHeld = false;
    bool m_changedWhileHeld = false;
};
