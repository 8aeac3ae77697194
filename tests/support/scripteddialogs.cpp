#include "support/scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    platform::Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (&platform::Dialogs::current() == this)
        platform::Dialogs::install(nullptr);
}

void ScriptedDialogs::queueConfirm(platform::ConfirmAnswer answer)
{
    m_confirmAnswers.enqueue(answer);
}

void ScriptedDialogs::queuePath(const QString &path)
{
    m_paths.enqueue(path);
}

void ScriptedDialogs::setOnRequest(std::function<void(const Request &)> callback)
{
    m_onRequest = std::move(callback);
}

QList<ScriptedDialogs::Request> ScriptedDialogs::requests(const QString &kind) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        if (request.kind == kind)
            matching.append(request);
    }
    return matching;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Request &request : m_requests) {
        if (request.kind == QLatin1String("message"))
            texts.append(request.text);
    }
    return texts;
}

void ScriptedDialogs::clear()
{
    m_requests.clear();
    m_confirmAnswers.clear();
    m_paths.clear();
}

void ScriptedDialogs::record(Request request)
{
    request.hadParent = !request.parent.isNull();
    m_requests.append(request);
    if (m_onRequest)
        m_onRequest(request);
}

QString ScriptedDialogs::nextPath()
{
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

void ScriptedDialogs::message(QWidget *parent, const QString &text)
{
    Request request;
    request.kind = QStringLiteral("message");
    request.parent = parent;
    request.text = text;
    record(request);
}

platform::ConfirmAnswer ScriptedDialogs::confirm(QWidget *parent,
                                                 const platform::ConfirmRequest &confirmRequest)
{
    Request request;
    request.kind = QStringLiteral("confirm");
    request.parent = parent;
    request.confirm = confirmRequest;
    record(request);
    return m_confirmAnswers.isEmpty() ? platform::ConfirmAnswer::Cancel
                                      : m_confirmAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget *parent, const platform::FileRequest &fileRequest)
{
    Request request;
    request.kind = QStringLiteral("save");
    request.parent = parent;
    request.file = fileRequest;
    record(request);
    return nextPath();
}

QString ScriptedDialogs::openFile(const platform::FileRequest &fileRequest)
{
    Request request;
    request.kind = QStringLiteral("open");
    request.file = fileRequest;
    record(request);
    return nextPath();
}
