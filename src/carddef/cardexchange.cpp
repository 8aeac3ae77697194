#include "carddef/cardexchange.h"

#include "carddef/cardproc.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/knownfolders.h"
#include "platform/textfile.h"

namespace carddef {

namespace {

constexpr int kEmptyLinesAfterOrganization = 6;
constexpr int kEmptyLinesAtEnd = 3;

// Line ending inside the import's message boxes.
const QString kEol = QStringLiteral("\n");

// Every field is one line of the file; a stray line break would shift every
// line after it and make the file unreadable as an export, so it goes.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QStringList formatCardDefinitionExport(const cardDefinitionClass &definition, const QString &userName,
                                       const QString &userOrganization)
{
    QStringList lines;
    lines << kExportHeader.toString() << kExportVersionLine.toString();
    // Line 3 has a full-width colon after its label, line 4 none: files already
    // exchanged are shown this way, so both stay as they are.
    lines << (userName.isEmpty() ? QStringLiteral("利用者名未設定") : QStringLiteral("利用者名：") + oneLine(userName));
    lines << (userOrganization.isEmpty() ? QStringLiteral("利用組織名未設定")
                                         : QStringLiteral("利用組織名") + oneLine(userOrganization));
    for (int i = 0; i < kEmptyLinesAfterOrganization; ++i)
        lines << QString();
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        lines << oneLine(definition.str(k));
    for (int i = 0; i < kEmptyLinesAtEnd; ++i)
        lines << QString();
    return lines;
}

std::optional<CardDefinitionExport> parseCardDefinitionExport(const QList<QByteArray> &lines)
{
    if (lines.size() < kExportLinesRead || QString::fromUtf8(lines.at(0)) != kExportHeader)
        return std::nullopt;

    CardDefinitionExport imported;
    // Shown in the confirmation only, never stored: a stray byte may show as
    // it decodes rather than refuse a file whose definition is sound.
    imported.userLine = QString::fromUtf8(lines.at(2));
    imported.organizationLine = QString::fromUtf8(lines.at(3));
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k) {
        // The fields go into the card definitions file, which is read back
        // strictly: one that is no UTF-8 text would make it unreadable, and
        // a replacement character would change the field without a word, and
        // so would dropping a character that the line ends part-way through.
        // A mark at a field's start is the field's own character.
        std::optional<QString> field = platform::strictUtf8(lines.at(kExportFirstFieldLine - 1 + k));
        if (!field)
            return std::nullopt;
        imported.definition.str(k) = *std::move(field);
    }
    // A nameless definition would end the list where it is stored: it would
    // show as an empty row and take every later definition out of the file.
    if (imported.definition.str(0).trimmed().isEmpty())
        return std::nullopt;
    return imported;
}

std::optional<CardDefinitionExport> readCardDefinitionExport(const QString &path)
{
    return parseCardDefinitionExport(platform::TextFile::readLeadingLines(path, kExportLinesRead,
                                                                          platform::TextFile::kLineFileMaxBytes));
}

QString exportSuggestedName(const QString &cardName)
{
    // A name such as "A/B" would otherwise suggest a file in a folder "A".
    QString name = cardName;
    name.replace(u'/', u'_');
    return name;
}

QString importedMessage(const CardDefinitionExport &imported)
{
    return QStringLiteral("以下のカードをインポートします。") + kEol + kEol + imported.userLine + u'('
            + imported.organizationLine + u')' + kEol + QStringLiteral("カードID:") + imported.definition.str(0);
}

QString importFailureMessage()
{
    return QStringLiteral("ファイル操作でエラー") + kEol + kEol
            + QStringLiteral("指定されたファイルからカード設計を読み取ることはできません。");
}

QString importTooLargeMessage()
{
    return importFailureMessage() + kEol + cardDefinitionsFileFullReason();
}

} // namespace carddef

void CardProcClass::exportCardDefinition(int index, QWidget *dialogParent)
{
    const cardDefinitionClass &definition = cda(index);

    platform::FileRequest request;
    request.title = QStringLiteral("カード設計のエクスポート");
    request.prompt = QStringLiteral("カード設計に名前をつけてエクスポートします。");
    request.startFolder = platform::SpecialFolders::documents();
    request.suggestedName = carddef::exportSuggestedName(definition.str(0));
    request.filter = QStringLiteral("Text File (*.txt) (*.cdef)");
    // The import's dialog lists only files ending in ".cdef", so every export
    // gets that ending, also a name that has another one ("v1.2" keeps its
    // dot). The dialog adds it, so that its question whether to replace an
    // existing file names the file that is written.
    request.defaultSuffix = carddef::kExportExtension.toString();

    const QString path = platform::Dialogs::current().saveFile(dialogParent, request);
    if (path.isEmpty())
        return;
    // Written atomically: a failed write throws and leaves an earlier file of
    // that name as it was.
    platform::TextFile::writeLines(path, carddef::formatCardDefinitionExport(definition, m_host.userName(),
                                                                             m_host.userOrganization()));
}

bool CardProcClass::inportCardDefinition(int index)
{
    cardDefinitionClass &slot = cda(index);
    // Slot 40 keeps its empty name to end the list of definitions.
    if (index > carddef::kLastStoredSlot)
        return false;

    platform::FileRequest request;
    request.title = QStringLiteral("カード設計のインポート");
    request.prompt = QStringLiteral("カード設計ファイルを開く");
    request.startFolder = platform::SpecialFolders::documents();
    request.filter = QStringLiteral("text/plain (*.cdef)");

    const QString path = platform::Dialogs::current().openFile(request);
    if (path.isEmpty())
        return false;

    // Whatever keeps the file from being read as an export, be it a folder, a
    // pipe, a huge file, bytes that are no text or lines that are no export,
    // the user sees the same message, and the slot is left as it was.
    std::optional<carddef::CardDefinitionExport> imported;
    try {
        imported = carddef::readCardDefinitionExport(path);
    } catch (const platform::IoError &) {
    }
    if (!imported) {
        platform::showMessage(nullptr, carddef::importFailureMessage());
        return false;
    }
    // Asked before the confirmation: once confirmed, the definition is in the
    // list, and every save after it would be refused.
    if (!definitionsFileHolds(index, imported->definition)) {
        platform::showMessage(nullptr, carddef::importTooLargeMessage());
        return false;
    }

    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        slot.str(k) = imported->definition.str(k);
    platform::showMessage(nullptr, carddef::importedMessage(*imported));
    return true;
}
