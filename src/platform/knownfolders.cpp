/*
 * Resolves the program's data folders. Each getter returns its test override when one is set;
 * otherwise it returns the system's writable location made absolute, or a folder under the home
 * folder when the system names none. The overrides live in one function-local static that all
 * getters share.
 */
#include "platform/knownfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
struct Overrides
{
    QString documents;
    QString sharedDocuments;
    QString desktop;
};

Overrides &overrides()
{
    // Built on first use, so it exists before any getter or setOverride touches it.
    static Overrides folders;
    return folders;
}

QString systemFolder(QStandardPaths::StandardLocation location, const QString &homeChild)
{
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty())
        return QDir(folder).absolutePath();
    // With no documents location reported and a home of /home/u, this gives /home/u/Documents.
    return QDir(QDir::homePath()).absoluteFilePath(homeChild);
}
} // namespace

QString SpecialFolders::documents()
{
    if (!overrides().documents.isEmpty())
        return overrides().documents;
    return systemFolder(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"));
}

QString SpecialFolders::sharedDocuments()
{
    if (!overrides().sharedDocuments.isEmpty())
        return overrides().sharedDocuments;
    return systemFolder(QStandardPaths::PublicShareLocation, QStringLiteral("Public"));
}

QString SpecialFolders::desktop()
{
    if (!overrides().desktop.isEmpty())
        return overrides().desktop;
    return systemFolder(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"));
}

void SpecialFolders::setOverride(const QString &documents, const QString &sharedDocuments,
                                 const QString &desktop)
{
    // Replaces all three at once; an empty one makes its getter fall back to the system folder.
    overrides() = {documents, sharedDocuments, desktop};
}

} // namespace platform
