#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A folder made unusable for a while: it is moved aside and a plain file takes
// its place, so that nothing can be written in it, also as root. restore()
// (or the end of the object) puts it back as it was.
class UnusableFolder
{
public:
    explicit UnusableFolder(const QString &path)
        : m_path(QFileInfo(path).absoluteFilePath()),
          m_aside(m_path + QStringLiteral(".aside"))
    {
        m_blocked = QDir().rename(m_path, m_aside);
        QFile plain(m_path);
        m_blocked = m_blocked && plain.open(QIODevice::WriteOnly) && plain.write("x\n") == 2;
    }
    ~UnusableFolder() { restore(); }
    UnusableFolder(const UnusableFolder &) = delete;
    UnusableFolder &operator=(const UnusableFolder &) = delete;

    // False when the folder could not be replaced: the test has no fault to show.
    bool isBlocked() const { return m_blocked; }

    // False when the folder could not be put back.
    bool restore()
    {
        if (!QFileInfo(m_aside).isDir())
            return QFileInfo(m_path).isDir();
        return QFile::remove(m_path) && QDir().rename(m_aside, m_path);
    }

private:
    QString m_path;
    QString m_aside;
    bool m_blocked = false;
};
