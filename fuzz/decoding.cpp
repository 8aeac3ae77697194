// The card decoder: any card data the reader may send, under every built-in
// definition and under definitions compiled from the fuzzer's own strings,
// with any threshold text and every option.
//
// Input: one byte of options, the threshold text up to a line feed, the
// definition string up to a line feed (used when the options choose an own
// definition), then the card data as the reader's bytes.
#include "fuzzsupport.h"

#include "carddef/cardproc.h"
#include "carddef/fakecardprochost.h"

namespace {

constexpr int kOwnSlot = carddef::kFirstUserSlot;

QString markOrderFor(uint8_t choice)
{
    switch (choice % 3) {
    case 0:
        return QStringLiteral("0123456789");
    case 1:
        return QStringLiteral("1234567890");
    default:
        return QStringLiteral("9876543210");   // no order the decoder knows
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::InputCursor input(data, size);
    const uint8_t options = input.takeByte();
    const QString threshold = QString::fromUtf8(input.takeLine());
    const QString definition = QString::fromUtf8(input.takeLine());
    const QString cardData = QString::fromLatin1(input.rest());

    FakeCardProcHost host;
    host.underbar = options & 0x01;
    host.oneMark = options & 0x02;
    host.verticalBar = options & 0x04;
    host.threshold = threshold;

    CardProcClass proc(host);
    proc.defaultCardDefinitions();
    const int slot = (options >> 3) % 4;   // 0..2 a built-in, 3 the own definition
    if (slot == kOwnSlot) {
        proc.cda(kOwnSlot).str(0) = QStringLiteral("fuzz");
        proc.cda(kOwnSlot).str(1) = definition;
        proc.cda(kOwnSlot).str(4) = markOrderFor(options >> 5);
    }
    host.popupSelected = slot;
    proc.resetCardDefinition();

    proc.buffStr.setText(cardData);
    const QString line = proc.getCertainString();

    FUZZ_CHECK(!line.contains(QLatin1Char('\r')));
    FUZZ_CHECK(!line.endsWith(QLatin1Char('.')) && !line.endsWith(QLatin1Char('|')));
    const qsizetype hashes = line.count(QLatin1Char('#'));
    if (host.oneMark) {
        FUZZ_CHECK(host.multiMarkCount == hashes);
        FUZZ_CHECK(host.multiMarkCards == (hashes > 0 ? 1 : 0));
    } else {
        FUZZ_CHECK(hashes == 0 && host.multiMarkCount == 0 && host.multiMarkCards == 0);
    }

    // The card is used up: a second call gives nothing and counts nothing.
    const qint64 counted = host.multiMarkCount;
    FUZZ_CHECK(proc.getCertainString().isEmpty());
    FUZZ_CHECK(host.multiMarkCount == counted);
    return 0;
}
