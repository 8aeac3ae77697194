// Decoding speed of one card under the school card definition (58 columns):
// the processor's whole path with its debug log entries built and dropped,
// and the bare rule without a log. Also the compilation of a definition string
// made of ever more repeat forms, which start-up does for the selected card.

#include "carddef/cardproc.h"
#include "carddef/cardprochost.h"
#include "carddef/markdecoding.h"

#include <benchmark/benchmark.h>

namespace {

class QuietHost : public CardProcHost
{
public:
    QString thresholdText() const override { return QStringLiteral("3"); }
    bool onlyOneMark() const override { return true; }
    bool spaceToUnderbar() const override { return true; }
    bool verticalBarAtTab() const override { return false; }
    void addMultiMarks(qint64, qint64) override {}
    void logView(const QString &) override {}
    void setCardListRows(const QStringList &, int) override {}
    int cardListSelectedIndex() const override { return 0; }
    QString userName() const override { return {}; }
    QString userOrganization() const override { return {}; }
    QString sharedDataFolder() override { return {}; }
};

// 58 columns as the reader sends them: mostly one firm mark, every seventh
// column a double mark, every eleventh blank, with a faint smudge here and there.
QString schoolCard()
{
    QString card;
    for (int column = 0; column < 58; ++column) {
        const QChar row = QChar(u'0' + column % 10);
        const QChar other = QChar(u'0' + (column + 3) % 10);
        if (column % 11 == 5)
            card += u' ';
        else if (column % 7 == 2)
            card += QString(row) + u'@' + other + u'?';
        else if (column % 5 == 1)
            card += QString(row) + u'>' + other + u'2';
        else
            card += QString(row) + u'@';
        card += u'\r';
    }
    return card;
}

void BM_getCertainString(benchmark::State &state)
{
    QuietHost host;
    CardProcClass proc(host);
    proc.defaultCardDefinitions();
    proc.resetCardDefinition();
    const QString card = schoolCard();
    proc.buffStr.setText(card);
    const QString line = proc.getCertainString();
    if (line.count(u'#') == 0 || line.count(u'.') < 40) {
        state.SkipWithError(qPrintable(QStringLiteral("unexpected line: ") + line));
        return;
    }
    for (auto _ : state) {
        proc.buffStr.setText(card);
        benchmark::DoNotOptimize(proc.getCertainString());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("cards");
}
BENCHMARK(BM_getCertainString);

void BM_decodeCardText(benchmark::State &state)
{
    const carddef::ColumnPlan plan = carddef::compileColumnPlan(QStringLiteral("01230 X150 Z"), false);
    carddef::DecodeSettings settings;
    settings.threshold = 3;
    settings.spaceToUnderbar = true;
    settings.onlyOneMark = true;
    settings.markOrder = QStringLiteral("0123456789");
    const QString card = schoolCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(carddef::decodeCardText(card, plan, settings));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("cards");
}
BENCHMARK(BM_decodeCardText);

// "XM99" repeated: each form alone would give 99 columns. The time should grow
// with the string's length only, not with what the forms would expand to.
void BM_compileRepeatForms(benchmark::State &state)
{
    const QString definition = QStringLiteral("XM99").repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(carddef::compileColumnPlan(definition, false));
    state.SetBytesProcessed(state.iterations() * definition.size());
}
BENCHMARK(BM_compileRepeatForms)->Arg(1)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
