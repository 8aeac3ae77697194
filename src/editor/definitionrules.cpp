/*
 * Builds the texts and definitions the editor stores: the new name, the memo notes for creating
 * and duplicating, whole new or copied definitions, the checks on one-line fields and blank names,
 * and the memo comparison. Fields are reached through str(0) to str(9), and memos pass through
 * App's marker conversions in both directions.
 */
#include "editor/definitionrules.h"

#include "app/app.h"
#include "carddef/carddefinitionsfile.h"

#include <QTextDocument>

namespace editor {

QString newDefinitionName()
{
    return QStringLiteral("新規カード設計");
}

QString creationNote(const QString &stamp, const QString &userName, const QString &userOrganization)
{
    // With no user name the organisation is dropped as well, even when given; stamp "S" gives "Sに
    // 新規に作成 ".
    if (userName.isEmpty())
        return stamp + QStringLiteral("に 新規に作成 ");
    return stamp + QLatin1Char(' ') + userName + QLatin1Char('(') + userOrganization
            + QStringLiteral(")により新規に作成 ");
}

QString copyNote(const QString &stamp, const QString &userName, const QString &userOrganization,
                 const QString &sourceName)
{
    const QString from = QStringLiteral("「") + sourceName + QStringLiteral("」から複製");
    if (userName.isEmpty())
        return stamp + QStringLiteral("に") + from;
    return stamp + QStringLiteral("に") + userName + QLatin1Char('(') + userOrganization
            + QStringLiteral(")により") + from;
}

// str(1), str(8) and str(9) stay as a default-constructed definition holds them.
cardDefinitionClass newCardDefinition(const QString &stamp, const QString &userName,
                                      const QString &userOrganization)
{
    cardDefinitionClass d;
    d.str(0) = newDefinitionName();
    d.str(2) = creationNote(stamp, userName, userOrganization);
    d.str(3) = QStringLiteral("12");
    d.str(4) = QStringLiteral("0123456789");
    d.str(5) = carddef::kNonPreparedFlag.toString();
    d.str(6) = userName;
    d.str(7) = userOrganization;
    return d;
}

cardDefinitionClass duplicatedCardDefinition(const cardDefinitionClass &source, const QString &stamp,
                                             const QString &userName, const QString &userOrganization)
{
    // Only the listed fields come from source; str(5) is set to the non-prepared flag, so a copy
    // of a built-in definition can be edited and deleted.
    cardDefinitionClass d;
    d.str(0) = source.str(0) + QStringLiteral("の複製");
    d.str(1) = source.str(1);
    d.str(2) = copyNote(stamp, userName, userOrganization, source.str(0));
    d.str(3) = source.str(3);
    d.str(4) = source.str(4);
    d.str(5) = carddef::kNonPreparedFlag.toString();
    d.str(6) = userName;
    d.str(7) = userOrganization;
    d.str(8) = source.str(8);
    d.str(9) = source.str(9);
    return d;
}

bool isBuiltIn(const cardDefinitionClass &definition)
{
    // The comparison is exact: any other flag text counts as a user definition.
    return definition.str(5) == carddef::kPreparedFlag;
}

QString singleLineField(const QString &text)
{
    QString result = text;
    // Each character is removed on its own, so a CRLF pair and a lone CR both go; "a\r\nb" becomes
    // "ab".
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    return result;
}

bool isBlankName(const QString &text)
{
    // trimmed() takes every Unicode blank, U+3000 among them.
    return singleLineField(text).trimmed().isEmpty();
}

QString memoToStore(const QString &stored, const QString &shown)
{
    // What the box shows for the stored memo, as the box's own document makes it.
    QTextDocument asShown;
    asShown.setPlainText(App::MarkertoEOL(stored));
    if (shown == asShown.toPlainText())
        return stored;
    // The text the box now holds replaces the stored memo.
    return App::EOLtoMarker(shown);
}

QString definitionsFileFullMessage()
{
    // A refusal line and a blank line come before the reason from the definitions file code.
    return QStringLiteral("この変更は保存できません。\n\n") + carddef::cardDefinitionsFileFullReason();
}

} // namespace editor
