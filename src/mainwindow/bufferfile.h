#pragma once

#include <QString>

// The read-data buffer file "buffFile.txt" on disk, apart from the window so
// that it can be checked on its own. Failures throw platform::IoError naming
// the file.
namespace bufferfile {

// A hundred thousand read cards take far less: a buffer this large never came
// from this program, and reading it whole would only put memory at risk.
inline constexpr qint64 kMaxBytes = qint64(64) << 20;

// The view's text that the file holds (see outputformat::viewTextFromBuffer).
QString readBufferFile(const QString &path);

// Replaces the file with the view's text; a failed write leaves the old file.
// A text larger than kMaxBytes is refused (IoError): it could not be read back.
void writeBufferFile(const QString &path, const QString &viewText);

} // namespace bufferfile
