// The user status file reader: load, save, load is a fixed point, and the
// file the second save writes is the first one byte for byte.
#include "fuzzsupport.h"

#include "platform/ioerror.h"
#include "settings/usersettingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::scratchPath(QStringLiteral("userStatusFile.txt"));
    fuzzsupport::writeBytes(path, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    UserStatus loaded;
    try {
        loaded = readUserStatusFile(path);
    } catch (const platform::IoError &) {
        return 0;   // reported to the user by the caller; nothing is written
    }
    writeUserStatusFile(path, loaded);
    const QByteArray saved = fuzzsupport::readBytes(path);
    const UserStatus again = readUserStatusFile(path);
    FUZZ_CHECK(again == loaded);
    writeUserStatusFile(path, again);
    FUZZ_CHECK(fuzzsupport::readBytes(path) == saved);
    return 0;
}
