/*
 * Finds or makes the program's data folder under a given parent, reporting each failure as
 * platform::IoError with the folder's path, and swaps a memo's line breaks for text markers and
 * back. The App constructor sets the application name and its short version.
 */
#include "app/app.h"

#include "platform/ioerror.h"
#include "platform/knownfolders.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

const QString lineFeedMarker = QStringLiteral("<LF>");
const QString carriageReturnMarker = QStringLiteral("<CR>");

[[noreturn]] void failFolder(const QString &path, const std::error_code &error)
{
    // The error's code and system message travel with the path, so the report names the folder
    // that failed.
    throw platform::IoError(error.value(), path, QString::fromStdString(error.message()));
}

// The data folder in `parent`, made with its missing parents when absent.
QString dataFolderIn(const QString &parent)
{
    const QString path = QDir(parent).absoluteFilePath(QLatin1String(App::kDataFolderName));
    const QFileInfo entry(path);
    if (entry.isDir())
        return path;
    // Writing into a file of that name would fail later with a reason that
    // names another file; say here what is wrong.
    if (entry.exists() || entry.isSymLink())
        failFolder(path, std::make_error_code(std::errc::not_a_directory));
    std::error_code error;
    // The error_code overload reports a failure in `error` instead of throwing, so it can be
    // turned into an IoError here.
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
    if (error)
        failFolder(path, error);
    // Checked again after making: anything that is still not a folder is reported as
    // not_a_directory rather than returned.
    if (!QFileInfo(path).isDir())
        failFolder(path, std::make_error_code(std::errc::not_a_directory));
    return path;
}

} // namespace

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Pelkora"));
    setApplicationVersion(QLatin1String(kShortVersion));
}

QString App::getMyDocFolderItem()
{
    return dataFolderIn(platform::SpecialFolders::documents());
}

QString App::getSharedDecFolderItem()
{
    return dataFolderIn(platform::SpecialFolders::sharedDocuments());
}

QString App::EOLtoMarker(const QString &text)
{
    QString result = text;
    // Line feeds go first, then carriage returns: "\r\n" becomes "\r<LF>", then "<CR><LF>".
    result.replace(QLatin1Char('\n'), lineFeedMarker);
    result.replace(QLatin1Char('\r'), carriageReturnMarker);
    return result;
}

QString App::MarkertoEOL(const QString &text)
{
    QString result = text;
    // Undoes the markers: "<CR><LF>" becomes "<CR>\n", then "\r\n", the original pair.
    result.replace(lineFeedMarker, QStringLiteral("\n"));
    result.replace(carriageReturnMarker, QStringLiteral("\r"));
    return result;
}
