#pragma once

#include "carddef/carddefinition.h"

#include <QString>

// What the editor writes into a definition, as plain functions over texts so
// that they can be checked without a window. The editor window only binds
// them to its controls and to the processor's slots.
namespace editor {

// The most definitions the editor holds: slots 0..39. Slot 40 keeps its empty
// name, so the list always ends inside the slot array.
inline constexpr int kMostDefinitions = 40;

// "新規カード設計", the name a new definition starts with.
QString newDefinitionName();

// The memo of a new definition: "<stamp> <name>(<organisation>)により新規に作成 "
// or, with no user name, "<stamp>に 新規に作成 ".
QString creationNote(const QString &stamp, const QString &userName, const QString &userOrganization);

// The memo of a duplicated definition: "<stamp>に<name>(<organisation>)により「<source>」から複製"
// or, with no user name, "<stamp>に「<source>」から複製".
QString copyNote(const QString &stamp, const QString &userName, const QString &userOrganization,
                 const QString &sourceName);

// A new user definition: empty definition string, 12 columns, marks 0 to 9,
// the creation note as its memo and the user as its creator.
cardDefinitionClass newCardDefinition(const QString &stamp, const QString &userName,
                                      const QString &userOrganization);

// The copy of `source`: its name with "の複製", its definition string, card
// size, mark order and reserved fields unchanged, the copy note as its memo,
// flagged as a user definition, with the user as its creator.
cardDefinitionClass duplicatedCardDefinition(const cardDefinitionClass &source, const QString &stamp,
                                             const QString &userName, const QString &userOrganization);

// True for a definition the editor keeps locked: its flag is exactly "prepared".
bool isBuiltIn(const cardDefinitionClass &definition);

// The text of a one-line field as stored: every line feed and carriage return
// removed, since each field takes exactly one line of the definitions file.
QString singleLineField(const QString &text);

// A name that is empty once its line breaks are gone and its blanks (the
// ideographic blank included) are trimmed. Such a name would end the list of
// definitions and drop every later one from the definitions file.
bool isBlankName(const QString &text);

// The memo to store when the memo box holds `shown` and the definition holds
// `stored`. The box cannot hold a lone carriage return or a no-break space, so
// a memo that the user left as it was shown keeps its stored text exactly;
// any other text is stored with its line breaks as markers.
QString memoToStore(const QString &stored, const QString &shown);

// Shown when a change is refused because the card definitions file could not
// hold it: nothing was changed, and why.
QString definitionsFileFullMessage();

} // namespace editor
