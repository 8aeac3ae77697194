// The user settings file reader: load, save, load is a fixed point, and the
// file the second save writes is the first one byte for byte. Inputs of any
// size matter here (-max_len): stray bytes grow threefold when written back.
#include "fuzzsupport.h"

#include "platform/ioerror.h"
#include "settings/usersettingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::scratchPath(QStringLiteral("userSettingFile.txt"));
    fuzzsupport::writeBytes(path, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    UserSettings loaded;
    try {
        loaded = readUserSettingFile(path);
    } catch (const platform::IoError &) {
        return 0;   // reported to the user by the caller; nothing is written
    }
    try {
        writeUserSettingFile(path, loaded);
    } catch (const platform::IoError &) {
        // Refused (too large to be read back whole): the file stays as it was.
        FUZZ_CHECK(fuzzsupport::readBytes(path) == QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        return 0;
    }
    const QByteArray saved = fuzzsupport::readBytes(path);
    const UserSettings again = readUserSettingFile(path);
    FUZZ_CHECK(again == loaded);
    writeUserSettingFile(path, again);
    FUZZ_CHECK(fuzzsupport::readBytes(path) == saved);
    return 0;
}
