/*
 * Checks the carddef steps that turn a card definition into a column plan: filtering text to
 * allowed characters, expanding X repeat forms, and compiling the result into a ColumnPlan of
 * per-column kinds and trailing text. Each check is a Qt data-driven pair, where the _data
 * function adds named rows and its partner fetches them and compares one carddef call against the
 * expected value. The compile check reads the plan back through entriesOf. It then proves
 * separately that every slot past the expected entries is empty and that typeAt gives an empty
 * string for 101 and -1.
 */
#include "tst_carddef.h"

#include "carddef/columnplan.h"

#include <QTest>

using carddef::ColumnPlan;

namespace {

// A plan written compactly: each entry as its kind followed by its text, in
// entry order, up to the first entry of no kind.
QStringList entriesOf(const ColumnPlan &plan)
{
    // Reading stops at the first empty kind, so an entry after a gap would not show here, and the
    // compile check tests the remaining slots itself. Kind and text are joined, so kind S with
    // text "._." is written "S._.".
    QStringList entries;
    for (int i = 0; i < carddef::kPlanSize && !plan.clmType[i].isEmpty(); ++i)
        entries << plan.clmType[i] + plan.clmPostChar[i];
    return entries;
}

// n copies of one entry, for long runs such as the fifty single columns of a school card.
QStringList times(int n, const QString &entry)
{
    return QStringList(n, entry);
}

// Appends one entry to a copy, so none + "n" + "S." builds a list left to right; adding a whole
// list, as with times(), still uses Qt's own operator.
QStringList operator+(const QStringList &a, const char *entry)
{
    return QStringList(a) << QString::fromUtf8(entry);
}

} // namespace

// Each character of s is kept, in its own order, only if it appears in valid. The match is
// case-sensitive, so lower-case x, m and z are dropped, and blanks go because no valid set here
// holds one.
void CardDefTest::onlyValidCharactors_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("valid");
    QTest::addColumn<QString>("kept");

    QTest::newRow("empty") << "" << "123" << "";
    QTest::newRow("keeps order") << "a3b1c2" << "123" << "312";
    QTest::newRow("blanks dropped") << "01230 X150 Z" << "1234567890MXZ+-" << "01230X150Z";
    QTest::newRow("case respected") << "xXmMzZ" << "1234567890MXZ+-" << "XMZ";
    QTest::newRow("nothing valid") << "abc" << "" << "";
}

void CardDefTest::onlyValidCharactors()
{
    QFETCH(QString, s);
    QFETCH(QString, valid);
    QFETCH(QString, kept);
    QCOMPARE(carddef::onlyValidCharactors(s, valid), kept);
}

// Per the rows, X, a letter and a two-digit count stand for the letter written count times. A
// letter that is no digit counts as 0, and M is repeated whatever the product. A digit whose value
// times the count reaches 100 keeps its three characters, with only the X dropped.
void CardDefTest::expandRepeatForms_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("school card") << "01230 X150 Z" << "01230" + QString(50, u'1') + "Z";
    QTest::newRow("general card") << "01234 X150 111 Z" << "01234" + QString(53, u'1') + "Z";
    QTest::newRow("multiple marks") << "1 XM03 2- + Z" << "1MMM2-+Z";
    QTest::newRow("product 100 drops X only") << "X520 Z" << "520Z";
    QTest::newRow("product 99") << "X911" << QString(11, u'9');
    QTest::newRow("M ignores the product") << "XM99" << QString(99, u'M');
    QTest::newRow("zero letter") << "X099" << QString(99, u'0');
    QTest::newRow("letter counts as zero") << "XZ12" << QString(12, u'0');
    QTest::newRow("sign as letter") << "X+03" << "000";
    // A malformed count still consumes the form's four characters: "X15Z" goes, leaving only "1".
    // A negative count and a zero count likewise yield nothing.
    QTest::newRow("count not two digits") << "X15Z1" << "1";
    QTest::newRow("negative count moves on") << "X1-51" << "1";
    QTest::newRow("zero count") << "X300 1" << "1";
    QTest::newRow("short form ends the text") << "1X12" << "1";
    // An X inside a form is taken as part of its count, so "XMX12" consumes "XMX1" as a malformed
    // form and leaves "2"; a form cut short by the end of the text yields nothing.
    QTest::newRow("forms do not nest") << "XMX12" << "2";
    QTest::newRow("blanks inside a form") << "X 1 5 0" << QString(50, u'1');
    QTest::newRow("lower-case letters") << "x150 xm02 z" << QString(50, u'1') + "MMZ";

    // Expanded only as far as the column pass can use: to the first "Z", or
    // to one entry past the 101 of the plan.
    QTest::newRow("nothing after Z") << "1Z XM99" << "1Z";
    // Each digit stands for that many columns in the plan, so eleven 9s cover 99 and the twelfth
    // reaches 108, past 101, where expansion stops.
    QTest::newRow("stops one entry past the plan") << "X911X911" << QString(12, u'9');
    // 99 ones plus 2 ones fill the 101 columns. The plus signs add no column and stay, and the
    // final 1 is the one column past the plan.
    QTest::newRow("plus after the plan's end kept") << "X199 X102 ++ 1" << QString(101, u'1') + "++1";
    QString many;
    for (int i = 0; i < 100000; ++i)
        many += QStringLiteral("XM99");
    // Each XM99 yields 99 columns, yet the result holds only 102 M's, because expansion stops as
    // soon as the limit is passed rather than building the full text.
    QTest::newRow("a hundred thousand forms") << many << QString(102, u'M');
}

void CardDefTest::expandRepeatForms()
{
    QFETCH(QString, definition);
    QFETCH(QString, expanded);
    // Each row's definition goes through validDefinitionText first, so the expected text is what
    // expansion makes of the validated form, not of the raw row.
    QCOMPARE(carddef::expandRepeatForms(carddef::validDefinitionText(definition)), expanded);
}

// Per the rows, digit d gives d single entries S with the group's "." on the last, and 0 gives one
// unread entry n with no text. M gives one multiple entry. A hyphen sets the previous entry's text
// to "-" and adds one single entry, and a plus appends "_." to the previous entry. With
// verticalBar every "." becomes "|", and cardMultiMark is true exactly when the plan keeps an M
// entry.
void CardDefTest::compileColumnPlan_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<bool>("verticalBar");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("multiMark");

    const QStringList none;

    // The built-in definitions and the worked example with hyphen and plus.
    QTest::newRow("school card") << "01230 X150 Z" << false
        << (none + "n" + "S." + "S" + "S." + "S" + "S" + "S." + "n" + times(50, "S.")) << false;
    QTest::newRow("general card 050") << "01234 X150 111 Z" << false
        << (none + "n" + "S." + "S" + "S." + "S" + "S" + "S." + "S" + "S" + "S" + "S." + times(53, "S."))
        << false;
    QTest::newRow("general card 052") << "0112 X150 111 Z" << false
        << (none + "n" + "S." + "S." + "S" + "S." + times(53, "S.")) << false;
    // Traced: 1 gives S. and the three M's give M. each. 2- gives S and S-, and the hyphen's added
    // S. then takes the plus's "_.", making seven entries.
    QTest::newRow("hyphen and plus") << "1 XM03 2- + Z" << false
        << QStringList{"S.", "M.", "M.", "M.", "S", "S-", "S._."} << true;
    QTest::newRow("hyphen and plus, vertical bar") << "1 XM03 2- + Z" << true
        << QStringList{"S|", "M|", "M|", "M|", "S", "S-", "S|_|"} << true;

    QTest::newRow("text after Z adds nothing") << "0112 Z 1" << false
        << QStringList{"n", "S.", "S.", "S", "S."} << false;
    QTest::newRow("no Z") << "0112" << false << QStringList{"n", "S.", "S.", "S", "S."} << false;
    QTest::newRow("foreign characters dropped") << "01 2a 3" << false
        << QStringList{"n", "S.", "S", "S.", "S", "S", "S."} << false;
    // X520 keeps its digits, so 5, 2 and 0 give five singles, two singles and one unread entry.
    QTest::newRow("product 100") << "X520 Z" << false
        << QStringList{"S", "S", "S", "S", "S.", "S", "S.", "n"} << false;
    QTest::newRow("99 single") << "X199" << false << times(99, "S.") << false;
    QTest::newRow("99 multiple") << "XM99" << false << times(99, "M.") << true;
    QTest::newRow("99 unread") << "X099" << false << times(99, "n") << false;
    // The malformed form consumes the Z, so the trailing 1 still counts as a column.
    QTest::newRow("bad count swallows its Z") << "X15Z1" << false << QStringList{"S."} << false;
    QTest::newRow("letter Z repeats unread") << "XZ12" << false << times(12, "n") << false;
    QTest::newRow("two plus") << "1++Z" << false << QStringList{"S._._."} << false;
    QTest::newRow("multiple then hyphen") << "M-" << false << QStringList{"M-", "S."} << true;
    QTest::newRow("hyphen after unread") << "0-" << false << QStringList{"n-", "S."} << false;
    QTest::newRow("plus after unread") << "0+" << false << QStringList{"n_."} << false;
    QTest::newRow("lower case") << "1 xm02 z 1" << false << QStringList{"S.", "M.", "M."} << true;

    // Limits: nothing before the first entry, nothing past entry 100.
    QTest::newRow("hyphen first") << "-1" << false << QStringList{"S.", "S."} << false;
    QTest::newRow("plus first") << "+1" << false << QStringList{"S."} << false;
    QTest::newRow("only plus") << "+++" << false << none << false;
    QTest::newRow("past the plan") << "X199X199" << false << times(101, "S.") << false;
    // A plus still changes entry 101, the last the plan holds.
    QTest::newRow("plus on the last entry") << "X199 X102 +" << false
        << (times(100, "S.") + "S._.") << false;
    // The 101st entry takes the hyphen, while the single entry it would add would be 102nd and is
    // dropped.
    QTest::newRow("hyphen on the last entry") << "X199 X102 -" << false
        << (times(100, "S.") + "S-") << false;
    // An M past entry 101 is dropped, so cardMultiMark stays false.
    QTest::newRow("multiple past the plan") << "X199 X102 M" << false << times(101, "S.") << false;
    QTest::newRow("long string of forms") << QString(QStringLiteral("X190 ")).repeated(100000) << false
        << times(101, "S.") << false;
    // Eleven 9s and a twelfth cut off at 101 entries: every ninth entry closes its group with ".",
    // and the last, at index 100, ends a group cut short and so has no separator.
    QStringList nineGroups;
    for (int i = 0; i < carddef::kPlanSize; ++i)
        nineGroups << (i % 9 == 8 ? QStringLiteral("S.") : QStringLiteral("S"));
    QTest::newRow("groups of nine past the plan") << "X911 X911 -" << false << nineGroups << false;
    QTest::newRow("empty") << "" << false << none << false;
}

void CardDefTest::compileColumnPlan()
{
    QFETCH(QString, definition);
    QFETCH(bool, verticalBar);
    QFETCH(QStringList, entries);
    QFETCH(bool, multiMark);

    const ColumnPlan plan = carddef::compileColumnPlan(definition, verticalBar);
    QCOMPARE(entriesOf(plan), entries);
    QCOMPARE(plan.cardMultiMark, multiMark);
    // Slots from the last expected entry up to kPlanSize must hold neither kind nor text, and the
    // failing index is printed if one does.
    for (int i = int(entries.size()); i < carddef::kPlanSize; ++i) {
        QVERIFY2(plan.clmType[i].isEmpty() && plan.clmPostChar[i].isEmpty(), qPrintable(QString::number(i)));
    }
    // Indexes 101 and -1 lie outside the plan and give an empty kind.
    QCOMPARE(plan.typeAt(101), QString());
    QCOMPARE(plan.typeAt(-1), QString());
}
