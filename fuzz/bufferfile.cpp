// The read-data buffer file loader: load, save, load is a fixed point, and no
// record of a file that is text is lost on the way.
#include "fuzzsupport.h"

#include "mainwindow/bufferfile.h"
#include "platform/ioerror.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::scratchPath(QStringLiteral("buffFile.txt"));
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzsupport::writeBytes(path, bytes);

    QString loaded;
    try {
        loaded = bufferfile::readBufferFile(path);
    } catch (const platform::IoError &) {
        return 0;
    }
    FUZZ_CHECK(loaded.isEmpty() || loaded.endsWith(QLatin1Char('\r')));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        // A byte-order mark heads the file, not its first record; the decoder
        // takes one, the reader's text conversion another.
        auto withoutMarks = [](QString t) {
            while (t.startsWith(QChar(0xFEFF)))
                t.remove(0, 1);
            return t;
        };
        text = withoutMarks(text);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        FUZZ_CHECK(text.isEmpty() || withoutMarks(loaded).startsWith(text));
    }

    try {
        bufferfile::writeBufferFile(path, loaded);
    } catch (const platform::IoError &) {
        // Refused (too large to be read back): the file stays as it was.
        FUZZ_CHECK(fuzzsupport::readBytes(path) == bytes);
        return 0;
    }
    const QByteArray saved = fuzzsupport::readBytes(path);
    FUZZ_CHECK(bufferfile::readBufferFile(path) == loaded);
    bufferfile::writeBufferFile(path, loaded);
    FUZZ_CHECK(fuzzsupport::readBytes(path) == saved);
    return 0;
}
