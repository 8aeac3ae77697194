#include "carddef/cardproc.h"

#include "platform/ioerror.h"
#include "platform/leadingnumber.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <utility>

namespace {

constexpr int kCopiedFields = 8; // the reserved fields 8 and 9 stay out of the current copy

bool isSlot(qint64 i)
{
    return i >= 0 && i < carddef::kSlotCount;
}

} // namespace

CardProcClass::CardProcClass(CardProcHost &host)
    : m_host(host)
{
}

cardDefinitionClass &CardProcClass::cda(int i)
{
    return m_cda.at(static_cast<std::size_t>(i));
}

const cardDefinitionClass &CardProcClass::cda(int i) const
{
    return m_cda.at(static_cast<std::size_t>(i));
}

int CardProcClass::defaultCardDefinitions()
{
    const auto &builtIns = carddef::builtInCardDefinitions();
    for (int i = 0; i < carddef::kBuiltInCount; ++i)
        m_cda[static_cast<std::size_t>(i)] = builtIns[static_cast<std::size_t>(i)];
    return carddef::kBuiltInCount;
}

void CardProcClass::initCardDefinition()
{
    buffStr = buffTextStreemClass();
    cardDefFile.clear();
    m_saveRefusalReason.clear();
    m_fileBehind = false;
    oneCardDef = cardDefinitionClass();
    m_cda.fill(cardDefinitionClass());

    std::exception_ptr failure;
    try {
        cardDefFile = QDir(m_host.sharedDataFolder()).filePath(carddef::kCardDefinitionsFileName.toString());
    } catch (const platform::IoError &error) {
        failure = std::current_exception();
        refuseSaves(error, QStringLiteral("the shared data folder could not be had at start"));
        defaultCardDefinitions();
    }

    if (!failure) {
        bool loaded = false;
        try {
            loaded = loadCardDefinitions();
        } catch (const platform::IoError &error) {
            // The file is there but unreadable: it may hold the user's only copy
            // of their definitions, so run on the built-ins and leave it alone.
            failure = std::current_exception();
            refuseSaves(error, QStringLiteral("the file could not be read at start"));
            m_cda.fill(cardDefinitionClass());
            defaultCardDefinitions();
            loaded = true;
        }
        if (!loaded) {
            defaultCardDefinitions();
            try {
                saveCardDefinitions();
            } catch (const platform::IoError &) {
                // No file to protect here: later saves may well succeed.
                failure = std::current_exception();
            }
        }
    }

    setupCardListPopup();
    if (failure)
        std::rethrow_exception(failure);
}

void CardProcClass::refuseSaves(const platform::IoError &cause, const QString &why)
{
    m_saveRefusalNumber = cause.number();
    m_saveRefusalSubject = cardDefFile.isEmpty() ? carddef::kCardDefinitionsFileName.toString() : cardDefFile;
    m_saveRefusalReason = QStringLiteral("card definitions not saved: %1 (%2), so it is left untouched "
                                         "until the program is started again")
                              .arg(why, cause.reason());
}

bool CardProcClass::loadCardDefinitions()
{
    if (cardDefFile.isEmpty() || !QFileInfo::exists(cardDefFile))
        return false;

    // Every line read here is written back by the next save, so a file cut at the
    // limit or holding bytes that are no UTF-8 text is unreadable, not mangled.
    platform::TextFileReader reader(cardDefFile, platform::TextFile::kLineFileMaxBytes,
                                    platform::TextFileReader::Overflow::Fail,
                                    platform::TextFileReader::Utf8::Strict);
    reader.readLine();
    cdaCardTypeNumb = platform::leadingNumber(reader.readLine());
    for (int line = 3; line <= carddef::kCardDefinitionsHeaderLines; ++line)
        reader.readLine();
    if (cdaCardTypeNumb < 0)
        cdaCardTypeNumb = 0;

    // Never more than slot 39: slot 40 must keep its empty name to end the list.
    for (int slot = defaultCardDefinitions(); slot <= carddef::kLastStoredSlot && !reader.atEnd(); ++slot) {
        cardDefinitionClass &definition = cda(slot);
        for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k) {
            definition.str(k) = reader.readLine();
            if (reader.atEnd())
                break;
        }
    }
    return true;
}

void CardProcClass::saveCardDefinitions()
{
    if (saveRefused())
        throw platform::IoError(m_saveRefusalNumber, m_saveRefusalSubject, m_saveRefusalReason);
    if (cardDefFile.isEmpty())
        return;
    try {
        platform::TextFile::writeLines(cardDefFile, carddef::cardDefinitionsFileLines(cdaCardTypeNumb, m_cda));
    } catch (const platform::IoError &) {
        m_fileBehind = true;
        throw;
    }
    m_fileBehind = false;
}

bool CardProcClass::definitionsFileHolds(int index, const cardDefinitionClass &definition) const
{
    carddef::DefinitionSlots changed = m_cda;
    changed.at(static_cast<std::size_t>(index)) = definition;
    return carddef::cardDefinitionsFileFits(cdaCardTypeNumb, changed);
}

void CardProcClass::setupCardListPopup()
{
    QStringList rows;
    const int inUse = carddef::definitionsInUse(m_cda);
    for (int i = 0; i < inUse; ++i)
        rows << cda(i).str(0);

    if (rows.isEmpty()) {
        m_host.setCardListRows(rows, -1);
        return;
    }
    // A stored index that is no row (a hand-edited file) falls back to the
    // first row.
    const int selected = cdaCardTypeNumb >= 0 && cdaCardTypeNumb < rows.size() ? int(cdaCardTypeNumb) : 0;
    m_host.setCardListRows(rows, selected);
}

bool CardProcClass::setupCardListPopupAfterEdit()
{
    const qint64 compiledSlot = cdaCardTypeNumb;
    const int inUse = carddef::definitionsInUse(m_cda);
    // An index past the last row (a stale row of the pop-up picked while the
    // editor removed definitions) takes the last row, the nearest to it, not
    // the first that setupCardListPopup falls back to.
    if (inUse > 0 && cdaCardTypeNumb >= inUse)
        cdaCardTypeNumb = inUse - 1;
    setupCardListPopup();

    if (m_planHeld) {
        m_changedWhileHeld = true;
        return false;
    }
    const int row = m_host.cardListSelectedIndex();
    if (row < 0)
        return false;
    // Reads take the plan from the string and the characters from the mark
    // order in oneCardDef; both were copied at the last compilation.
    const cardDefinitionClass &shown = cda(row);
    const bool asCompiled = row == compiledSlot && shown.str(0) == oneCardDef.str(0)
            && shown.str(1) == oneCardDef.str(1) && shown.str(4) == oneCardDef.str(4);
    if (asCompiled)
        return false;
    resetCardDefinition();
    return true;
}

void CardProcClass::holdPlanForRead()
{
    m_planHeld = true;
    m_changedWhileHeld = false;
}

bool CardProcClass::releasePlanAfterRead()
{
    m_planHeld = false;
    return std::exchange(m_changedWhileHeld, false) && setupCardListPopupAfterEdit();
}

void CardProcClass::getOneCardDef()
{
    cdaCardTypeNumb = m_host.cardListSelectedIndex();
    if (!isSlot(cdaCardTypeNumb))
        return;
    const cardDefinitionClass &current = cda(int(cdaCardTypeNumb));
    for (int k = 0; k < kCopiedFields; ++k)
        oneCardDef.str(k) = current.str(k);
}

void CardProcClass::resetCardDefinition()
{
    getOneCardDef();
    const qint64 k = cdaCardTypeNumb;
    onlyOneMark = m_host.onlyOneMark();
    if (isSlot(k)) {
        cardType = cda(int(k)).str(0);
        m_plan = carddef::compileColumnPlan(cda(int(k)).str(1), m_host.verticalBarAtTab());
    } else {
        cardType.clear();
        m_plan = carddef::ColumnPlan();
    }
    cardMultiMark = m_plan.cardMultiMark;
}

carddef::DecodeSettings CardProcClass::currentDecodeSettings() const
{
    carddef::DecodeSettings settings;
    settings.threshold = platform::leadingNumber(m_host.thresholdText());
    settings.spaceToUnderbar = m_host.spaceToUnderbar();
    settings.onlyOneMark = m_host.onlyOneMark();
    settings.markOrder = oneCardDef.str(4);
    return settings;
}

QString CardProcClass::getCertainString()
{
    // Decoding never yields to events, so the options read once here are the
    // ones every column of this card would see.
    const carddef::DecodedCard card = carddef::decodeCard(
        buffStr, m_plan, currentDecodeSettings(), [this](const QString &entry) { m_host.logView(entry); });
    if (card.multiMarks > 0)
        m_host.addMultiMarks(card.multiMarks, 1);
    return card.line;
}

QString CardProcClass::detectOneClm(const QString &columnText, const QString &columnType)
{
    return carddef::detectOneClm(columnText, columnType, currentDecodeSettings(),
                                 [this](const QString &entry) { m_host.logView(entry); });
}

QString CardProcClass::posiChar(qsizetype row) const
{
    return carddef::posiChar(oneCardDef.str(4), row);
}

int CardProcClass::charToIndensity(const QString &c) const
{
    return carddef::charToIndensity(c);
}

int CardProcClass::charToRowPositionNum(const QString &c) const
{
    return carddef::charToRowPositionNum(c);
}

QString CardProcClass::onlyValidCharactors(const QString &s, const QString &valid) const
{
    return carddef::onlyValidCharactors(s, valid);
}
