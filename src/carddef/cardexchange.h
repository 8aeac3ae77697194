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

// The export file's content from its lines as read (line endings removed), or
// nothing when they are no complete export: fewer than 20 lines, a first line
// other than the header, or a name that is empty or only blanks.
std::optional<CardDefinitionExport> parseCardDefinitionExport(const QStringList &lines);

// Reads an export file from disk, bounded: a file larger than 1 MiB, anything
// but a regular file and bytes that are no UTF-8 text throw platform::IoError,
// as does a missing or unreadable file. Nothing when the lines are no export.
std::optional<CardDefinitionExport> readCardDefinitionExport(const QString &path);

// The file name the export suggests for a definition of this name.
QString exportSuggestedName(const QString &cardName);

// The chosen path, with ".cdef" added unless its name already ends in it.
QString withExportExtension(const QString &path);

// The message boxes of the import.
QString importedMessage(const CardDefinitionExport &imported);
QString importFailureMessage();

} // namespace carddef
