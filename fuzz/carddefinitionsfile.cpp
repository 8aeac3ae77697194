// The card definitions file reader, through the processor's set-up as at
// start: whatever the file holds, a save and a second load give the same
// definitions in the same slots, and a second save the same bytes. A file the
// processor refuses to read is never written over.
#include "fuzzsupport.h"

#include "carddef/cardproc.h"
#include "carddef/fakecardprochost.h"
#include "platform/ioerror.h"

#include <QDir>

namespace {

struct Loaded
{
    bool ok = false;
    carddef::DefinitionSlots definitions;
    qint64 current = 0;
    QStringList rows;
    int selected = -1;
};

Loaded load(CardProcClass &proc, FakeCardProcHost &host)
{
    Loaded loaded;
    try {
        proc.initCardDefinition();
        loaded.ok = true;
    } catch (const platform::IoError &) {
    }
    for (int i = 0; i < carddef::kSlotCount; ++i)
        loaded.definitions[std::size_t(i)] = proc.cda(i);
    loaded.current = proc.cdaCardTypeNumb;
    loaded.rows = host.popupRows;
    loaded.selected = host.popupSelected;
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FakeCardProcHost host;
    host.sharedDocuments = fuzzsupport::scratchPath(QStringLiteral("shared"));
    const QString file = host.definitionsFile();
    QDir().mkpath(host.dataFolder());
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzsupport::writeBytes(file, bytes);

    CardProcClass first(host);
    const Loaded before = load(first, host);
    // The built-ins are there and the pop-up is filled, whatever happened.
    for (int i = 0; i < carddef::kBuiltInCount; ++i)
        FUZZ_CHECK(before.definitions[std::size_t(i)] == carddef::builtInCardDefinitions()[std::size_t(i)]);
    const int inUse = carddef::definitionsInUse(before.definitions);
    FUZZ_CHECK(inUse <= carddef::kLastStoredSlot + 1);
    FUZZ_CHECK(before.rows.size() == inUse);
    FUZZ_CHECK(before.selected >= 0 && before.selected < inUse);

    if (!before.ok) {
        // Unreadable: the user's only copy stays as it was, and saves are refused.
        FUZZ_CHECK(first.saveRefused());
        FUZZ_CHECK(fuzzsupport::readBytes(file) == bytes);
        bool refused = false;
        try {
            first.saveCardDefinitions();
        } catch (const platform::IoError &) {
            refused = true;
        }
        FUZZ_CHECK(refused && fuzzsupport::readBytes(file) == bytes);
        return 0;
    }

    try {
        first.saveCardDefinitions();
    } catch (const platform::IoError &) {
        // Refused (too large to be read back whole): the file stays as it was.
        FUZZ_CHECK(fuzzsupport::readBytes(file) == bytes);
        return 0;
    }
    const QByteArray saved = fuzzsupport::readBytes(file);

    FakeCardProcHost secondHost;
    secondHost.sharedDocuments = host.sharedDocuments;
    CardProcClass second(secondHost);
    const Loaded after = load(second, secondHost);
    FUZZ_CHECK(after.ok);
    FUZZ_CHECK(carddef::definitionsInUse(after.definitions) == inUse);
    for (int i = 0; i < carddef::kSlotCount; ++i) {
        const cardDefinitionClass expected = i < inUse ? before.definitions[std::size_t(i)] : cardDefinitionClass();
        FUZZ_CHECK(after.definitions[std::size_t(i)] == expected);
    }
    FUZZ_CHECK(after.current == before.current);
    FUZZ_CHECK(after.rows == before.rows && after.selected == before.selected);

    second.saveCardDefinitions();
    FUZZ_CHECK(fuzzsupport::readBytes(file) == saved);
    return 0;
}
