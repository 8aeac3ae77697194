/*
 * Each override builds a Request, records it, runs the onRequest callback and then takes its
 * answer from a queue. Confirm answers, file paths and replace answers have separate queues, and
 * save and open draw on the same path queue through nextPath. OpenAsModal wraps each
 * record-and-answer step, so top-level widgets see a block before it and an unblock after it.
 * saveFile alone can loop, asking a replace question whenever the suffixed path already exists.
 */
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>

namespace {

void sendToTopLevelWidgets(QEvent::Type type)
{
    // The pointers are taken before any event is sent, so windows created by a handler get no
    // event.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    // A window's handler may close and delete another one on the way.
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (window) {
            QEvent event(type);
            QCoreApplication::sendEvent(window, &event);
        }
    }
}

// The span in which one scripted dialog stands open as a modal window.
class OpenAsModal
{
public:
    // The scope of a const instance is the span in which the dialog counts as open; the unblock is
    // sent even when an answer returns from inside that scope.
    OpenAsModal() { sendToTopLevelWidgets(QEvent::WindowBlocked); }
    ~OpenAsModal() { sendToTopLevelWidgets(QEvent::WindowUnblocked); }
    OpenAsModal(const OpenAsModal &) = delete;
    OpenAsModal &operator=(const OpenAsModal &) = delete;
};

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    platform::Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // A later instance may have replaced this one, and that one then stays installed.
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

void ScriptedDialogs::queueSuggestedPath()
{
    m_paths.enqueue(std::nullopt);
}

void ScriptedDialogs::queueReplace(bool replace)
{
    m_replaceAnswers.enqueue(replace);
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
    // The callback and the installation are kept.
    m_requests.clear();
    m_confirmAnswers.clear();
    m_paths.clear();
    m_replaceAnswers.clear();
}

void ScriptedDialogs::record(Request request)
{
    // Taken now because the widget may be deleted later, which would leave the pointer null.
    request.hadParent = !request.parent.isNull();
    m_requests.append(request);
    // The callback runs before any answer is dequeued, so answers it queues serve this same
    // request.
    if (m_onRequest)
        m_onRequest(request);
}

QString ScriptedDialogs::nextPath(const platform::FileRequest &request)
{
    // The empty text means a cancelled dialog to every caller.
    if (m_paths.isEmpty())
        return QString();
    const std::optional<QString> path = m_paths.dequeue();
    // From queueSuggestedPath: start folder /tmp/x with suggested name a.txt gives /tmp/x/a.txt.
    if (!path)
        return QDir(request.startFolder).filePath(request.suggestedName);
    return *path;
}

void ScriptedDialogs::message(QWidget *parent, const QString &text)
{
    const OpenAsModal open;
    Request request;
    request.kind = QStringLiteral("message");
    request.parent = parent;
    request.text = text;
    record(request);
}

platform::ConfirmAnswer ScriptedDialogs::confirm(QWidget *parent,
                                                 const platform::ConfirmRequest &confirmRequest)
{
    const OpenAsModal open;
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
    QString chosen;
    {
        // The file dialog is unblocked before any replace question, so that question opens as a
        // separate modal window.
        const OpenAsModal open;
        record(request);
        chosen = nextPath(fileRequest);
    }
    for (;;) {
        if (chosen.isEmpty())
            return QString();
        // The existence check and the replace question use the suffixed path, not the queued text.
        const QString path = platform::withDefaultSuffix(chosen, fileRequest.defaultSuffix);
        if (!QFileInfo::exists(path))
            return path;
        {
            const OpenAsModal open;
            Request question;
            question.kind = QStringLiteral("replace");
            question.parent = parent;
            question.text = path;
            record(question);
            // An empty replace queue counts as replacing.
            if (m_replaceAnswers.isEmpty() || m_replaceAnswers.dequeue())
                return path;
        }
        // Declined: the file dialog opens again and takes the next path.
        const OpenAsModal open;
        // The reopened dialog is not recorded as a new save request; an empty path queue here ends
        // the loop as cancelled.
        chosen = nextPath(fileRequest);
    }
}

// Open requests carry no parent, get no suffix and no replace question, and consume queued paths
// in call order alongside save.
QString ScriptedDialogs::openFile(const platform::FileRequest &fileRequest)
{
    const OpenAsModal open;
    Request request;
    request.kind = QStringLiteral("open");
    request.file = fileRequest;
    record(request);
    return nextPath(fileRequest);
}
