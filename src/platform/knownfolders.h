#pragma once

#include <QString>

namespace platform {

// The folders the program keeps its data in. On Linux the shared documents
// folder is the XDG public-share folder (per user: there is no machine-wide
// documents folder). Each getter returns an absolute path; the folder is not
// created here.
class SpecialFolders
{
public:
    static QString documents();
    static QString sharedDocuments();
    static QString desktop();

    // Tests point the three folders at temporary ones; empty texts restore
    // the system's folders.
    static void setOverride(const QString &documents, const QString &sharedDocuments,
                            const QString &desktop);
};

} // namespace platform
