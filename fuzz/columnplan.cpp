// The definition string compiler: any text a user may type into the editor.
#include "fuzzsupport.h"

#include "carddef/columnplan.h"

using namespace carddef;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString definition = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ColumnPlan period = compileColumnPlan(definition, false);
    const ColumnPlan bar = compileColumnPlan(definition, true);

    const QString valid = validDefinitionText(definition);
    FUZZ_CHECK(validDefinitionText(valid) == valid);

    bool multiMark = false;
    bool ended = false;
    for (int i = 0; i < kPlanSize; ++i) {
        const QString &type = period.clmType[std::size_t(i)];
        const QString &post = period.clmPostChar[std::size_t(i)];
        FUZZ_CHECK(type.isEmpty() || type == kSingleMark || type == kMultiMark || type == kUnread);
        // The plan's columns come first; the entries after them are empty.
        if (type.isEmpty())
            ended = true;
        FUZZ_CHECK(!ended || (type.isEmpty() && post.isEmpty()));
        FUZZ_CHECK(!post.contains(QLatin1Char('|')));
        multiMark = multiMark || type == kMultiMark;

        // The separator is the only difference the option makes.
        FUZZ_CHECK(bar.clmType[std::size_t(i)] == type);
        QString barPost = bar.clmPostChar[std::size_t(i)];
        FUZZ_CHECK(barPost.replace(QLatin1Char('|'), QLatin1Char('.')) == post);
    }
    FUZZ_CHECK(period.cardMultiMark == multiMark);
    FUZZ_CHECK(bar.cardMultiMark == multiMark);
    FUZZ_CHECK(period.typeAt(-1).isEmpty() && period.typeAt(kPlanSize).isEmpty());
    return 0;
}
