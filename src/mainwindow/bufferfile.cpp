#include "mainwindow/bufferfile.h"

#include "mainwindow/outputformat.h"
#include "platform/textfile.h"

namespace bufferfile {

QString readBufferFile(const QString &path)
{
    return outputformat::viewTextFromBuffer(platform::TextFile::readWhole(path, kMaxBytes));
}

void writeBufferFile(const QString &path, const QString &viewText)
{
    // Written no larger than it is read back: a buffer the next start cannot
    // load would keep the program from starting at all.
    platform::TextFile::writeWhole(path, viewText, kMaxBytes);
}

} // namespace bufferfile
