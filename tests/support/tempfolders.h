#pragma once

#include <QString>
#include <QTemporaryDir>

// The user's documents, shared documents and desktop folders as empty
// temporary folders for the life of the object, so that no test touches the
// real ones. The real folders are back once it is destroyed.
class TempFolders
{
public:
    TempFolders();
    ~TempFolders();
    TempFolders(const TempFolders &) = delete;
    TempFolders &operator=(const TempFolders &) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString documents() const;        // <root>/documents
    QString sharedDocuments() const;  // <root>/shared
    QString desktop() const;          // <root>/desktop

private:
    QTemporaryDir m_root;
};
