// The import of a card definition export file: any file a user may pick, read
// by the processor's import as the editor's button runs it. A file that is no
// export, or one that the definitions file could not hold, leaves the slot
// exactly as it was; one that is gives its ten fields, which survive a save
// and a load of the card definitions file and, exported again, import the
// same.
#include "fuzzsupport.h"

#include "carddef/cardexchange.h"
#include "carddef/cardproc.h"
#include "carddef/fakecardprochost.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kSlot = carddef::kFirstUserSlot;

// A processor set up as at a first start, in a folder of its own.
struct Processor
{
    FakeCardProcHost host;
    CardProcClass proc{host};

    explicit Processor(const QString &shared)
    {
        host.sharedDocuments = shared;
        proc.initCardDefinition();
    }
};

bool importInto(CardProcClass &proc, int slot, const QString &path, ScriptedDialogs &dialogs)
{
    dialogs.clear();
    dialogs.queuePath(path);
    const bool imported = proc.inportCardDefinition(slot);
    FUZZ_CHECK(dialogs.messages().size() == 1);   // the outcome, either way
    return imported;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = fuzzsupport::scratchPath(QStringLiteral("picked.cdef"));
    fuzzsupport::writeBytes(file, bytes);
    const QString shared = fuzzsupport::scratchPath(QStringLiteral("shared"));
    QDir(shared).removeRecursively();

    ScriptedDialogs dialogs;
    Processor first(shared);
    cardDefinitionClass sentinel;
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        sentinel.str(k) = QStringLiteral("kept %1").arg(k);
    first.proc.cda(kSlot) = sentinel;

    std::optional<carddef::CardDefinitionExport> expected;
    try {
        expected = carddef::readCardDefinitionExport(file);
    } catch (const platform::IoError &) {
    }
    // A sound export is still refused when the definitions file could not hold it.
    const bool fits = expected && first.proc.definitionsFileHolds(kSlot, expected->definition);
    const bool imported = importInto(first.proc, kSlot, file, dialogs);
    FUZZ_CHECK(imported == fits);
    if (!imported) {
        FUZZ_CHECK(first.proc.cda(kSlot) == sentinel);
        return 0;
    }
    const cardDefinitionClass definition = first.proc.cda(kSlot);
    FUZZ_CHECK(definition == expected->definition);
    FUZZ_CHECK(!definition.str(0).trimmed().isEmpty());

    // Stored and read back at the next start, in the same slot.
    first.proc.saveCardDefinitions();
    Processor second(shared);
    FUZZ_CHECK(second.proc.cda(kSlot) == definition);

    // Exported again, it imports the same.
    const QString again = fuzzsupport::scratchPath(QStringLiteral("again.cdef"));
    QFile::remove(again);
    try {
        platform::TextFile::writeLines(again, carddef::formatCardDefinitionExport(definition, QStringLiteral("利用者"),
                                                                                  QStringLiteral("組織")));
    } catch (const platform::IoError &) {
        return 0;   // larger than an import reads: refused, nothing written
    }
    FUZZ_CHECK(importInto(second.proc, kSlot + 1, again, dialogs));
    FUZZ_CHECK(second.proc.cda(kSlot + 1) == definition);
    return 0;
}
