#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// Stands in for every dialog of the program: records each request and answers
// it from a script. It installs itself on construction and puts the Qt dialogs
// back on destruction (if it is still the one installed).
//
// It opens no window, yet it behaves as a real modal dialog does towards the
// windows it blocks: at each request, before the onRequest callback and the
// answer, every top-level widget is sent QEvent::WindowBlocked, and once the
// request is answered QEvent::WindowUnblocked. (Qt sends these only to
// windows that have been shown; here hidden ones get them too, as tests
// seldom show their windows.) A save dialog's "replace" question is a window
// of its own, opened after the file dialog has closed.
class ScriptedDialogs : public platform::Dialogs
{
public:
    struct Request
    {
        QString kind;                       // "message", "confirm", "save", "open" or "replace"
        QPointer<QWidget> parent;           // nullptr for "open" and parentless boxes
        bool hadParent = false;             // a parent was given (it may be gone by now)
        QString text;                       // the message text ("message"), the path asked about ("replace")
        platform::ConfirmRequest confirm;   // "confirm" only
        platform::FileRequest file;         // "save" and "open" only
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Answers for the next confirmations, in order; when none is left: Cancel.
    void queueConfirm(platform::ConfirmAnswer answer);
    // Answers for the next save and open dialogs (one queue for both), in
    // order; the empty text, also when none is left, is a cancelled dialog.
    // A save dialog adds its request's default suffix to the path as the
    // real one does (platform::withDefaultSuffix); when a file of that name
    // exists it asks whether to replace it (a "replace" request).
    void queuePath(const QString &path);
    // The suggested name in the start folder, as when the user takes the
    // save dialog's suggestion.
    void queueSuggestedPath();
    // Answers for the next "replace" questions, in order; when none is left
    // the file is replaced. Declined, the dialog takes the next queued path,
    // or is cancelled when none is left.
    void queueReplace(bool replace);
    // Runs at each request, after it is recorded and before it is answered,
    // as if the user acted while the dialog is open (the windows are blocked
    // by then). It may queue answers.
    void setOnRequest(std::function<void(const Request &)> callback);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requests(const QString &kind) const;
    // The texts of the message boxes, in order.
    QStringList messages() const;
    void clear();   // forgets the requests and the queued answers

    void message(QWidget *parent, const QString &text) override;
    platform::ConfirmAnswer confirm(QWidget *parent, const platform::ConfirmRequest &request) override;
    QString saveFile(QWidget *parent, const platform::FileRequest &request) override;
    QString openFile(const platform::FileRequest &request) override;

private:
    void record(Request request);
    QString nextPath(const platform::FileRequest &request);

    QList<Request> m_requests;
    QQueue<platform::ConfirmAnswer> m_confirmAnswers;
    // std::nullopt: the save dialog's suggestion.
    QQueue<std::optional<QString>> m_paths;
    QQueue<bool> m_replaceAnswers;
    std::function<void(const Request &)> m_onRequest;
};
