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
    platform::TextFile::writeWhole(path, viewText);
}

} // namespace bufferfile
