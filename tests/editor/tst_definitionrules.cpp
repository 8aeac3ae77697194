// The notes and field rules of new, duplicated and edited definitions.
#include "editortests.h"

#include "carddef/carddefinition.h"
#include "support/recordfields.h"
#include "editor/definitionrules.h"

#include <QTest>

namespace {
// One fixed stamp feeds every rule, so each expected note can be written out in full.
const QString stamp = QStringLiteral("20260930_141502");
}

void DefinitionRulesTest::creationNote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("note");
    // With a name, the note is the stamp, a blank, the name, the organization in parentheses, the
    // creation text and a trailing blank.
    QTest::newRow("name and organisation") << "operator" << "lab"
                                           << "20260930_141502 operator(lab)により新規に作成 ";
    // An empty organization still leaves "()".
    QTest::newRow("no organisation") << "山田" << "" << "20260930_141502 山田()により新規に作成 ";
    // Only an empty name switches to the nameless form, which drops the organization even when one
    // is given.
    QTest::newRow("no name") << "" << "lab" << "20260930_141502に 新規に作成 ";
    // A single blank is not empty, so it takes the named form and leaves two blanks after the
    // stamp.
    QTest::newRow("a blank is a name") << " " << "" << "20260930_141502  ()により新規に作成 ";
}

void DefinitionRulesTest::creationNote()
{
    QFETCH(QString, name);
    QFETCH(QString, organization);
    QFETCH(QString, note);
    QCOMPARE(editor::creationNote(stamp, name, organization), note);
}

void DefinitionRulesTest::copyNote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("note");
    // The copy note has no blank after the stamp or at its end, and it quotes the source name.
    QTest::newRow("name and organisation") << "operator" << "lab" << "学校用062"
                                           << "20260930_141502にoperator(lab)により「学校用062」から複製";
    QTest::newRow("no organisation") << "operator" << "" << "学校用062"
                                     << "20260930_141502にoperator()により「学校用062」から複製";
    // With no name, the organization is dropped as well.
    QTest::newRow("no name") << "" << "lab" << "学校用062" << "20260930_141502に「学校用062」から複製";
    // An empty source still gives empty quotes.
    QTest::newRow("empty source") << "" << "" << "" << "20260930_141502に「」から複製";
}

void DefinitionRulesTest::copyNote()
{
    QFETCH(QString, name);
    QFETCH(QString, organization);
    QFETCH(QString, source);
    QFETCH(QString, note);
    QCOMPARE(editor::copyNote(stamp, name, organization, source), note);
}

void DefinitionRulesTest::newDefinitionFields()
{
    // The definition string and fields 8 and 9 start empty, size and mark order take fixed values,
    // and fields 6 and 7 take the creator's name and organization.
    const cardDefinitionClass d = editor::newCardDefinition(stamp, QStringLiteral("operator"), QStringLiteral("lab"));
    QCOMPARE(fieldsOf(d), (QStringList{"新規カード設計", "", "20260930_141502 operator(lab)により新規に作成 ",
                                       "12", "0123456789", "nonPrepared", "operator", "lab", "", ""}));
    // The "nonPrepared" flag makes a new definition a user one.
    QVERIFY(!editor::isBuiltIn(d));
}

void DefinitionRulesTest::duplicatedDefinitionFields()
{
    cardDefinitionClass source;
    // The outer blanks show that duplicating copies fields untrimmed.
    setFields(source, {" 元 ", " 0123 X150 Z ", "old memo", "15", "1234567890", "prepared", "maker", "org",
                       " r8 ", "r9"});
    // "prepared" makes the source count as built in.
    QVERIFY(editor::isBuiltIn(source));
    // An empty name gives the nameless copy note and an empty field 6; field 7 takes the
    // organization given.
    const cardDefinitionClass copy = editor::duplicatedCardDefinition(source, stamp, QString(), QStringLiteral("lab"));
    // Copied fields unchanged, blanks included; memo, flag and creator new.
    QCOMPARE(fieldsOf(copy), (QStringList{" 元 の複製", " 0123 X150 Z ", "20260930_141502に「 元 」から複製", "15",
                                          "1234567890", "nonPrepared", "", "lab", " r8 ", "r9"}));
    QVERIFY(!editor::isBuiltIn(copy));

    const cardDefinitionClass again = editor::duplicatedCardDefinition(copy, stamp, QString(), QString());
    // The suffix is appended again on each duplication, so suffixes stack.
    QCOMPARE(again.str(0), QStringLiteral(" 元 の複製の複製"));
}

void DefinitionRulesTest::singleLineAndBlankNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("blank");
    QTest::newRow("plain") << "学校用" << "学校用" << false;
    // CR and LF are removed wherever they stand; spaces, tabs and U+3000 are kept.
    QTest::newRow("line breaks go") << "\r\n学\r校\n用\r\n" << "学校用" << false;
    QTest::newRow("blanks stay") << "  a b  " << "  a b  " << false;
    // isBlankName looks at the typed text: true when it holds nothing but blanks and line breaks,
    // including the empty case.
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("blanks") << "   " << "   " << true;
    QTest::newRow("ideographic blank") << "\u3000" << "\u3000" << true;
    QTest::newRow("line breaks only") << "\r\n\n" << "" << true;
    // The stored form keeps the blanks and drops only CR and LF.
    QTest::newRow("mixed blanks") << " \r\n\u3000\t" << " \u3000\t" << true;
}

void DefinitionRulesTest::singleLineAndBlankNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, blank);
    QCOMPARE(editor::singleLineField(typed), stored);
    QCOMPARE(editor::isBlankName(typed), blank);
}

void DefinitionRulesTest::memoToStore_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    // The box turns CR, CR LF and a no-break space into LF and a blank; left
    // as shown, the memo keeps what it held.
    QTest::newRow("CR LF left alone") << "一<CR><LF>二" << "一\n二" << "一<CR><LF>二";
    QTest::newRow("lone CR left alone") << "a<CR>b" << "a\nb" << "a<CR>b";
    QTest::newRow("no-break space left alone") << "a\u00a0b" << "a b" << "a\u00a0b";
    // A typed newline is stored as an <LF> marker.
    QTest::newRow("typed lines") << "" << "一行目\n二行目" << "一行目<LF>二行目";
    // Once the text differs, the old <CR><LF> is not restored: every newline becomes <LF>.
    QTest::newRow("changed CR LF memo") << "a<CR><LF>b" << "a\nbc" << "a<LF>bc";
    // Markers typed by hand pass through unchanged.
    QTest::newRow("typed markers") << "" << "a<LF>b" << "a<LF>b";
    // An emptied box stores an empty memo.
    QTest::newRow("emptied") << "a<LF>b" << "" << "";
}

void DefinitionRulesTest::memoToStore()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    QCOMPARE(editor::memoToStore(stored, shown), result);
}
