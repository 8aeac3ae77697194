#pragma once

#include "carddef/carddefinition.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The card definition export file: one definition in a file of its own, so that
// definitions pass between computers and users. 23 lines:
//   1 header, 2 version, 3 who exported it, 4 their organisation,
//   5-10 empty, 11-20 fields 0 to 9 of the definition, 21-23 empty.
// The import checks the header, shows lines 3 and 4 and takes lines 11 to 20;
// it reads nothing after line 20.
namespace carddef {

inline constexpr QStringView kExportHeader = u"Card Definition Export File Format for Pelkora ";
inline constexpr QStringView kExportVersionLine = u"version 1.14 ";
inline constexpr QStringView kExportExtension = u"cdef";
inline constexpr int kExportLineCount = 23;
inline constexpr int kExportFirstFieldLine = 11;
inline constexpr int kExportLinesRead = kExportFirstFieldLine - 1 + cardDefinitionClass::kFieldCount;

// What an export file gives: the two lines that name who exported it, as they
// stand, and the definition's ten fields, untrimmed.
struct CardDefinitionExport
{
    QString userLine;
    QString organizationLine;
    cardDefinitionClass definition;
};

// The 23 lines of the export file of `definition`, exported by a user with
// this name and organisation (either may be empty).
QStringList formatCardDefinitionExport(const cardDefinitionClass &definition, const QString &userName,
                                       const QString &userOrganization);

// The export file's content from its first 20 lines as read (bytes as they
// stand, line endings removed), or nothing when they are no complete export:
// fewer than 20 lines, a first line other than the header, a field (lines 11
// to 20) that is not UTF-8 text, or a name that is empty or only blanks.
// Lines 3 and 4 are only shown, so a stray byte there shows as the
// replacement character; lines 2 and 5 to 10 may hold anything.
std::optional<CardDefinitionExport> parseCardDefinitionExport(const QList<QByteArray> &lines);

// Reads the first 20 lines of an export file and nothing after them, however
// large the file: lines that alone pass 1 MiB, anything but a regular file
// and a missing or unreadable file throw platform::IoError. Nothing when the
// lines are no export.
std::optional<CardDefinitionExport> readCardDefinitionExport(const QString &path);

// The file name the export suggests for a definition of this name.
QString exportSuggestedName(const QString &cardName);

// The message boxes of the import.
QString importedMessage(const CardDefinitionExport &imported);
QString importFailureMessage();
// The failure message with one more line: the definition is sound, but the
// card definitions file could not hold it.
QString importTooLargeMessage();

} // namespace carddef
