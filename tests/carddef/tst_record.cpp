/*
 * Tests card-definition records and the card processor that holds them. It covers how a mask
 * string picks among the ten fields, how copyValues trims the fields it copies and eraseValues
 * empties them, and that indexes outside range throw std::out_of_range. It also checks what the
 * three built-in definitions hold and that defaultCardDefinitions rewrites only their slots. Each
 * data-driven test pairs a _data method that adds named rows with a body that fetches them through
 * QFETCH. Records are built with setFields and read back with fieldsOf, so each check compares
 * whole field lists.
 */
#include "tst_carddef.h"

#include "carddef/carddefinition.h"
#include "carddef/cardproc.h"
#include "fakecardprochost.h"
#include "support/recordfields.h"

#include <QTest>

#include <stdexcept>

namespace {

// The selected fields as a string of "1" and "0", field 0 first.
QString selection(const QString &mask)
{
    QString bits;
    // Every expected string in fieldMask_data is ten characters long, whatever the mask's length,
    // so the flags come one per field.
    for (bool selected : carddef::fieldMask(mask))
        bits += selected ? u'1' : u'0';
    return bits;
}

// A default record whose leading fields are set from the list.
cardDefinitionClass recordOf(const QStringList &fields)
{
    cardDefinitionClass record;
    setFields(record, fields);
    return record;
}

} // namespace

void CardDefTest::fieldMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("selected");

    // An empty mask selects nothing, which is why the copy and erase tests expect no change from
    // QString().
    QTest::newRow("empty selects nothing") << "" << "0000000000";
    QTest::newRow("one") << "1" << "1000000000";
    QTest::newRow("last only") << "0000000001" << "0000000001";
    // Only the character '1' selects: the blank leaves field 1 off, and the third character
    // selects field 2.
    QTest::newRow("blank is not 1") << "1 1" << "1010000000";
    QTest::newRow("letter then 1") << "a1" << "0100000000";
    // Digits other than 1 do not select, so "2121212121" picks the odd fields 1, 3, 5, 7 and 9.
    QTest::newRow("other digits") << "2121212121" << "0101010101";
    // Characters past the tenth are ignored, whether they would select or not.
    QTest::newRow("only ten count (ones)") << "1111111111000" << "1111111111";
    QTest::newRow("only ten count (zeros)") << "0000000000111" << "0000000000";
    // A full-width one does not count, so the test is on the character '1' itself, not on its
    // numeric value.
    QTest::newRow("full-width one") << "１1" << "0100000000";
}

void CardDefTest::fieldMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, selected);
    QCOMPARE(selection(mask), selected);
}

void CardDefTest::copyValuesTrimsSelectedFields()
{
    // The source mixes outer spaces, tabs and newlines, a field of blanks only, and a name wrapped
    // in U+3000.
    const cardDefinitionClass source =
        recordOf({"  name  ", "01230 X150 Z", "   ", "\t12\n", "0123456789", "nonPrepared",
                  QStringLiteral("\u3000山田\u3000"), "org", "r8", "r9"});
    cardDefinitionClass target = recordOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});

    // Mask "1111" copies fields 0 to 3, each trimmed at both ends: "   " becomes empty and
    // "\t12\n" becomes "12", while the inner blanks of field 1 stay.
    target.copyValues(source, QStringLiteral("1111"));
    QCOMPARE(fieldsOf(target), QStringList({"name", "01230 X150 Z", "", "12", "e", "f", "g", "h", "i", "j"}));

    // This selects fields 6 to 9; trimming also strips U+3000 from the name, and fields 0 to 3
    // keep the first copy's results.
    target.copyValues(source, QStringLiteral("0000001111"));
    QCOMPARE(fieldsOf(target), QStringList({"name", "01230 X150 Z", "", "12", "e", "f", "山田", "org", "r8", "r9"}));

    const cardDefinitionClass before = target;
    // An empty mask copies nothing, so the record must still equal the snapshot.
    target.copyValues(source, QString());
    QCOMPARE(fieldsOf(target), fieldsOf(before));
}

void CardDefTest::copyValuesFromItselfTrimsInPlace()
{
    cardDefinitionClass record = recordOf({" a ", " b ", " c "});
    // Copying onto itself trims fields 0 and 2 in place; field 1 is unselected and keeps its
    // blanks.
    record.copyValues(record, QStringLiteral("101"));
    QCOMPARE(fieldsOf(record).mid(0, 3), QStringList({"a", " b ", "c"}));
}

void CardDefTest::eraseValuesEmptiesSelectedFields()
{
    cardDefinitionClass record = recordOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    // "0101" empties fields 1 and 3 only.
    record.eraseValues(QStringLiteral("0101"));
    QCOMPARE(fieldsOf(record), QStringList({"a", "", "c", "", "e", "f", "g", "h", "i", "j"}));
    // An empty mask erases nothing, so field 0 keeps "a".
    record.eraseValues(QString());
    QCOMPARE(record.str(0), QStringLiteral("a"));
    // With all ten selected, every field becomes empty.
    record.eraseValues(QStringLiteral("1111111111"));
    QCOMPARE(fieldsOf(record), QStringList(10, QString()));
}

void CardDefTest::fieldIndexOutsideRecordThrows()
{
    cardDefinitionClass record;
    // Index 10 is writable, yet only the ten fields 0 to 9 are compared by fieldsOf elsewhere.
    record.str(10) = QStringLiteral("unused entry");
    // Past index 10 and below 0, str throws rather than growing the record.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, record.str(11));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, record.str(-1));

    FakeCardProcHost host;
    CardProcClass proc(host);
    // Slots run from 0 to 40, as the reset test reads slot 40, so 41 and -1 throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, proc.cda(41));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, proc.cda(-1));
}

void CardDefTest::builtInDefinitions_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("fields");

    // Fields 8 and 9 are empty in each built-in; field 5, "prepared", is the value that makes
    // editor::isBuiltIn true in the rules tests.
    QTest::newRow("school card") << 0
        << QStringList{"学校用062", "01230 X150 Z",
                       "初期組込済みカード、012...9の順、「年組番」右の「A」「B」の列は読み込まない。", "12",
                       "0123456789", "prepared", "no name", "no org", "", ""};
    QTest::newRow("general card 050") << 1
        << QStringList{"総合カード050", "01234 X150 111 Z", "初期組込済みカード、12...90の順", "12",
                       "1234567890", "prepared", "no name", "no org", "", ""};
    QTest::newRow("general card 052") << 2
        << QStringList{"総合カード052", "0112 X150 111 Z", "初期組込済みカード、12...90の順", "12",
                       "1234567890", "prepared", "no name", "no org", "", ""};
}

void CardDefTest::builtInDefinitions()
{
    QFETCH(int, slot);
    QFETCH(QStringList, fields);
    QCOMPARE(fieldsOf(carddef::builtInCardDefinitions().at(slot)), fields);
    // The punctuation is the ideographic kind, not ASCII look-alikes.
    QVERIFY(fields.at(2).contains(QChar(0x3001)));
}

void CardDefTest::defaultCardDefinitionsReplacesOnlyBuiltInSlots()
{
    FakeCardProcHost host;
    CardProcClass proc(host);
    // Each field of each slot gets its own "old slot.field" value, so any slot the reset touches
    // shows.
    for (int i = 0; i < CardProcClass::kSlotCount; ++i) {
        for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
            proc.cda(i).str(k) = QStringLiteral("old %1.%2").arg(i).arg(k);
    }
    // A chosen type number that the reset must leave alone.
    proc.cdaCardTypeNumb = 7;

    // It returns 3, the number of slots written, and the same on a second call.
    QCOMPARE(proc.defaultCardDefinitions(), 3);
    QCOMPARE(proc.defaultCardDefinitions(), 3);

    for (int i = 0; i < 3; ++i)
        QCOMPARE(fieldsOf(proc.cda(i)), fieldsOf(carddef::builtInCardDefinitions().at(i)));
    // Slot 0 held "old 0.8" here, so an empty field 8 shows the whole record was replaced.
    QCOMPARE(proc.cda(0).str(8), QString());
    // Slot 3 and the last slot, 40, keep their old values.
    QCOMPARE(proc.cda(3).str(0), QStringLiteral("old 3.0"));
    QCOMPARE(proc.cda(40).str(9), QStringLiteral("old 40.9"));
    QCOMPARE(proc.cdaCardTypeNumb, 7);

    // The two general cards differ in their name and definition string alone.
    QStringList one = fieldsOf(proc.cda(1));
    QStringList two = fieldsOf(proc.cda(2));
    QVERIFY(one.mid(0, 2) != two.mid(0, 2));
    // mid(2) covers fields 2 to 9: the memo, the size, the mark order, the flag, the creator and
    // fields 8 and 9.
    QCOMPARE(one.mid(2), two.mid(2));
}
