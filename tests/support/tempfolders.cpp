/*
 * Creates the documents, shared and desktop subfolders under one temporary directory and points
 * the platform's special-folder override at them; the destructor resets the override to empty
 * paths before QTemporaryDir removes the tree.
 */
#include "support/tempfolders.h"

#include "platform/knownfolders.h"

#include <QDir>

TempFolders::TempFolders()
{
    QDir root(m_root.path());
    for (const QString &name : {QStringLiteral("documents"), QStringLiteral("shared"),
                                QStringLiteral("desktop")})
        root.mkpath(name);
    platform::SpecialFolders::setOverride(documents(), sharedDocuments(), desktop());
}

TempFolders::~TempFolders()
{
    platform::SpecialFolders::setOverride({}, {}, {});
}

QString TempFolders::documents() const
{
    return m_root.filePath(QStringLiteral("documents"));
}

QString TempFolders::sharedDocuments() const
{
    return m_root.filePath(QStringLiteral("shared"));
}

QString TempFolders::desktop() const
{
    return m_root.filePath(QStringLiteral("desktop"));
}
